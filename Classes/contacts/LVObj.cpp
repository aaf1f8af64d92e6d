/*
 * Builds a labeled value in one call and archives its shown label and value; an empty text is left
 * out, so its key is missing.
 */
#include "contacts/LVObj.h"

#include "foundation/Archive.h"

LVObj LVObj::lvObjWithLabel(const QString &label, const QString &textLabel, const QString &value)
{
    LVObj lv;
    lv.m_label = label;
    lv.m_textLabel = textLabel;
    lv.m_value = value;
    return lv;
}

void LVObj::encodeWithCoder(Archive &coder) const
{
    if (!m_textLabel.isEmpty())
        coder.add(QStringLiteral("textLabel"), m_textLabel);
    if (!m_value.isEmpty())
        coder.add(QStringLiteral("value"), m_value);
}
