#pragma once

#include "contactstore/ContactKey.h"
#include "contacts/ContentHash.h"
#include "contacts/RefreshObj.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QtGlobal>

#include <optional>

// Content hashes of contacts as the store handed them out, each with the
// store's revision of the contact it was computed from: while the revision
// stays, the contact is the same and so is its hash, so a refresh neither
// fetches nor hashes it again. Unified contacts and individual cards are
// kept apart, and the hashes hold only for the keys they were made with.
// A listing marks the hashes it finds still true in place, and only the
// contacts it did not find leave when it ends: most listings find almost
// every contact unchanged, and rebuilding the whole table of hashes for
// each cost as much as the rest of the listing.
// Also keeps the whole last listing with the store revision it was made at:
// while the store has not changed at all, that listing is the answer, and
// after a few changes it is what the next listing is patched from. Not
// thread-safe: one refresh at a time uses it.
class ContactHashMemo
{
public:
    struct Entry
    {
        quint64 revision = 0;
        ContentHash::Digest hash;
        // The last listing that found the contact at this revision.
        quint64 listing = 0;
    };
    using Entries = QHash<QString, Entry>;

    // A listing of the store starts; what it finds is marked as found.
    void beginListing() { ++m_listingNumber; }
    // The hash of the contact at this revision, fetched with these keys,
    // marked as found by the listing; null when it is not known.
    const ContentHash::Digest *find(ContactKeys keys, bool unified, const QString &identifier, quint64 revision);
    // A listing that found every contact ended: what it did not find goes,
    // and the hashes it made for the others join (every contact it found
    // is then known).
    void endListing(ContactKeys keys, const Entries &unifiedMade, const Entries &cardsMade);
    // A listing brought up to date from the last one ended: the contacts
    // it may have changed (touched) that it did not find go, and the hashes
    // it made join. The rest stays as the last listing left it.
    void endPatch(const QSet<QString> &touched, const Entries &unifiedMade, const Entries &cardsMade);
    // Takes these hashes alone.
    void replace(ContactKeys keys, Entries unified, Entries cards);
    // Adds hashes computed elsewhere (a whole caching), keeping what else is
    // known when the keys are the same.
    void adopt(ContactKeys keys, const Entries &unified, const Entries &cards = {});
    // No hash for these keys is known.
    bool knowsNothing(ContactKeys keys) const { return keys != m_keys || (m_unified.isEmpty() && m_cards.isEmpty()); }
    // The last whole listing, made with these keys and options at this store
    // revision; none when it is not that one.
    std::optional<QList<RefreshObj>> listing(ContactKeys keys, bool withLinkedCards, quint64 storeRevision) const;
    // storeRevision: the revision the listing started at; 0 keeps none. A
    // listing with a hash that is no content hash is not kept either.
    void setListing(bool withLinkedCards, quint64 storeRevision, const QList<RefreshObj> &entries);
    // The store revision the last whole listing was made at; 0 when none
    // is kept.
    quint64 listingRevision() const { return m_storeRevision; }
    qsizetype size() const { return m_unified.size() + m_cards.size(); }

private:
    // The hashes a listing made join, each as found by it; the kept
    // listing is no longer the last one.
    void joinMade(const Entries &unifiedMade, const Entries &cardsMade);
    // The kept listing no longer stands for the store.
    void dropListing();

    ContactKeys m_keys;
    Entries m_unified;
    Entries m_cards;
    quint64 m_listingNumber = 0;
    bool m_withLinkedCards = false;
    quint64 m_storeRevision = 0;
    // The last listing, kept for the whole run: the same entries as the
    // refresh that made it walked, shared, so that neither keeping it nor
    // handing it out again copies tens of thousands of them.
    QList<RefreshObj> m_listing;
};
