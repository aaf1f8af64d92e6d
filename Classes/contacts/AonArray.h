#pragma once

#include "contacts/AonObj.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QSet>
#include <QStringList>

// The address-or-number index of the cached contacts (AonObj entries in
// cache order). The cache writer and the contact refresh change it on their
// own threads while the mailing reads it on another, so every access takes
// the lock and readers get copies.
class AonArray
{
public:
    QList<AonObj> entries() const;
    qsizetype size() const;
    void append(const AonObj &entry);
    // Room for `count` more entries, so that appending them moves nothing:
    // taken by a worker before the main thread appends a batch.
    void reserveMore(qsizetype count);
    void replaceAll(QList<AonObj> entries);
    void clear();
    // The first entry of the person gets every field of `values` except the
    // identifier. False when the person has no entry.
    bool updateFirst(const QString &personId, const AonObj &values);
    // False when the person has no entry.
    bool removeFirst(const QString &personId);
    // For each identifier given (n times for n removals), the first entry of
    // the person still there goes; one pass over the index, however many.
    void removeFirstOfEach(const QStringList &personIds);

private:
    // With the lock held.
    void growTo(qsizetype room);
    // The position of the person's first entry; -1 when none.
    qsizetype firstPosition(const QString &personId);
    void forgetPositions();
    // The entry with the container identifier that the index holds already,
    // so that tens of thousands of entries share a few texts.
    AonObj withSharedContainer(const AonObj &entry);

    mutable QMutex m_mutex;
    QList<AonObj> m_entries;
    QSet<QString> m_containerIds;
    // Where each person's entries stand, by the hash of the identifier,
    // made at the first lookup after entries moved: a refresh that changes
    // thousands of contacts looked each one up, and a search of the whole
    // index per contact took seconds at tens of thousands of entries.
    QMultiHash<size_t, qsizetype> m_positions;
    bool m_positionsMade = false;
};
