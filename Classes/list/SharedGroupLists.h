#pragma once

#include "contacts/AssignedObj.h"

#include <QHash>
#include <QList>
#include <QString>

// Membership lists that many records hold alike (the same group or two of
// a few dozen): one list for all equal ones of a run of records instead of
// one each.
class SharedGroupLists
{
public:
    // Makes `groups` the list this run already holds equal to it, or keeps
    // it as that list for those to come.
    void share(QList<AssignedObj> &groups);

private:
    static QString keyOf(const QList<AssignedObj> &groups);

    QHash<QString, QList<AssignedObj>> m_lists;
};
