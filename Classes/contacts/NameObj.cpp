#include "contacts/NameObj.h"

#include "foundation/Archive.h"

namespace {
void addWhenSet(Archive &coder, const QString &key, const QString &value)
{
    if (!value.isEmpty())
        coder.add(key, value);
}
} // namespace

void NameObj::encodeWithCoder(Archive &coder) const
{
    addWhenSet(coder, QStringLiteral("firstName"), m_firstName);
    addWhenSet(coder, QStringLiteral("lastName"), m_lastName);
    addWhenSet(coder, QStringLiteral("nickname"), m_nickname);
    addWhenSet(coder, QStringLiteral("company"), m_company);
    addWhenSet(coder, QStringLiteral("prefix"), m_prefix);
    addWhenSet(coder, QStringLiteral("middle"), m_middle);
    addWhenSet(coder, QStringLiteral("suffix"), m_suffix);
    addWhenSet(coder, QStringLiteral("jobTitle"), m_jobTitle);
    addWhenSet(coder, QStringLiteral("department"), m_department);
}
