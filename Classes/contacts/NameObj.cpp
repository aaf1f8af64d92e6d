/*
 * Writes a person's name parts into a keyed archive, in a fixed order and each under its own fixed
 * key, leaving out the empty ones.
 */
#include "contacts/NameObj.h"

#include "foundation/Archive.h"

namespace {
// A null string counts as unset like an empty one, since isEmpty() is true for both.
void addWhenSet(Archive &coder, const QString &key, const QString &value)
{
    if (!value.isEmpty())
        coder.add(key, value);
}
} // namespace

void NameObj::encodeWithCoder(Archive &coder) const
{
    const CardPart &card = m_card.get();
    addWhenSet(coder, QStringLiteral("firstName"), m_firstName);
    addWhenSet(coder, QStringLiteral("lastName"), m_lastName);
    addWhenSet(coder, QStringLiteral("nickname"), m_nickname);
    addWhenSet(coder, QStringLiteral("company"), m_company);
    addWhenSet(coder, QStringLiteral("prefix"), card.prefix);
    addWhenSet(coder, QStringLiteral("middle"), card.middle);
    addWhenSet(coder, QStringLiteral("suffix"), card.suffix);
    addWhenSet(coder, QStringLiteral("jobTitle"), card.jobTitle);
    addWhenSet(coder, QStringLiteral("department"), m_department);
}
