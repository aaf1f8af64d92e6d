/*
 * Writes a date's editable fields to an archive in fixed order, leaving out the date key when it
 * is empty.
 */
#include "contacts/DateObj.h"

#include "foundation/Archive.h"

void DateObj::encodeWithCoder(Archive &coder) const
{
    if (!m_dateString10.isEmpty())
        coder.add(QStringLiteral("dateString10"), m_dateString10);
    coder.add(QStringLiteral("label"), m_label);
    coder.add(QStringLiteral("display"), m_display);
    coder.add(QStringLiteral("reminder"), m_reminder);
}
