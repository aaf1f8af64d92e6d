/*
 * Keeps, in two parallel lists under one mutex, how many persons in no group each container has.
 * countEmptySources decides from a person's groups and containers which counts change, and
 * counterEmptySourceLocked changes them, relying on its caller to hold the mutex. Identifiers
 * enter the sorted list only through binarySearchAlpha with 1 as its second argument; the count
 * must then go in at the index it returns, or the two lists drift apart.
 */
#include "contacts/EmptySourceCounts.h"

#include "contacts/ContainerObj.h"
#include "contacts/ContainersModel.h"
#include "contacts/PersonObj.h"
#include "core/StoredFormats.h"

#include <QMutexLocker>

namespace {
// Contact type of one card of a linked contact: its unified entry counts.
constexpr qint64 individualCardType = 2;
} // namespace

QStringList EmptySourceCounts::sourceEmptySourceArray() const
{
    QMutexLocker lock(&m_mutex);
    return m_sources;
}

QList<qint64> EmptySourceCounts::sourceEmptyCountArray() const
{
    QMutexLocker lock(&m_mutex);
    return m_counts;
}

qint64 EmptySourceCounts::countOf(const QString &containerId) const
{
    QMutexLocker lock(&m_mutex);
    // The search works on a list it may insert into, so this const method hands it a copy.
    QStringList sources = m_sources;
    const qsizetype index = StoredFormats::binarySearchAlpha(sources, 0, containerId);
    return index == StoredFormats::notFound ? 0 : m_counts.at(index);
}

void EmptySourceCounts::clear()
{
    QMutexLocker lock(&m_mutex);
    m_sources.clear();
    m_counts.clear();
}

void EmptySourceCounts::countEmptySources(const PersonObj &person, const QString &container, qint64 mode,
                                          const ContainersModel &model)
{
    if (person.contactType() == individualCardType)
        return;
    QMutexLocker lock(&m_mutex);
    // With at most one container, `container` is ignored and a membership in any group keeps the
    // person out of the count.
    if (model.count() <= 1) {
        if (person.arrayGroups().isEmpty())
            counterEmptySourceLocked(person.containerId(), mode);
        return;
    }
    QStringList groupContainers;
    for (const AssignedObj &group : person.arrayGroups()) {
        // A member of one of the program's own groups is in a group everywhere.
        if (group.containerId() == ContainerObj::vdContainerId)
            return;
        groupContainers.append(group.containerId());
    }
    if (!container.isEmpty()) {
        if (!groupContainers.contains(container))
            counterEmptySourceLocked(container, mode);
        return;
    }
    // For a person in containers A and B whose only group is in A, just the count of B changes.
    for (const QString &containerId : person.arrayContainer()) {
        if (!groupContainers.contains(containerId))
            counterEmptySourceLocked(containerId, mode);
    }
}

void EmptySourceCounts::counterEmptySource(const QString &containerId, qint64 mode)
{
    QMutexLocker lock(&m_mutex);
    counterEmptySourceLocked(containerId, mode);
}

void EmptySourceCounts::add(const EmptySourceCounts &other)
{
    QStringList sources;
    QList<qint64> counts;
    {
        // The other object's lists are copied and its mutex released before this one's is taken.
        // Holding both could deadlock two objects adding each other, and adding an object to
        // itself would lock one non-recursive mutex twice.
        QMutexLocker lock(&other.m_mutex);
        sources = other.m_sources;
        counts = other.m_counts;
    }
    QMutexLocker lock(&m_mutex);
    for (qsizetype i = 0; i < sources.size(); ++i) {
        const qsizetype index = StoredFormats::binarySearchAlpha(m_sources, 0, sources.at(i));
        if (index != StoredFormats::notFound)
            m_counts[index] += counts.at(i);
        else
            m_counts.insert(StoredFormats::binarySearchAlpha(m_sources, 1, sources.at(i)), counts.at(i));
    }
}

void EmptySourceCounts::counterEmptySourceLocked(const QString &containerId, qint64 mode)
{
    const qsizetype index = StoredFormats::binarySearchAlpha(m_sources, 0, containerId);
    if (index != StoredFormats::notFound) {
        m_counts[index] += mode == 1 ? 1 : -1;
        return;
    }
    // Counting out an unlisted container does nothing; a listed one that falls to 0 stays listed.
    if (mode != 1)
        return;
    const qsizetype at = StoredFormats::binarySearchAlpha(m_sources, 1, containerId);
    m_counts.insert(at, 1);
}
