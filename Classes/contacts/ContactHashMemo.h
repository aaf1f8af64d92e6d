#pragma once

#include "contactstore/ContactKey.h"
#include "contacts/RefreshObj.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QtGlobal>

// Content hashes of contacts as the store handed them out, each with the
// store's revision of the contact it was computed from: while the revision
// stays, the contact is the same and so is its hash, so a refresh neither
// fetches nor hashes it again. Unified contacts and individual cards are
// kept apart, and the hashes hold only for the keys they were made with.
// Also keeps the whole last listing with the store revision it was made at:
// while the store has not changed at all, that listing is the answer. Not
// thread-safe: one refresh at a time uses it.
class ContactHashMemo
{
public:
    struct Entry
    {
        quint64 revision = 0;
        QString hash;
    };
    using Entries = QHash<QString, Entry>;

    // The hash of the contact at this revision, fetched with these keys;
    // null when it is not known.
    const QString *find(ContactKeys keys, bool unified, const QString &identifier, quint64 revision) const;
    // Takes what one listing of the store found, dropping every contact it
    // did not see.
    void replace(ContactKeys keys, Entries unified, Entries cards);
    // Adds hashes of unified contacts computed elsewhere (a whole caching),
    // keeping what is known of individual cards when the keys are the same.
    void adoptUnified(ContactKeys keys, const Entries &unified);
    // No hash for these keys is known.
    bool knowsNothing(ContactKeys keys) const { return keys != m_keys || (m_unified.isEmpty() && m_cards.isEmpty()); }
    // The last whole listing, made with these keys and options at this store
    // revision; null when it is not that one.
    const QList<RefreshObj> *listing(ContactKeys keys, bool withLinkedCards, quint64 storeRevision) const;
    // storeRevision 0: the store changed during the listing, so it stands
    // for no revision.
    void setListing(bool withLinkedCards, quint64 storeRevision, const QList<RefreshObj> &entries);
    qsizetype size() const { return m_unified.size() + m_cards.size(); }

private:
    ContactKeys m_keys;
    Entries m_unified;
    Entries m_cards;
    bool m_withLinkedCards = false;
    quint64 m_storeRevision = 0;
    QList<RefreshObj> m_listing;
};
