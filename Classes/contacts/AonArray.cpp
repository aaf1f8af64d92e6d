#include "contacts/AonArray.h"

#include "foundation/KeptText.h"

#include <QHash>

#include <algorithm>
#include <utility>

namespace {

size_t personKey(const AonObj &entry, QString &scratch)
{
    entry.personIdInto(scratch);
    return qHash(scratch);
}

} // namespace

QList<AonObj> AonArray::entries() const
{
    QMutexLocker lock(&m_mutex);
    return m_entries;
}

qsizetype AonArray::size() const
{
    QMutexLocker lock(&m_mutex);
    return m_entries.size();
}

void AonArray::append(const AonObj &entry)
{
    QMutexLocker lock(&m_mutex);
    // Grown by an eighth, not doubled: the index lives as long as the
    // program, and one contact added to a full index of tens of thousands
    // would otherwise leave megabytes of room unused for good.
    if (m_entries.size() == m_entries.capacity())
        growTo(m_entries.size() + m_entries.size() / 8 + 64);
    m_entries.append(withSharedContainer(entry));
    if (m_positionsMade) {
        QString scratch;
        m_positions.insert(personKey(m_entries.last(), scratch), m_entries.size() - 1);
    }
}

void AonArray::reserveMore(qsizetype count)
{
    QMutexLocker lock(&m_mutex);
    if (m_entries.size() + count > m_entries.capacity())
        growTo(m_entries.size() + count);
}

void AonArray::growTo(qsizetype room)
{
    // QList::reserve copies every entry into the new block, whatever the
    // type: at tens of thousands of entries each growth held the main
    // thread (which appends while it writes the first caching's rows) for
    // milliseconds. Moving only hands the texts over.
    QList<AonObj> grown;
    grown.reserve(room);
    if (m_entries.isDetached()) {
        for (AonObj &entry : m_entries)
            grown.append(std::move(entry));
    } else {
        // A reader holds these entries: they stay as they are.
        grown.append(m_entries);
    }
    m_entries.swap(grown);
}

void AonArray::replaceAll(QList<AonObj> entries)
{
    QMutexLocker lock(&m_mutex);
    m_containerIds.clear();
    m_entries = std::move(entries);
    for (AonObj &entry : m_entries)
        entry = withSharedContainer(entry);
    forgetPositions();
}

void AonArray::clear()
{
    QMutexLocker lock(&m_mutex);
    m_entries.clear();
    m_containerIds.clear();
    forgetPositions();
}

void AonArray::forgetPositions()
{
    m_positions.clear();
    m_positionsMade = false;
}

qsizetype AonArray::firstPosition(const QString &personId)
{
    QString scratch;
    if (!m_positionsMade) {
        m_positions.reserve(m_entries.size());
        for (qsizetype i = 0; i < m_entries.size(); ++i)
            m_positions.insert(personKey(m_entries.at(i), scratch), i);
        m_positionsMade = true;
    }
    // Entries of other persons may share the hash.
    const size_t key = qHash(personId);
    qsizetype first = -1;
    for (auto it = m_positions.constFind(key); it != m_positions.cend() && it.key() == key; ++it) {
        if ((first < 0 || *it < first) && m_entries.at(*it).personIdEquals(personId))
            first = *it;
    }
    return first;
}

AonObj AonArray::withSharedContainer(const AonObj &entry)
{
    const QString containerId = entry.containerId();
    // Null and empty compare equal; each stays as it came.
    if (containerId.isEmpty())
        return entry;
    auto known = m_containerIds.constFind(containerId);
    if (known == m_containerIds.cend())
        known = m_containerIds.insert(keptText(containerId));
    if (known->constData() == containerId.constData())
        return entry;
    AonObj shared = entry;
    shared.setContainerId(*known);
    return shared;
}

bool AonArray::updateFirst(const QString &personId, const AonObj &values)
{
    QMutexLocker lock(&m_mutex);
    const qsizetype found = firstPosition(personId);
    if (found < 0)
        return false;
    AonObj updated = values;
    updated.setPersonId(m_entries.at(found).personId());
    m_entries[found] = withSharedContainer(updated);
    return true;
}

bool AonArray::removeFirst(const QString &personId)
{
    QMutexLocker lock(&m_mutex);
    // One removal alone: a search is cheaper than making the positions it
    // then has to forget.
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                    [&personId](const AonObj &entry) { return entry.personIdEquals(personId); });
    if (found == m_entries.end())
        return false;
    m_entries.erase(found);
    // The entries after it moved up.
    forgetPositions();
    return true;
}

void AonArray::removeFirstOfEach(const QStringList &personIds)
{
    if (personIds.isEmpty())
        return;
    QHash<QString, qsizetype> toRemove;
    toRemove.reserve(personIds.size());
    for (const QString &id : personIds)
        ++toRemove[id];
    QMutexLocker lock(&m_mutex);
    QString personId;
    m_entries.removeIf([&toRemove, &personId](const AonObj &entry) {
        entry.personIdInto(personId);
        const auto found = toRemove.find(personId);
        if (found == toRemove.end() || *found == 0)
            return false;
        --*found;
        return true;
    });
    forgetPositions();
}
