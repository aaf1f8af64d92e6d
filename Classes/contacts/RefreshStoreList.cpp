#include "RefreshStoreList.h"

#include "CacheKeyOrder.h"
#include "ContactStore.h"
#include "ContentHash.h"
#include "ParallelLoop.h"

#include <QSet>

#include <algorithm>
#include <iterator>
#include <thread>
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

bool failed(const StoreError &error, RefreshStoreList::Result &result)
{
    if (!error.isError())
        return false;
    result.complete = false;
    result.error = error.message;
    return true;
}

// Every unified contact once per container that holds one of its cards.
bool fetchUnified(const ContactStore &store, ContactKeys keys, std::vector<Pending> &out,
                  RefreshStoreList::Result &result)
{
    StoreError error;
    const QList<StoreContainer> containers = store.containersMatchingPredicate(ContainerPredicate::all(), &error);
    if (failed(error, result))
        return false;
    for (const StoreContainer &container : containers) {
        const QList<StoreContact> contacts =
            store.unifiedContactsMatchingPredicate(ContactPredicate::inContainer(container.identifier()), keys, &error);
        if (failed(error, result))
            return false;
        for (const StoreContact &contact : contacts)
            out.push_back({contact, entryFor(contact, container, 0)});
    }
    return true;
}

// The cards that no unified entry stands for: the further cards of linked
// contacts, each in the container that holds it. Only these are fetched
// with every key; the enumeration itself asks for identifiers only.
bool fetchLinkedCards(const ContactStore &store, ContactKeys keys, const QSet<QString> &unifiedIds,
                      std::vector<Pending> &out, RefreshStoreList::Result &result)
{
    StoreError error;
    ContactFetchRequest allCards;
    allCards.unifyResults = false;
    const QList<StoreContact> cards = store.contactsWithFetchRequest(allCards, &error);
    if (failed(error, result))
        return false;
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
        if (!full.isEmpty())
            out.push_back({full.first(), entryFor(full.first(), holder.first(), 2)});
    }
    return true;
}

QList<RefreshObj> entriesOf(std::vector<Pending> &pending)
{
    QList<RefreshObj> entries;
    entries.reserve(qsizetype(pending.size()));
    for (Pending &p : pending)
        entries.append(std::move(p.entry));
    return entries;
}

} // namespace

RefreshStoreList::Result RefreshStoreList::build(const ContactStore &store, ContactKeys keys, bool withLinkedCards)
{
    Result result;
    std::vector<Pending> unified;
    if (!fetchUnified(store, keys, unified, result))
        return result;

    QSet<QString> unifiedIds;
    if (withLinkedCards) {
        unifiedIds.reserve(qsizetype(unified.size()));
        for (const Pending &p : unified)
            unifiedIds.insert(p.entry.contactId());
    }
    // The store serves one caller at a time; the hashing needs no store, so
    // it runs while the store is asked for the linked cards.
    std::thread hasher([&unified] { hashAll(unified); });
    std::vector<Pending> linked;
    const bool complete = !withLinkedCards || fetchLinkedCards(store, keys, unifiedIds, linked, result);
    hashAll(linked);
    hasher.join();
    if (!complete)
        return result;

    QList<RefreshObj> entries = entriesOf(unified);
    sortUnique(entries);
    if (withLinkedCards)
        markLinked(entries);
    if (linked.empty()) {
        result.entries = std::move(entries);
        return result;
    }
    // The few cards of linked contacts join the sorted list in one pass.
    QList<RefreshObj> cards = entriesOf(linked);
    sortUnique(cards);
    result.entries.reserve(entries.size() + cards.size());
    std::merge(entries.cbegin(), entries.cend(), cards.cbegin(), cards.cend(), std::back_inserter(result.entries),
               CacheKeyOrder::lessThan<RefreshObj>);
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
