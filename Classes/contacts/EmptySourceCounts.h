#pragma once

#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

class ContainersModel;
class PersonObj;

// Per container: how many listed contacts belong to no group. The list load
// counts every loaded person in; deletion and group assignment count persons
// out and in again around their changes. Safe to use from any thread.
class EmptySourceCounts
{
public:
    // Container identifiers ascending in code-unit order, and the count at
    // the same index.
    QStringList sourceEmptySourceArray() const;
    QList<qint64> sourceEmptyCountArray() const;
    // The count of one container; 0 when it is not listed.
    qint64 countOf(const QString &containerId) const;
    // Empties both lists, as the list load does before it counts.
    void clear();

    // Mode 1 counts the person in, any other mode out. Without a container
    // every container of the person is counted.
    void countEmptySources(const PersonObj &person, const QString &container, qint64 mode,
                           const ContainersModel &model);
    void counterEmptySource(const QString &containerId, qint64 mode);
    // Adds counts made apart (by one thread of a load) to these.
    void add(const EmptySourceCounts &other);

private:
    void counterEmptySourceLocked(const QString &containerId, qint64 mode);

    mutable QMutex m_mutex;
    QStringList m_sources;
    QList<qint64> m_counts;
};
