#include "contacts/ContactHashMemo.h"

const ContentHash::Digest *ContactHashMemo::find(ContactKeys keys, bool unified, const QString &identifier,
                                                  quint64 revision)
{
    // Revision 0 is a contact the store gave no revision: nothing to trust.
    if (keys != m_keys || revision == 0)
        return nullptr;
    Entries &entries = unified ? m_unified : m_cards;
    const auto it = entries.find(identifier);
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
    m_storeRevision = 0;
    m_listing = QList<Listed>();
    m_listingContainers = QStringList();
}

void ContactHashMemo::replace(ContactKeys keys, Entries unified, Entries cards)
{
    m_keys = keys;
    m_unified = std::move(unified);
    m_cards = std::move(cards);
    m_storeRevision = 0;
    m_listing = QList<Listed>();
    m_listingContainers = QStringList();
}

std::optional<QList<RefreshObj>> ContactHashMemo::listing(ContactKeys keys, bool withLinkedCards,
                                                           quint64 storeRevision) const
{
    if (storeRevision == 0 || storeRevision != m_storeRevision || keys != m_keys || withLinkedCards != m_withLinkedCards)
        return std::nullopt;
    QList<RefreshObj> entries;
    entries.reserve(m_listing.size());
    for (const Listed &listed : m_listing) {
        RefreshObj entry;
        entry.setContainerId(m_listingContainers.at(listed.container));
        entry.setContactId(listed.contactId);
        entry.setDigest(listed.hash);
        entry.setContainerType(listed.containerType);
        entry.setContactType(listed.contactType);
        entries.append(std::move(entry));
    }
    return entries;
}

void ContactHashMemo::setListing(bool withLinkedCards, quint64 storeRevision, const QList<RefreshObj> &entries)
{
    m_withLinkedCards = withLinkedCards;
    m_storeRevision = 0;
    m_listing = QList<Listed>();
    m_listingContainers = QStringList();
    if (storeRevision == 0)
        return;
    QList<Listed> kept;
    kept.reserve(entries.size());
    QStringList containers;
    for (const RefreshObj &entry : entries) {
        qsizetype container = containers.indexOf(entry.containerId());
        if (container < 0) {
            container = containers.size();
            containers.append(entry.containerId());
        }
        const Listed listed{entry.contactId(), entry.digest(), quint16(container), qint8(entry.containerType()),
                            qint8(entry.contactType())};
        // Only what comes back exactly as it was listed is kept.
        if (!listed.hash.valid || container > 0xffff || listed.containerType != entry.containerType()
            || listed.contactType != entry.contactType())
            return;
        kept.append(listed);
    }
    m_storeRevision = storeRevision;
    m_listing = std::move(kept);
    m_listingContainers = std::move(containers);
}

void ContactHashMemo::adopt(ContactKeys keys, const Entries &unified, const Entries &cards)
{
    if (keys != m_keys) {
        replace(keys, unified, cards);
        return;
    }
    m_unified.insert(unified);
    m_cards.insert(cards);
    m_storeRevision = 0;
    m_listing = QList<Listed>();
    m_listingContainers = QStringList();
}
