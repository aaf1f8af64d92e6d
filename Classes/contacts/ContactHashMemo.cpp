#include "contacts/ContactHashMemo.h"

const QString *ContactHashMemo::find(ContactKeys keys, bool unified, const QString &identifier,
                                     quint64 revision) const
{
    // Revision 0 is a contact the store gave no revision: nothing to trust.
    if (keys != m_keys || revision == 0)
        return nullptr;
    const Entries &entries = unified ? m_unified : m_cards;
    const auto it = entries.constFind(identifier);
    if (it == entries.constEnd() || it->revision != revision)
        return nullptr;
    return &it->hash;
}

void ContactHashMemo::replace(ContactKeys keys, Entries unified, Entries cards)
{
    m_keys = keys;
    m_unified = std::move(unified);
    m_cards = std::move(cards);
    m_storeRevision = 0;
    m_listing.clear();
}

const QList<RefreshObj> *ContactHashMemo::listing(ContactKeys keys, bool withLinkedCards, quint64 storeRevision) const
{
    if (storeRevision == 0 || storeRevision != m_storeRevision || keys != m_keys || withLinkedCards != m_withLinkedCards)
        return nullptr;
    return &m_listing;
}

void ContactHashMemo::setListing(bool withLinkedCards, quint64 storeRevision, const QList<RefreshObj> &entries)
{
    m_withLinkedCards = withLinkedCards;
    m_storeRevision = storeRevision;
    m_listing = storeRevision == 0 ? QList<RefreshObj>() : entries;
}

void ContactHashMemo::adoptUnified(ContactKeys keys, const Entries &unified)
{
    if (keys != m_keys) {
        replace(keys, unified, {});
        return;
    }
    m_unified.insert(unified);
    m_storeRevision = 0;
    m_listing.clear();
}
