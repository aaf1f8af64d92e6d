/*
 * Remembers content hashes by identifier and revision, so that a listing can tell known contacts
 * from those it must hash. During a listing, find stamps each hit with the current listing number;
 * endListing or endPatch then drops entries by that stamp, and joinMade adds the new hashes. Both
 * endings drop the kept listing, so setListing has to come after them.
 */
#include "contacts/ContactHashMemo.h"

#include <algorithm>

const ContentHash::Digest *ContactHashMemo::find(ContactKeys keys, bool unified, const QString &identifier,
                                                  quint64 revision)
{
    // Revision 0 is a contact the store gave no revision: nothing to trust.
    if (keys != m_keys || revision == 0)
        return nullptr;
    Entries &entries = unified ? m_unified : m_cards;
    const auto it = entries.find(identifier);
    // An entry with another revision stays unstamped, so the end of a whole listing removes it.
    // The pointer returned for a hit holds only until the table changes.
    if (it == entries.end() || it->revision != revision || !it->hash.valid)
        return nullptr;
    it->listing = m_listingNumber;
    return &it->hash;
}

void ContactHashMemo::endListing(ContactKeys keys, const Entries &unifiedMade, const Entries &cardsMade)
{
    if (keys != m_keys) {
        // Nothing known could be found with other keys.
        replace(keys, unifiedMade, cardsMade);
        return;
    }
    const auto notFound = [this](Entries::iterator it) { return it->listing != m_listingNumber; };
    m_unified.removeIf(notFound);
    m_cards.removeIf(notFound);
    joinMade(unifiedMade, cardsMade);
}

void ContactHashMemo::endPatch(const QSet<QString> &touched, const Entries &unifiedMade, const Entries &cardsMade)
{
    // A touched identifier may sit in either table, so both are tried. A changed contact loses its
    // old entry here and returns with its new revision through joinMade.
    for (const QString &identifier : touched) {
        for (Entries *entries : {&m_unified, &m_cards}) {
            const auto it = entries->find(identifier);
            if (it != entries->end() && it->listing != m_listingNumber)
                entries->erase(it);
        }
    }
    joinMade(unifiedMade, cardsMade);
}

void ContactHashMemo::joinMade(const Entries &unifiedMade, const Entries &cardsMade)
{
    const auto join = [this](Entries &entries, const Entries &made) {
        for (auto it = made.cbegin(); it != made.cend(); ++it) {
            Entry entry = it.value();
            entry.listing = m_listingNumber;
            entries.insert(it.key(), entry);
        }
    };
    join(m_unified, unifiedMade);
    join(m_cards, cardsMade);
    dropListing();
}

void ContactHashMemo::dropListing()
{
    // Revision 0 makes listing() answer none.
    m_storeRevision = 0;
    m_listing = QList<RefreshObj>();
}

void ContactHashMemo::replace(ContactKeys keys, Entries unified, Entries cards)
{
    m_keys = keys;
    m_unified = std::move(unified);
    m_cards = std::move(cards);
    dropListing();
}

std::optional<QList<RefreshObj>> ContactHashMemo::listing(ContactKeys keys, bool withLinkedCards,
                                                           quint64 storeRevision) const
{
    // Without the test for 0, a caller with no revision would match an empty memo and take its
    // empty list for an answer.
    if (storeRevision == 0 || storeRevision != m_storeRevision || keys != m_keys || withLinkedCards != m_withLinkedCards)
        return std::nullopt;
    return m_listing;
}

void ContactHashMemo::setListing(bool withLinkedCards, quint64 storeRevision, const QList<RefreshObj> &entries)
{
    m_withLinkedCards = withLinkedCards;
    // Dropped before the checks below, so that a refused listing leaves none behind rather than
    // the older one.
    dropListing();
    if (storeRevision == 0)
        return;
    const auto hashed = [](const RefreshObj &entry) { return entry.digest().valid; };
    if (!std::all_of(entries.cbegin(), entries.cend(), hashed))
        return;
    m_storeRevision = storeRevision;
    m_listing = entries;
}

void ContactHashMemo::adopt(ContactKeys keys, const Entries &unified, const Entries &cards)
{
    if (keys != m_keys) {
        replace(keys, unified, cards);
        return;
    }
    // Adopted hashes overwrite entries with the same identifier.
    m_unified.insert(unified);
    m_cards.insert(cards);
    dropListing();
}
