/*
 * Replaces equal membership lists by one implicitly shared QList, looked up by a text key made of
 * the groups' fields.
 */
#include "list/SharedGroupLists.h"

void SharedGroupLists::share(QList<AssignedObj> &groups)
{
    if (groups.isEmpty())
        return;
    const QString key = keyOf(groups);
    const auto shared = m_lists.constFind(key);
    if (shared == m_lists.cend())
        m_lists.insert(key, groups);
    else
        groups = shared.value();
}

QString SharedGroupLists::keyOf(const QList<AssignedObj> &groups)
{
    // Each text after its length, so that no text can pass for another.
    QString key;
    // "ab", "c" gives "2:ab1:c" and "a", "bc" gives "1:a2:bc". The groups' order counts too:
    // another order is another key.
    const auto add = [&key](const QString &text) {
        key += QString::number(text.size());
        key += QLatin1Char(':');
        key += text;
    };
    for (const AssignedObj &group : groups) {
        add(group.containerId());
        add(group.groupId());
        add(group.groupName());
    }
    return key;
}
