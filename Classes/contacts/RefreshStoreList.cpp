#include "contacts/RefreshStoreList.h"

#include "contacts/CacheKeyOrder.h"
#include "contacts/ContactHashMemo.h"
#include "contactstore/ContactStore.h"
#include "contacts/ContentHash.h"
#include "contacts/ParallelLoop.h"

#include <QSet>

#include <algorithm>
#include <future>
#include <iterator>
#include <optional>
#include <thread>
#include <vector>

namespace {

RefreshObj entryFor(const QString &identifier, const StoreContainer &container, qint64 contactType)
{
    RefreshObj entry;
    entry.setContactId(identifier);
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

// One side of the listing, unified contacts or individual cards: the
// entries with the hashes known from earlier listings, and the contacts
// still to be fetched and hashed.
class Side
{
public:
    Side(bool unified, ContactKeys keys, ContactHashMemo *memo, const std::atomic<bool> *stop)
        : m_unified(unified), m_keys(keys), m_memo(memo), m_stop(stop)
    {
    }

    bool stopped() const { return m_stop && m_stop->load(std::memory_order_relaxed); }

    // True when the hash is known.
    bool add(const ContactRevision &revision, const StoreContainer &container, qint64 contactType)
    {
        RefreshObj entry = entryFor(revision.identifier, container, contactType);
        const ContentHash::Digest *hash =
            m_memo ? m_memo->find(m_keys, m_unified, revision.identifier, revision.revision) : nullptr;
        if (hash) {
            entry.setDigest(*hash);
        } else {
            m_waiting[revision.identifier].append(m_entries.size());
        }
        m_entries.append(std::move(entry));
        return hash != nullptr;
    }

    // Room for this many more entries, so that the list and the hashes seen
    // do not grow step by step over tens of thousands of contacts.
    void reserve(qsizetype more) { m_entries.reserve(m_entries.size() + more); }

    // No hash can be known: the contacts are better fetched with the listing.
    bool knowsNothing() const { return !m_memo || m_memo->knowsNothing(m_keys); }

    // A contact fetched whole with the listing, to be hashed.
    void addContact(const StoreContact &contact, const StoreContainer &container, qint64 contactType)
    {
        m_fetchedEvery = true;
        const QString &identifier = contact.identifier();
        m_waiting[identifier].append(m_entries.size());
        m_entries.append(entryFor(identifier, container, contactType));
        if (!m_fetchedIds.contains(identifier)) {
            m_fetchedIds.insert(identifier);
            m_fetched.append(contact);
        }
    }

    // Contacts fetched by the caller: those still waiting are taken.
    void addFetched(const QList<StoreContact> &contacts)
    {
        for (const StoreContact &contact : contacts) {
            if (m_waiting.contains(contact.identifier()) && !m_fetchedIds.contains(contact.identifier())) {
                m_fetchedIds.insert(contact.identifier());
                m_fetched.append(contact);
            }
        }
    }

    // The contacts still without a hash are fetched by identifier, with
    // every key.
    bool fetch(const ContactStore &store, RefreshStoreList::Result &result)
    {
        QStringList missing;
        for (auto it = m_waiting.cbegin(); it != m_waiting.cend(); ++it) {
            if (!m_fetchedIds.contains(it.key()))
                missing.append(it.key());
        }
        if (missing.isEmpty())
            return true;
        ContactFetchRequest request;
        request.predicate = ContactPredicate::withIdentifiers(missing);
        request.keysToFetch = m_keys;
        request.unifyResults = m_unified;
        StoreError error;
        const QList<StoreContact> contacts = store.contactsWithFetchRequest(request, &error);
        if (failed(error, result))
            return false;
        addFetched(contacts);
        return true;
    }

    // Hashing is most of the work of a listing with many new contacts; the
    // contacts are independent values, so it is spread over the cores.
    void hash()
    {
        m_hashes.resize(std::size_t(m_fetched.size()));
        ParallelLoop::run(m_hashes.size(), [this](std::size_t from, std::size_t to) {
            for (std::size_t i = from; i < to && !stopped(); ++i)
                m_hashes[i] = ContentHash::contentHashOfContact(m_fetched.at(qsizetype(i)));
        });
    }

    // The entries with their hashes. A contact that went between listing
    // and fetching is left out, as a later listing would have left it.
    QList<RefreshObj> takeEntries()
    {
        for (qsizetype i = 0; i < m_fetched.size(); ++i) {
            const StoreContact &contact = m_fetched.at(i);
            const QString &hash = m_hashes[std::size_t(i)];
            const auto waiting = m_waiting.constFind(contact.identifier());
            if (waiting == m_waiting.constEnd())
                continue;
            for (const qsizetype index : *waiting)
                m_entries[index].setHash(hash);
            m_made.insert(contact.identifier(), {contact.revision(), ContentHash::Digest::fromText(hash)});
        }
        if (!m_waiting.isEmpty())
            m_entries.removeIf([](const RefreshObj &entry) { return !entry.hasHash(); });
        return std::move(m_entries);
    }

    // The hashes made for contacts the memo did not know.
    const ContactHashMemo::Entries &made() const { return m_made; }
    // The contacts fetched to be hashed.
    QList<StoreContact> takeFetched() { return std::move(m_fetched); }

    // The same by identifier; none when every contact was fetched, as
    // nothing was known of them.
    QHash<QString, StoreContact> takeFetchedUnknown()
    {
        QHash<QString, StoreContact> byIdentifier;
        if (m_fetchedEvery)
            return byIdentifier;
        byIdentifier.reserve(m_fetched.size());
        for (StoreContact &contact : m_fetched)
            byIdentifier.insert(contact.identifier(), std::move(contact));
        m_fetched.clear();
        return byIdentifier;
    }

private:
    bool m_unified;
    ContactKeys m_keys;
    ContactHashMemo *m_memo;
    const std::atomic<bool> *m_stop;
    QList<RefreshObj> m_entries;
    QHash<QString, QList<qsizetype>> m_waiting;
    QList<StoreContact> m_fetched;
    QSet<QString> m_fetchedIds;
    std::vector<QString> m_hashes;
    ContactHashMemo::Entries m_made;
    bool m_fetchedEvery = false;
};

// The revisions of the unified contacts of each container, asked for in
// order on a thread of their own: the store answers one caller at a time,
// and matching a container's contacts with the remembered hashes needs no
// store, so the next container is listed meanwhile.
class RevisionsAhead
{
public:
    struct Listed
    {
        QList<ContactRevision> revisions;
        StoreError error;
    };

    RevisionsAhead(const ContactStore &store, const QList<StoreContainer> &containers, const Side &side)
        : m_promises(std::size_t(containers.size()))
    {
        for (std::promise<Listed> &promise : m_promises)
            m_futures.push_back(promise.get_future());
        m_thread = std::thread([this, &store, containers, &side] {
            for (qsizetype i = 0; i < containers.size(); ++i) {
                Listed listed;
                if (!m_abandoned.load() && !side.stopped())
                    listed.revisions = store.contactRevisions(ContactPredicate::inContainer(containers.at(i).identifier()),
                                                              true, &listed.error);
                m_promises[std::size_t(i)].set_value(std::move(listed));
            }
        });
    }
    // A listing that ends early leaves the rest unasked.
    ~RevisionsAhead()
    {
        m_abandoned.store(true);
        m_thread.join();
    }
    RevisionsAhead(const RevisionsAhead &) = delete;
    RevisionsAhead &operator=(const RevisionsAhead &) = delete;

    Listed take(qsizetype index) { return m_futures[std::size_t(index)].get(); }

private:
    std::vector<std::promise<Listed>> m_promises;
    std::vector<std::future<Listed>> m_futures;
    std::atomic<bool> m_abandoned{false};
    std::thread m_thread;
};

// Every unified contact once per container that holds one of its cards. A
// container whose contacts are mostly unknown (the run's first listing) is
// fetched whole, which is cheaper than finding each by identifier.
bool listUnified(const ContactStore &store, const QList<StoreContainer> &containers, ContactKeys keys, Side &side,
                 RefreshStoreList::Result &result)
{
    std::optional<RevisionsAhead> ahead;
    if (!side.knowsNothing())
        ahead.emplace(store, containers, side);
    for (qsizetype index = 0; index < containers.size(); ++index) {
        const StoreContainer &container = containers.at(index);
        if (side.stopped())
            return false;
        StoreError error;
        const ContactPredicate inContainer = ContactPredicate::inContainer(container.identifier());
        if (!ahead) {
            const QList<StoreContact> whole = store.unifiedContactsMatchingPredicate(inContainer, keys, &error);
            if (failed(error, result))
                return false;
            for (const StoreContact &contact : whole)
                side.addContact(contact, container, 0);
            continue;
        }
        const RevisionsAhead::Listed listed = ahead->take(index);
        if (failed(listed.error, result))
            return false;
        const QList<ContactRevision> &contacts = listed.revisions;
        qsizetype unknown = 0;
        side.reserve(contacts.size());
        for (const ContactRevision &contact : contacts) {
            if (!side.add(contact, container, 0))
                ++unknown;
        }
        if (unknown > 0 && unknown >= contacts.size() / 2) {
            side.addFetched(store.unifiedContactsMatchingPredicate(inContainer, keys, &error));
            if (failed(error, result))
                return false;
        }
    }
    return side.fetch(store, result);
}

// The cards that no unified entry stands for: every card of a linked
// contact, each in the container that holds it, so that each can be
// assigned on its own. The store names them
// itself; a walk over every card to find the few would cost as much as the
// unified listing.
bool listLinkedCards(const ContactStore &store, const QList<StoreContainer> &containers, Side &side,
                     RefreshStoreList::Result &result)
{
    QHash<QString, const StoreContainer *> byIdentifier;
    for (const StoreContainer &container : containers)
        byIdentifier.insert(container.identifier(), &container);
    StoreError error;
    const QList<ContactRevision> cards = store.furtherCardRevisions(&error);
    if (failed(error, result))
        return false;
    for (const ContactRevision &card : cards) {
        // A container that came after the listing of containers waits for
        // the next refresh, like the contacts in it.
        if (const StoreContainer *container = byIdentifier.value(card.containerIdentifier))
            side.add(card, *container, 2);
    }
    return side.fetch(store, result);
}

// The store lists each container in file-name order, and most files are
// named after their UID, so a listing is mostly a few runs already in key
// order, one per container: merging them costs a pass each, where sorting
// tens of thousands of entries compares each of them some fifteen times.
// Any other listing is sorted whole. Either way equal keys keep their
// listing order.
void sortByKey(QList<RefreshObj> &entries)
{
    constexpr qsizetype mostRunsMerged = 8;
    QList<qsizetype> runEnds;
    for (qsizetype i = 1; i < entries.size(); ++i) {
        if (!CacheKeyOrder::lessThan(entries.at(i), entries.at(i - 1)))
            continue;
        if (runEnds.size() == mostRunsMerged) {
            std::stable_sort(entries.begin(), entries.end(), CacheKeyOrder::lessThan<RefreshObj>);
            return;
        }
        runEnds.append(i);
    }
    runEnds.append(entries.size());
    for (qsizetype run = 1; run < runEnds.size(); ++run)
        std::inplace_merge(entries.begin(), entries.begin() + runEnds.at(run - 1), entries.begin() + runEnds.at(run),
                           CacheKeyOrder::lessThan<RefreshObj>);
}

// The entries of both sides, each sorted, in one sorted list: unified
// entries before cards with the same key, as a whole listing merges them.
QList<RefreshObj> mergeSorted(QList<RefreshObj> first, QList<RefreshObj> second)
{
    if (second.isEmpty())
        return first;
    QList<RefreshObj> merged;
    merged.reserve(first.size() + second.size());
    std::merge(std::make_move_iterator(first.begin()), std::make_move_iterator(first.end()),
               std::make_move_iterator(second.begin()), std::make_move_iterator(second.end()),
               std::back_inserter(merged), CacheKeyOrder::lessThan<RefreshObj>);
    return merged;
}

// Both sides' entries, each sorted (unified ones marked where linked), in
// one sorted list, with the contacts fetched for them handed on in the
// result. None when the listing was stopped: hashes are missing, and
// nothing of it may be compared.
std::optional<QList<RefreshObj>> takeListed(Side &unified, Side &linked, bool withLinkedCards,
                                            RefreshStoreList::Result &result)
{
    if (unified.stopped()) {
        result.complete = false;
        result.error = QStringLiteral("stopped");
        return std::nullopt;
    }
    QList<RefreshObj> entries = unified.takeEntries();
    QList<RefreshObj> cards = linked.takeEntries();
    result.fetchedUnified = unified.takeFetchedUnknown();
    result.fetchedCards = linked.takeFetchedUnknown();
    RefreshStoreList::sortUnique(entries);
    if (withLinkedCards)
        RefreshStoreList::markLinked(entries);
    // The few cards of linked contacts join the sorted list in one pass.
    RefreshStoreList::sortUnique(cards);
    return mergeSorted(std::move(entries), std::move(cards));
}

// The entries of a sorted listing but the touched ones, and the sorted
// entries listed anew in their places, in one pass. The kept ones come
// before new ones with the same key, as a merge of the two would put them.
QList<RefreshObj> patched(const QList<RefreshObj> &listed, const QSet<QString> &touched, QList<RefreshObj> added)
{
    QList<RefreshObj> entries;
    entries.reserve(listed.size() + added.size());
    auto next = added.begin();
    for (const RefreshObj &entry : listed) {
        if (touched.contains(entry.contactId()))
            continue;
        for (; next != added.end() && CacheKeyOrder::lessThan(*next, entry); ++next)
            entries.append(std::move(*next));
        entries.append(entry);
    }
    for (; next != added.end(); ++next)
        entries.append(std::move(*next));
    return entries;
}

// The last listing brought up to this revision of the store: the entries
// of the contacts changed since are dropped and listed anew, the rest kept.
// After a sync tool's burst a listing of tens of thousands of contacts
// finds a few changed, and matching every one of them with its hash again
// was most of what a refresh of them took. None when the store cannot
// tell what changed, or too much did for the patch to pay.
std::optional<RefreshStoreList::Result> patchedListing(const ContactStore &store, ContactKeys keys,
                                                       bool withLinkedCards, ContactHashMemo &memo,
                                                       const std::atomic<bool> *stop)
{
    const quint64 listedAt = memo.listingRevision();
    std::optional<QList<RefreshObj>> listed = memo.listing(keys, withLinkedCards, listedAt);
    if (!listed)
        return std::nullopt;
    StoreError error;
    const std::optional<ContactChanges> changes = store.contactChangesSince(listedAt, &error);
    if (error.isError() || !changes || changes->touched.size() > listed->size() / 4)
        return std::nullopt;
    const QList<StoreContainer> containers = store.containersMatchingPredicate(ContainerPredicate::all(), &error);
    if (error.isError())
        return std::nullopt;
    QHash<QString, const StoreContainer *> byIdentifier;
    for (const StoreContainer &container : containers)
        byIdentifier.insert(container.identifier(), &container);
    for (const QList<ContactRevision> *side : {&changes->unified, &changes->cards}) {
        for (const ContactRevision &revision : *side) {
            if (!byIdentifier.contains(revision.containerIdentifier))
                return std::nullopt;
        }
    }

    RefreshStoreList::Result result;
    memo.beginListing();
    Side unified(true, keys, &memo, stop);
    Side linked(false, keys, &memo, stop);
    for (const ContactRevision &revision : changes->unified)
        unified.add(revision, *byIdentifier.value(revision.containerIdentifier), 0);
    if (withLinkedCards) {
        for (const ContactRevision &revision : changes->cards)
            linked.add(revision, *byIdentifier.value(revision.containerIdentifier), 2);
    }
    if (!unified.fetch(store, result) || !linked.fetch(store, result)) {
        result.complete = false;
        return result;
    }
    unified.hash();
    linked.hash();
    std::optional<QList<RefreshObj>> listedAnew = takeListed(unified, linked, withLinkedCards, result);
    if (!listedAnew)
        return result;
    result.entries = patched(*listed, changes->touched, std::move(*listedAnew));
    memo.endPatch(changes->touched, unified.made(), linked.made());
    memo.setListing(withLinkedCards, changes->revision, result.entries);
    return result;
}

} // namespace

RefreshStoreList::Result RefreshStoreList::build(const ContactStore &store, ContactKeys keys, bool withLinkedCards,
                                                 ContactHashMemo *memo, const std::atomic<bool> *stop)
{
    Result result;
    StoreError error;
    const quint64 revisionBefore = store.storeRevision(&error);
    if (failed(error, result))
        return result;
    if (std::optional<QList<RefreshObj>> same =
            memo ? memo->listing(keys, withLinkedCards, revisionBefore) : std::nullopt) {
        result.entries = std::move(*same);
        return result;
    }
    if (memo) {
        if (std::optional<Result> patched = patchedListing(store, keys, withLinkedCards, *memo, stop))
            return std::move(*patched);
    }
    const QList<StoreContainer> containers = store.containersMatchingPredicate(ContainerPredicate::all(), &error);
    if (failed(error, result))
        return result;
    if (memo)
        memo->beginListing();
    Side unified(true, keys, memo, stop);
    if (!listUnified(store, containers, keys, unified, result)) {
        result.complete = false;
        return result;
    }

    // The store serves one caller at a time; the hashing needs no store, so
    // it runs while the store is asked for the linked cards.
    std::thread hasher([&unified] { unified.hash(); });
    Side linked(false, keys, memo, stop);
    const bool complete = !withLinkedCards || listLinkedCards(store, containers, linked, result);
    linked.hash();
    hasher.join();
    if (!complete)
        return result;
    std::optional<QList<RefreshObj>> entries = takeListed(unified, linked, withLinkedCards, result);
    if (!entries)
        return result;
    result.entries = std::move(*entries);
    if (memo) {
        memo->endListing(keys, unified.made(), linked.made());
        // Kept as of the revision the listing started at. A change during
        // the listing may be half in it, but the store's revision has moved
        // on for good, so the listing is never taken as the store's whole
        // answer again; a patch takes the changes since that revision anew.
        memo->setListing(withLinkedCards, revisionBefore, result.entries);
    }
    return result;
}

QSet<QString> RefreshStoreList::linkedContacts(const ContactStore &store, const QList<StoreContainer> &containers,
                                               StoreError *error)
{
    QSet<QString> linked;
    if (containers.size() < 2)
        return linked;
    QHash<QString, int> containersOf;
    for (const StoreContainer &container : containers) {
        StoreError listed;
        const QList<ContactRevision> contacts =
            store.contactRevisions(ContactPredicate::inContainer(container.identifier()), true, &listed);
        if (listed.isError()) {
            if (error)
                *error = listed;
            return {};
        }
        containersOf.reserve(containersOf.size() + contacts.size());
        for (const ContactRevision &contact : contacts) {
            if (++containersOf[contact.identifier] == 2)
                linked.insert(contact.identifier);
        }
    }
    return linked;
}

RefreshStoreList::FurtherCards RefreshStoreList::furtherCards(const ContactStore &store,
                                                              const QList<StoreContainer> &containers, ContactKeys keys)
{
    FurtherCards further;
    Side linked(false, keys, nullptr, nullptr);
    if (!listLinkedCards(store, containers, linked, further.listing)) {
        further.listing.complete = false;
        return further;
    }
    linked.hash();
    further.listing.entries = linked.takeEntries();
    sortUnique(further.listing.entries);
    further.hashes = linked.made();
    further.cards = linked.takeFetched();
    return further;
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
    sortByKey(entries);
    const auto sameKey = [](const RefreshObj &a, const RefreshObj &b) {
        return a.contactId() == b.contactId() && a.containerId() == b.containerId();
    };
    entries.erase(std::unique(entries.begin(), entries.end(), sameKey), entries.end());
}
