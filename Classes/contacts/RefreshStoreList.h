#pragma once

#include "contactstore/ContactKey.h"
#include "contactstore/StoreContact.h"
#include "contacts/ContactHashMemo.h"
#include "contacts/RefreshObj.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <atomic>

class ContactStore;
class StoreContainer;
class StoreError;

// The store side of a contact refresh: every unified contact of every
// container with the hash of its content, one entry per container that
// holds it, plus the cards of linked contacts that no unified entry stands
// for; sorted by (contact identifier, container identifier) in the order of
// the cache table.
class RefreshStoreList
{
public:
    struct Result
    {
        QList<RefreshObj> entries;
        // False when a fetch failed: contacts may be missing, so the list
        // must not be taken as proof that a row vanished.
        bool complete = true;
        QString error;
        // The contacts fetched to be hashed, with the keys of the listing,
        // by identifier: unified ones, and the cards of the linked contacts'
        // entries. They are what the listing's hashes were made of, so the
        // rows of these contacts are written from them rather than fetched
        // again. Those are the contacts the memo did not know: after a sync
        // tool's batch, the changed ones. A listing that knew none of them
        // (the run's first) fetched every contact, most of them unchanged,
        // and keeps none: the whole store would stay in memory.
        QHash<QString, StoreContact> fetchedUnified;
        QHash<QString, StoreContact> fetchedCards;
    };

    // withLinkedCards: the store has containers besides the program's own
    // pseudo-container, so contacts can be linked across them.
    // With a memo, contacts whose revision it knows are neither fetched nor
    // hashed again, and it is left holding the hashes of this listing
    // (untouched when the listing is incomplete).
    // With a stop flag, a listing asked to stop (the program quits) ends at
    // its next contact, incomplete.
    static Result build(const ContactStore &store, ContactKeys keys, bool withLinkedCards,
                        ContactHashMemo *memo = nullptr, const std::atomic<bool> *stop = nullptr);

    // What a first caching needs to write the rows a refresh would list, so
    // the refresh that follows it finds nothing to change.
    // The unified contacts that stand in more than one of the containers:
    // the refresh lists them with contact type 1.
    static QSet<QString> linkedContacts(const ContactStore &store, const QList<StoreContainer> &containers,
                                        StoreError *error = nullptr);
    // The cards of linked contacts that no unified entry stands for, as the
    // refresh lists them (contact type 2, the hash of the card alone, in
    // key order), with the cards themselves, fetched with the keys.
    struct FurtherCards
    {
        Result listing;
        QList<StoreContact> cards;
        ContactHashMemo::Entries hashes;
    };
    static FurtherCards furtherCards(const ContactStore &store, const QList<StoreContainer> &containers,
                                     ContactKeys keys);

    // Neighbours with the same contact identifier are the entries of one
    // linked contact in several containers.
    static void markLinked(QList<RefreshObj> &sorted);
    // Sorts by key and keeps the first of entries with equal keys (two cards
    // of one contact in the same container give one row).
    static void sortUnique(QList<RefreshObj> &entries);
};
