#include "RefreshStoreList.h"

#include "CacheKeyOrder.h"
#include "ContactStore.h"
#include "ContentHash.h"
#include "ParallelLoop.h"

#include <QSet>

#include <algorithm>
#include <vector>

namespace {

struct Pending
{
    StoreContact contact;
    RefreshObj entry;
};

// Hashing is most of the work of a refresh that finds nothing changed; the
// contacts are independent values, so it is spread over the cores.
void hashAll(std::vector<Pending> &pending)
{
    ParallelLoop::run(pending.size(), [&pending](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i)
            pending[i].entry.setHash(ContentHash::contentHashOfContact(pending[i].contact));
    });
}

RefreshObj entryFor(const StoreContact &contact, const StoreContainer &container, qint64 contactType)
{
    RefreshObj entry;
    entry.setContactId(contact.identifier());
    entry.setContainerId(container.identifier());
    entry.setContainerType(qint64(container.type()));
    entry.setContactType(contactType);
    return entry;
}

} // namespace

RefreshStoreList::Result RefreshStoreList::build(const ContactStore &store, ContactKeys keys, bool withLinkedCards)
{
    Result result;
    StoreError error;
    const QList<StoreContainer> containers = store.containersMatchingPredicate(ContainerPredicate::all(), &error);
    if (error.isError()) {
        result.complete = false;
        result.error = error.message;
        return result;
    }

    std::vector<Pending> pending;
    for (const StoreContainer &container : containers) {
        const QList<StoreContact> contacts =
            store.unifiedContactsMatchingPredicate(ContactPredicate::inContainer(container.identifier()), keys, &error);
        if (error.isError()) {
            result.complete = false;
            result.error = error.message;
            return result;
        }
        for (const StoreContact &contact : contacts)
            pending.push_back({contact, entryFor(contact, container, 0)});
    }

    if (withLinkedCards) {
        QSet<QString> unifiedIds;
        unifiedIds.reserve(qsizetype(pending.size()));
        for (const Pending &p : pending)
            unifiedIds.insert(p.entry.contactId());
        ContactFetchRequest allCards;
        allCards.unifyResults = false; // identifiers only
        const QList<StoreContact> cards = store.contactsWithFetchRequest(allCards, &error);
        if (error.isError()) {
            result.complete = false;
            result.error = error.message;
            return result;
        }
        // Only the cards that no unified entry stands for are fetched with
        // every key and hashed; the others would be thrown away.
        const std::size_t unifiedCount = pending.size();
        for (const StoreContact &card : cards) {
            if (unifiedIds.contains(card.identifier()))
                continue;
            const QList<StoreContainer> holder =
                store.containersMatchingPredicate(ContainerPredicate::ofContact(card.identifier()));
            if (holder.isEmpty())
                continue;
            ContactFetchRequest one;
            one.predicate = ContactPredicate::withIdentifiers({card.identifier()});
            one.keysToFetch = keys;
            one.unifyResults = false;
            const QList<StoreContact> full = store.contactsWithFetchRequest(one);
            if (full.isEmpty())
                continue;
            pending.push_back({full.first(), entryFor(full.first(), holder.first(), 2)});
        }
        hashAll(pending);
        QList<RefreshObj> unified;
        unified.reserve(qsizetype(unifiedCount));
        for (std::size_t i = 0; i < unifiedCount; ++i)
            unified.append(pending[i].entry);
        sortUnique(unified);
        markLinked(unified);
        result.entries = unified;
        for (std::size_t i = unifiedCount; i < pending.size(); ++i)
            result.entries.append(pending[i].entry);
        sortUnique(result.entries);
        return result;
    }

    hashAll(pending);
    result.entries.reserve(qsizetype(pending.size()));
    for (const Pending &p : pending)
        result.entries.append(p.entry);
    sortUnique(result.entries);
    return result;
}

void RefreshStoreList::markLinked(QList<RefreshObj> &sorted)
{
    for (qsizetype i = 1; i < sorted.size(); ++i) {
        if (sorted[i].contactId() == sorted[i - 1].contactId()) {
            sorted[i].setContactType(1);
            sorted[i - 1].setContactType(1);
        }
    }
}

void RefreshStoreList::sortUnique(QList<RefreshObj> &entries)
{
    std::stable_sort(entries.begin(), entries.end(), CacheKeyOrder::lessThan<RefreshObj>);
    const auto sameKey = [](const RefreshObj &a, const RefreshObj &b) {
        return a.contactId() == b.contactId() && a.containerId() == b.containerId();
    };
    entries.erase(std::unique(entries.begin(), entries.end(), sameKey), entries.end());
}
