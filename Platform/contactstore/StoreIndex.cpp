/*
 * Holds the parsed cards of a set of containers in memory and answers lookups and listings of
 * contacts, groups and containers from them. parseCard turns one file into a card with a packed
 * contact; putCard and removeCard exchange cards in a container and keep the UID tables, place
 * names, aliases and group member counts in step through link and unlink. Queries walk containers
 * or those tables and unpack a contact when one is handed out. Changes draw numbers from one
 * counter and are logged, so a caller can ask what has changed since a revision. A container has
 * to be set before its cards are put, since putCard ignores an unknown one.
 */
#include "contactstore/StoreIndex.h"

#include "contactstore/ContactCardReader.h"
#include "contactstore/FolderScanner.h"
#include "contactstore/VCardReader.h"

#include <QSet>
#include <algorithm>
#include <atomic>
#include <utility>

namespace {

// Linked cards show as one contact: each value comes from the first card
// that has it, lists are joined without repeating equal entries.
template <typename T>
void appendMissing(QList<LabeledValue<T>> &into, const QList<LabeledValue<T>> &more)
{
    // The check runs against the growing list, so repeats within the added list collapse too,
    // while repeats already in the first list stay: [a, a] joined with [b, b, a] gives [a, a, b].
    for (const auto &v : more) {
        if (!into.contains(v))
            into.append(v);
    }
}

// The getters return a copy, so the joined list has to go back through the setter. That marks the
// key as modified, which mergeCards undoes at its end.
template <typename T>
void mergeList(StoreContact &into, const StoreContact &more, QList<LabeledValue<T>> (StoreContact::*get)() const,
               void (StoreContact::*set)(const QList<LabeledValue<T>> &))
{
    auto values = (into.*get)();
    appendMissing(values, (more.*get)());
    (into.*set)(values);
}

// Expects at least one card. The first one is the base and wins wherever it has a value, so the
// order from cardsOfUid decides the result. The contact type is not merged and stays that of the
// first card. All keys are unpacked here; unifiedContact narrows the result afterwards.
StoreContact mergeCards(const QList<StoreIndex::CardRef> &cards)
{
    StoreContact m = StoreContact::fromPacked(cards.first().card->contact, allContactKeysMask());
    using Getter = QString (StoreContact::*)() const;
    using Setter = void (StoreContact::*)(const QString &);
    // The texts taken over from further cards are those in this table. A new text key needs an
    // entry here, or linked contacts show it from the first card alone.
    static const QList<QPair<Getter, Setter>> texts = {
        {&StoreContact::namePrefix, &StoreContact::setNamePrefix},
        {&StoreContact::givenName, &StoreContact::setGivenName},
        {&StoreContact::middleName, &StoreContact::setMiddleName},
        {&StoreContact::familyName, &StoreContact::setFamilyName},
        {&StoreContact::previousFamilyName, &StoreContact::setPreviousFamilyName},
        {&StoreContact::nameSuffix, &StoreContact::setNameSuffix},
        {&StoreContact::nickname, &StoreContact::setNickname},
        {&StoreContact::phoneticGivenName, &StoreContact::setPhoneticGivenName},
        {&StoreContact::phoneticMiddleName, &StoreContact::setPhoneticMiddleName},
        {&StoreContact::phoneticFamilyName, &StoreContact::setPhoneticFamilyName},
        {&StoreContact::phoneticOrganizationName, &StoreContact::setPhoneticOrganizationName},
        {&StoreContact::organizationName, &StoreContact::setOrganizationName},
        {&StoreContact::departmentName, &StoreContact::setDepartmentName},
        {&StoreContact::jobTitle, &StoreContact::setJobTitle},
        {&StoreContact::note, &StoreContact::setNote},
    };
    for (qsizetype i = 1; i < cards.size(); ++i) {
        const StoreContact o = StoreContact::fromPacked(cards.at(i).card->contact, allContactKeysMask());
        for (const auto &[get, set] : texts) {
            // An empty text counts as missing. With nicknames "", "Bo" and "Bob" on three cards,
            // the second fills the gap and the third finds it filled, so the contact shows "Bo".
            if ((m.*get)().isEmpty() && !(o.*get)().isEmpty())
                (m.*set)((o.*get)());
        }
        if (!m.birthday().isValid() && o.birthday().isValid())
            m.setBirthday(o.birthday());
        if (!m.nonGregorianBirthday().isValid() && o.nonGregorianBirthday().isValid())
            m.setNonGregorianBirthday(o.nonGregorianBirthday());
        // Takes over where the photo is and its fingerprint, not the image bytes, so merging cards
        // does not load a picture.
        if (!m.imageDataAvailable() && o.imageDataAvailable())
            m.setImageSource(o.imageCardPath(), o.imageFingerprint());
        mergeList(m, o, &StoreContact::phoneNumbers, &StoreContact::setPhoneNumbers);
        mergeList(m, o, &StoreContact::emailAddresses, &StoreContact::setEmailAddresses);
        mergeList(m, o, &StoreContact::urlAddresses, &StoreContact::setUrlAddresses);
        mergeList(m, o, &StoreContact::postalAddresses, &StoreContact::setPostalAddresses);
        mergeList(m, o, &StoreContact::dates, &StoreContact::setDates);
        mergeList(m, o, &StoreContact::contactRelations, &StoreContact::setContactRelations);
        mergeList(m, o, &StoreContact::socialProfiles, &StoreContact::setSocialProfiles);
        mergeList(m, o, &StoreContact::instantMessageAddresses, &StoreContact::setInstantMessageAddresses);
    }
    // The setters above recorded the merged keys as changes. Left in place, a later save would
    // write values of one card into others although nobody edited them.
    m.clearModified();
    return m;
}

// Shared by every index of the run, so that a revision never names two
// states, whichever store handed it out.
quint64 nextRevision()
{
    // The first number handed out is 1, which leaves 0 free to mean "no revision", as
    // unifiedRevision and contactChangesSince use it. Atomic, so that indexes on different threads
    // cannot draw the same number.
    static std::atomic<quint64> counter{0};
    return ++counter;
}

// A property added to StoreContainer has to be compared here as well, or setContainer takes a
// change of it for no change and drops it.
bool sameInfo(const StoreContainer &a, const StoreContainer &b)
{
    return a.identifier() == b.identifier() && a.name() == b.name() && a.type() == b.type() && a.color() == b.color()
           && a.isEditable() == b.isEditable();
}

// Cuts at the last dot unless it is the first character: "a.b.vcf" gives "a.b", while ".vcf" and
// "card" stay whole, so a name that is not empty never yields an empty stem.
QString stemOf(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? fileName.left(dot) : fileName;
}

} // namespace

// Static, so that the returned reference stays valid after the call.
const QString &StoreIndex::Card::none()
{
    static const QString empty;
    return empty;
}

// parseCard allocates the rare part for groups and failed cards alone, so an ordinary contact card
// has none and reads as having no members. The reference lives no longer than the card.
const QStringList &StoreIndex::Card::memberUids() const
{
    static const QStringList empty;
    return rare ? rare->memberUids : empty;
}

// Builds a card from the given bytes or, without them, from the file. It touches no table of the
// index: the card takes effect when putCard receives it. A failure that has a message still
// returns a card, carrying that message, so the file can be listed by unreadable.
StoreIndex::CardPtr StoreIndex::parseCard(const QString &folder, const QString &fileName, const QByteArray *bytes,
                                          const FileStamp *stamp)
{
    auto card = std::make_shared<Card>();
    card->fileName = fileName;
    // Drawn per parse, so parsing the same file again gives a new revision even if its content is
    // unchanged.
    card->revision = nextRevision();
    const QString path = folder + QLatin1Char('/') + fileName;
    QString error;
    // Captures the message by reference and reads it when called, so it must run after the failing
    // step has filled it in.
    const auto failed = [&] {
        card->rare = std::make_unique<Card::Rare>();
        card->rare->error = error;
        return card;
    };
    QByteArray data;
    if (bytes) {
        data = *bytes;
        if (stamp)
            card->stamp = *stamp;
    } else if (!FolderScanner::readFile(path, &data, &card->stamp, &error)) {
        return error.isEmpty() ? card : failed();
    }
    VCardReader::Options options;
    options.keepOriginals = false;
    const auto vcard = VCardReader::read(data, options, &error);
    if (!vcard)
        return error.isEmpty() ? card : failed();
    ContactCardReader::Result result = ContactCardReader::read(*vcard, false);
    card->isGroup = result.isGroup;
    // A card without a UID goes by its file name: "ann.vcf" becomes "ann". Renaming such a file
    // therefore changes the contact's identity, which hasUidLine lets callers tell apart.
    card->hasUidLine = !result.uid.isEmpty();
    card->uid = card->hasUidLine ? result.uid : stemOf(fileName);
    if (card->isGroup) {
        card->rare = std::make_unique<Card::Rare>();
        card->rare->groupName = result.groupName;
        card->rare->memberUids = result.memberUids;
    } else {
        // Has to come before packing, because the packed form is all that is kept of the contact;
        // later fetches and merges read the photo's card path from it.
        if (result.hasPhoto)
            result.contact.setImageSource(path, result.photoFingerprint);
        card->contact = result.contact.packed();
    }
    return card;
}

// The further keys sit behind a unique_ptr, so a copy needs a list of its own. The keys in it
// still point to the same containers and cards. A UID with one card stays without a list.
StoreIndex::UidCards::UidCards(const UidCards &o)
    : revision(o.revision)
    , first(o.first)
    , m_further(o.m_further ? std::make_unique<QList<CardKey>>(*o.m_further) : nullptr)
{
}

// Copies first and then hands the temporary to the move assignment. This depends on a move
// assignment being declared: without one the line would call itself again without end.
StoreIndex::UidCards &StoreIndex::UidCards::operator=(const UidCards &o)
{
    if (this != &o)
        *this = UidCards(o);
    return *this;
}

const QList<StoreIndex::CardKey> &StoreIndex::UidCards::further() const
{
    static const QList<CardKey> none;
    return m_further ? *m_further : none;
}

// A copy with the first card in front. link and unlink rely on it being a copy, as they hold the
// old list while the entry changes.
QList<StoreIndex::CardKey> StoreIndex::UidCards::all() const
{
    QList<CardKey> out;
    if (!first)
        return out;
    out.reserve(1 + further().size());
    out.append(first);
    out.append(further());
    return out;
}

// Keeps the smallest key in first and the rest sorted behind it. With first B and further [D],
// inserting A moves B down and gives A, [B, D]; inserting C then gives A, [B, C, D]. Keys are not
// checked for repeats, so putCard unlinks the old card of a file before linking the new one.
void StoreIndex::UidCards::insert(const CardKey &key)
{
    if (!first) {
        first = key;
        return;
    }
    if (!m_further)
        m_further = std::make_unique<QList<CardKey>>();
    if (key < first)
        m_further->prepend(std::exchange(first, key));
    else
        m_further->insert(std::lower_bound(m_further->begin(), m_further->end(), key), key);
}

// When the first card goes, the smallest further one takes its place: A, [B] without A becomes B.
// An emptied list is freed, so a UID that is back to one card holds no extra block.
void StoreIndex::UidCards::remove(const CardKey &key)
{
    if (m_further)
        m_further->removeAll(key);
    if (first && first == key)
        first = m_further && !m_further->isEmpty() ? m_further->takeFirst() : CardKey();
    if (m_further && m_further->isEmpty())
        m_further.reset();
}

const StoreIndex::Container *StoreIndex::container(const QString &id) const
{
    const auto it = m_containers.constFind(id);
    return it == m_containers.constEnd() ? nullptr : &*it;
}

// Adds a container or updates a known one, whose cards stay as they are.
void StoreIndex::setContainer(const QString &id, const StoreContainer &info, const QString &path)
{
    // Called on every scan: only a real change is a new revision.
    const auto known = m_containers.constFind(id);
    if (known != m_containers.constEnd() && known->path == path && sameInfo(known->info, info))
        return;
    Container &c = m_containers[id];
    c.id = id;
    c.info = info;
    c.path = path;
    m_revision = nextRevision();
    m_groupsRevision = m_revision;
    // The log records contacts and cannot express a changed container, so it is dropped. A caller
    // holding an older revision then gets no answer from contactChangesSince and has to list anew.
    forgetChanges();
}

// The UID tables hold keys with the address of this container. Every card must be unlinked before
// the entry is erased, or those keys would point to freed memory.
void StoreIndex::removeContainer(const QString &id)
{
    const auto it = m_containers.find(id);
    if (it == m_containers.end())
        return;
    const auto cards = it->cards;
    for (const CardPtr &card : cards)
        unlink(*it, card);
    m_containers.erase(it);
    m_revision = nextRevision();
    m_groupsRevision = m_revision;
    // Also discards what unlink has just logged, which was not stamped with a revision.
    forgetChanges();
}

// Adds a card or replaces the one with the same file name. The old card is unlinked by its own
// UID, which matters when the file now holds a different one: otherwise the former UID would still
// lead to it.
void StoreIndex::putCard(const QString &containerId, const CardPtr &card)
{
    const auto it = m_containers.find(containerId);
    if (it == m_containers.end())
        return;
    // Marks where this change begins in the log. unlink and link append entries without a
    // revision, and stampChanges fills it in from here on once m_revision has its new value.
    const qsizetype loggedBefore = m_changeLog.size();
    const CardPtr old = it->cards.value(card->fileName);
    if (old)
        unlink(*it, old);
    it->cards.insert(card->fileName, card);
    link(*it, card);
    m_revision = nextRevision();
    stampChanges(loggedBefore);
    // Both cards count: an edit can turn a group into a contact, or move a card from a UID that a
    // group names to one that none does.
    if (changesGroups(old) || changesGroups(card))
        m_groupsRevision = m_revision;
}

// An unknown container or file name leaves the revision alone. The taken pointer keeps the card
// alive until it has been unlinked.
void StoreIndex::removeCard(const QString &containerId, const QString &fileName)
{
    const auto it = m_containers.find(containerId);
    if (it == m_containers.end())
        return;
    const CardPtr old = it->cards.take(fileName);
    if (!old)
        return;
    const qsizetype loggedBefore = m_changeLog.size();
    unlink(*it, old);
    m_revision = nextRevision();
    stampChanges(loggedBefore);
    if (changesGroups(old))
        m_groupsRevision = m_revision;
}

bool StoreIndex::changesGroups(const CardPtr &card) const
{
    // A group query finds a contact only through a group that names its
    // UID: the cards of other UIDs may come, go and change freely.
    if (!card)
        return false;
    if (card->isGroup)
        return true;
    // Groups may write a UID differently from the card, so it is looked up in the form memberUid
    // gives. An unreadable card has no usable UID and cannot be a member.
    return card->error().isEmpty() && m_namedByGroups.contains(ContactCardReader::memberUid(card->uid));
}

// Names a card by its place: UID "u1" in container "work" and file "a.vcf" gives "u1@work/a.vcf".
// The file part keeps linked cards of one container apart.
QString StoreIndex::secondaryIdentifier(const QString &uid, const CardKey &key)
{
    return uid + QLatin1Char('@') + key.container->id + QLatin1Char('/') + key.card->fileName;
}

// Expects byUid to hold the new state already and takes the old one as a list. All old place names
// go before the new ones are added, because one insertion can shift which card is first. If [B, C]
// gains A in front, B loses the plain UID and needs a place name.
void StoreIndex::renameSecondaries(Identities &ids, const QString &uid, const QList<CardKey> &before)
{
    // Index of the first card that goes by its place: 0 when all linked cards do, 1 when the first
    // keeps the plain UID.
    const qsizetype placeNamedFrom = ids.placeNamesEveryLinkedCard ? 0 : 1;
    if (before.size() > 1) {
        for (qsizetype i = placeNamedFrom; i < before.size(); ++i) {
            const QString gone = secondaryIdentifier(uid, before.at(i));
            // Compares addresses, so the caller must pass the member itself and not a copy. The
            // name is logged as gone even if the card gets it back below; contactChangesSince
            // lists the remaining cards again through their UID.
            if (&ids == &m_contactIds)
                logChange(gone, false);
            ids.secondary.remove(gone);
        }
    }
    // With one card or none left there are no place names: [A, B] without B leaves A under the
    // plain UID.
    const auto now = ids.byUid.constFind(uid);
    if (now == ids.byUid.constEnd() || now->isEmpty() || now->isSingle())
        return;
    if (ids.placeNamesEveryLinkedCard)
        ids.secondary.insert(secondaryIdentifier(uid, now->first), now->first);
    for (const CardKey &key : now->further())
        ids.secondary.insert(secondaryIdentifier(uid, key), key);
}

// Records the way from the name groups use back to the UID, which memberCards follows. It runs for
// the first card of a UID and removeAlias for the last, so a UID stands once in the list however
// many cards it has.
void StoreIndex::addAlias(Identities &ids, const QString &uid)
{
    const QString name = ContactCardReader::memberUid(uid);
    if (name != uid)
        ids.memberAliases[name].append(uid);
}

void StoreIndex::removeAlias(Identities &ids, const QString &uid)
{
    const QString name = ContactCardReader::memberUid(uid);
    if (name == uid)
        return;
    const auto it = ids.memberAliases.find(name);
    if (it == ids.memberAliases.end())
        return;
    it->removeAll(uid);
    if (it->isEmpty())
        ids.memberAliases.erase(it);
}

// Enters a card into the lookup tables. The container must be the entry in m_containers, because
// its address is kept in the key. An unreadable card gets no identity and stays reachable through
// its container alone.
void StoreIndex::link(const Container &container, const CardPtr &card)
{
    if (!card->error().isEmpty())
        return;
    if (card->isGroup) {
        // Counts mentions, not groups: a name listed twice adds two. unlink walks the same list
        // and takes two away, so the count reaches zero when the last mention goes.
        for (const QString &member : card->memberUids())
            ++m_namedByGroups[member];
    }
    if (!card->isGroup)
        logChange(card->uid, true);
    Identities &ids = identitiesFor(card->isGroup);
    UidCards &cards = ids.byUid[card->uid];
    // The unified contact draws on all cards of the UID, so a card joining it is a change even for
    // a caller who knows the others.
    cards.revision = nextRevision();
    const CardKey key{&container, card};
    if (cards.isEmpty()) {
        cards.first = key;
        addAlias(ids, card->uid);
        return;
    }
    // Has to be taken before the insertion, as renameSecondaries derives the outdated place names
    // from it.
    const QList<CardKey> before = cards.all();
    cards.insert(key);
    renameSecondaries(ids, card->uid, before);
}

// Undoes link and must see the same card object, since the key is compared and the member list
// counted down.
void StoreIndex::unlink(const Container &container, const CardPtr &card)
{
    if (!card->error().isEmpty())
        return;
    if (card->isGroup) {
        for (const QString &member : card->memberUids()) {
            const auto named = m_namedByGroups.find(member);
            if (named != m_namedByGroups.end() && --*named == 0)
                m_namedByGroups.erase(named);
        }
    }
    // Logged although the UID may be gone afterwards: an entry without remaining cards is how a
    // caller learns that a contact was removed.
    if (!card->isGroup)
        logChange(card->uid, true);
    Identities &ids = identitiesFor(card->isGroup);
    const auto it = ids.byUid.find(card->uid);
    if (it == ids.byUid.end())
        return;
    // A lone card has no place name, so dropping the entry and its alias is enough.
    if (it->isSingle()) {
        ids.byUid.erase(it);
        removeAlias(ids, card->uid);
        return;
    }
    it->revision = nextRevision();
    const QList<CardKey> before = it->all();
    it->remove(CardKey{&container, card});
    renameSecondaries(ids, card->uid, before);
}

void StoreIndex::logChange(const QString &identifier, bool isUid)
{
    // Revision 0 stands in until stampChanges knows the number of the change.
    m_changeLog.append({0, identifier, isUid});
}

void StoreIndex::stampChanges(qsizetype loggedBefore)
{
    // Enough for a sync tool's burst on a large store; a listing after
    // more changes than that lists every contact anyway.
    constexpr qsizetype mostLogged = 1 << 15;
    // The limit counts entries, and replacing one contact card logs at least two. 32768 entries
    // are kept; one more empties the log.
    if (m_changeLog.size() > mostLogged) {
        forgetChanges();
        return;
    }
    for (qsizetype i = loggedBefore; i < m_changeLog.size(); ++i)
        m_changeLog[i].revision = m_revision;
}

// m_revision must already have its new value, since the log starts over from it. After a reset at
// 50, asking for changes since 50 finds none, while asking since 49 gets no answer.
void StoreIndex::forgetChanges()
{
    m_changeLog = QList<LoggedChange>();
    m_changeLogFrom = m_revision;
}

std::optional<ContactChanges> StoreIndex::contactChangesSince(quint64 revision) const
{
    // No answer means the caller has to list everything: it holds no revision yet, one older than
    // the log, or one this index has not reached.
    if (revision == 0 || revision < m_changeLogFrom || revision > m_revision)
        return std::nullopt;
    ContactChanges changes;
    changes.revision = m_revision;
    QSet<QString> uids;
    // Entries are appended in rising revisions, so the walk from the newest can stop at the first
    // one the caller already knows.
    for (auto it = m_changeLog.crbegin(); it != m_changeLog.crend() && it->revision > revision; ++it) {
        changes.touched.insert(it->identifier);
        if (it->isUid)
            uids.insert(it->identifier);
    }
    // As a listing of each container and of the linked cards finds them:
    // a UID once in each container that holds a card of it, and every card
    // of a UID with several by its place.
    for (const QString &uid : std::as_const(uids)) {
        const auto cards = m_contactIds.byUid.constFind(uid);
        // The UID stays in touched without a new entry, which tells the caller that the contact is
        // gone.
        if (cards == m_contactIds.byUid.constEnd() || cards->isEmpty())
            continue;
        // A UID with two cards in "home" and one in "work" gives two unified entries and three
        // card entries.
        QSet<const Container *> listedIn;
        for (const CardKey &key : cards->all()) {
            if (!listedIn.contains(key.container)) {
                listedIn.insert(key.container);
                changes.unified.append({uid, key.container->info.identifier(), cards->revision});
            }
            if (!cards->isSingle())
                changes.cards.append({secondaryIdentifier(uid, key), key.container->id, key.card->revision});
        }
    }
    return changes;
}

StoreIndex::CardRef StoreIndex::resolve(const CardKey &key) const
{
    return {key.container, key.card};
}

quint64 StoreIndex::unifiedRevision(const QString &uid) const
{
    const auto it = m_contactIds.byUid.constFind(uid);
    return it == m_contactIds.byUid.constEnd() ? 0 : it->revision;
}

// The reverse of cardByIdentifier, and it has to follow the naming of renameSecondaries. A lone
// card goes by "u1"; of two linked ones the first keeps "u1" or takes its place name, depending on
// the flag, and the second has a place name either way.
QString StoreIndex::identifierOf(const Identities &ids, const CardRef &ref) const
{
    const QString &uid = ref.card->uid;
    const auto cards = ids.byUid.constFind(uid);
    if (cards == ids.byUid.constEnd() || cards->isEmpty() || cards->isSingle())
        return uid;
    if (!ids.placeNamesEveryLinkedCard && cards->first == CardKey{ref.container, ref.card})
        return uid;
    return secondaryIdentifier(uid, CardKey{ref.container, ref.card});
}

// UIDs are tried before place names. A UID with several cards resolves to its first. An unknown
// identifier gives an empty reference, which callers test.
StoreIndex::CardRef StoreIndex::cardByIdentifier(const Identities &ids, const QString &identifier) const
{
    const auto it = ids.byUid.constFind(identifier);
    if (it != ids.byUid.constEnd() && !it->isEmpty())
        return resolve(it->first);
    const auto sec = ids.secondary.constFind(identifier);
    if (sec != ids.secondary.constEnd())
        return resolve(*sec);
    return {};
}

QString StoreIndex::contactIdentifier(const CardRef &ref) const
{
    return identifierOf(m_contactIds, ref);
}

QString StoreIndex::groupIdentifier(const CardRef &ref) const
{
    return identifierOf(m_groupIds, ref);
}

QList<StoreIndex::CardRef> StoreIndex::cardsOfUid(const QString &uid) const
{
    QList<CardRef> out;
    const auto cards = m_contactIds.byUid.constFind(uid);
    if (cards == m_contactIds.byUid.constEnd())
        return out;
    for (const CardKey &key : cards->all()) {
        const CardRef ref = resolve(key);
        if (ref)
            out.append(ref);
    }
    return out;
}

StoreIndex::CardRef StoreIndex::contactCard(const QString &identifier) const
{
    return cardByIdentifier(m_contactIds, identifier);
}

// Accepts both forms: "u1" and "u1@work/b.vcf" lead to "u1" while that card is linked. Empty when
// nothing is found.
QString StoreIndex::uidOfContact(const QString &identifier) const
{
    const CardRef ref = contactCard(identifier);
    return ref ? ref.card->uid : QString();
}

StoreIndex::CardRef StoreIndex::groupCard(const QString &identifier) const
{
    return cardByIdentifier(m_groupIds, identifier);
}

// One card is unpacked with just the wanted keys, while several are merged in full and narrowed
// after. Identity and revision are set last because the packed form does not carry them. An
// unknown UID gives a default contact with revision 0.
StoreContact StoreIndex::unifiedContact(const QString &uid, ContactKeys keys) const
{
    const QList<CardRef> cards = cardsOfUid(uid);
    if (cards.isEmpty())
        return {};
    StoreContact c = cards.size() == 1 ? StoreContact::fromPacked(cards.first().card->contact, keys)
                                       : mergeCards(cards).withKeys(keys);
    c.setIdentity(uid, true);
    c.setRevision(unifiedRevision(uid));
    return c;
}

StoreContact StoreIndex::unifiedContactOf(const CardRef &ref, ContactKeys keys) const
{
    const QString &uid = ref.card->uid;
    const auto it = m_contactIds.byUid.constFind(uid);
    if (it == m_contactIds.byUid.constEnd() || !it->isSingle())
        return unifiedContact(uid, keys);
    // Most contacts have one card: no need to look it up again.
    StoreContact c = StoreContact::fromPacked(ref.card->contact, keys);
    c.setIdentity(uid, true);
    c.setRevision(unifiedRevision(uid));
    return c;
}

// Carries the card's own revision and not that of the UID, so editing one linked card does not
// make the others look changed.
StoreContact StoreIndex::individualContact(const CardRef &ref, ContactKeys keys) const
{
    StoreContact c = StoreContact::fromPacked(ref.card->contact, keys);
    c.setIdentity(contactIdentifier(ref), false);
    c.setRevision(ref.card->revision);
    return c;
}

StoreGroup StoreIndex::group(const CardRef &ref) const
{
    return StoreGroup(groupIdentifier(ref), ref.card->groupName());
}

QList<StoreIndex::CardPtr> StoreIndex::memberCards(const CardRef &group) const
{
    // The group names its members; the UID index finds their cards without
    // walking the container. A card belongs when the name a group would use
    // for its UID is among the members.
    const QStringList &memberUids = group.card->memberUids();
    const QSet<QString> members(memberUids.begin(), memberUids.end());
    QList<CardPtr> found;
    const auto addCardsOf = [&](const QString &uid) {
        const auto cards = m_contactIds.byUid.constFind(uid);
        // The raw UID being listed is not enough. If groups would call this card by another name,
        // that name must be among the members.
        if (cards == m_contactIds.byUid.constEnd() || !members.contains(ContactCardReader::memberUid(uid)))
            return;
        // Linked cards in other containers are left out: a group reaches no further than its own
        // container.
        const auto add = [&](const CardKey &key) {
            if (key.card && key.container == group.container)
                found.append(key.card);
        };
        if (cards->first)
            add(cards->first);
        for (const CardKey &key : cards->further())
            add(key);
    };
    for (const QString &member : members) {
        addCardsOf(member);
        const auto aliases = m_contactIds.memberAliases.constFind(member);
        if (aliases == m_contactIds.memberAliases.constEnd())
            continue;
        for (const QString &uid : *aliases) {
            if (uid != member)
                addCardsOf(uid);
        }
    }
    // In store order; a UID that is both a member and another member's
    // alias gives its cards twice.
    std::sort(found.begin(), found.end(), [](const CardPtr &a, const CardPtr &b) { return a->fileName < b->fileName; });
    // Removing neighbours is enough, since file names are unique within a container and the sort
    // has put repeats of a card side by side.
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

// Hands over matches until found returns false. The set of seen UIDs spans the whole call, so a
// contact linked across containers comes once when unified, at the first of its cards reached.
void StoreIndex::matches(const ContactPredicate &predicate, bool unified,
                         const std::function<bool(const CardRef &)> &found) const
{
    QSet<QString> seen;
    const auto visit = [&](const Container &c, const CardPtr &card) {
        return visitMatch(c, card, unified, seen, found);
    };

    switch (predicate.kind()) {
    case ContactPredicate::Kind::All:
        for (const Container &c : m_containers) {
            for (const CardPtr &card : c.cards) {
                if (!visit(c, card))
                    return;
            }
        }
        return;
    case ContactPredicate::Kind::InContainer: {
        const Container *c = container(predicate.identifiers().value(0));
        if (!c)
            return;
        for (const CardPtr &card : c->cards) {
            if (!visit(*c, card))
                return;
        }
        return;
    }
    case ContactPredicate::Kind::InGroup: {
        const CardRef group = groupCard(predicate.identifiers().value(0));
        if (!group)
            return;
        for (const CardPtr &card : memberCards(group)) {
            if (!visit(*group.container, card))
                return;
        }
        return;
    }
    case ContactPredicate::Kind::WithIdentifiers:
        // Matches come in the order asked for, and identifiers without a card are passed over.
        for (const QString &id : predicate.identifiers()) {
            const CardRef ref = contactCard(id);
            if (ref && !visit(*ref.container, ref.card))
                return;
        }
        return;
    }
}

void StoreIndex::contacts(const ContactPredicate &predicate, ContactKeys keys, bool unified,
                          const std::function<bool(const StoreContact &)> &yield) const
{
    // Contacts are built one at a time as they are handed over, so a long listing does not hold
    // them all in memory and stops early when yield returns false.
    matches(predicate, unified, [&](const CardRef &ref) {
        return yield(unified ? unifiedContactOf(ref, keys) : individualContact(ref, keys));
    });
}

// The result says whether to go on, not whether the card matched: groups, unreadable cards and
// contacts already seen return true and are skipped.
bool StoreIndex::visitMatch(const Container &c, const CardPtr &card, bool unified, QSet<QString> &seen,
                            const std::function<bool(const CardRef &)> &found) const
{
    if (!card->error().isEmpty() || card->isGroup)
        return true;
    // Only a UID with several cards can come twice; most have one, and
    // their walk needs no set.
    const auto cardsOfUid = unified ? m_contactIds.byUid.constFind(card->uid) : m_contactIds.byUid.constEnd();
    if (cardsOfUid != m_contactIds.byUid.constEnd() && !cardsOfUid->further().isEmpty()) {
        if (seen.contains(card->uid))
            return true;
        seen.insert(card->uid);
    }
    return found({&c, card});
}

// Must give the same identifier and revision as unifiedContactOf and individualContact, so that a
// listing can be compared with contacts fetched earlier.
ContactRevision StoreIndex::revisionOf(const CardRef &ref, bool unified) const
{
    if (unified)
        return {ref.card->uid, ref.container->info.identifier(), unifiedRevision(ref.card->uid)};
    return {contactIdentifier(ref), ref.container->info.identifier(), ref.card->revision};
}

GroupMemberRevisions StoreIndex::groupMemberRevisions(const QString &groupId) const
{
    GroupMemberRevisions out;
    const CardRef group = groupCard(groupId);
    if (!group)
        return out;
    // Finding the members is most of the work: once for both lists.
    const QList<CardPtr> members = memberCards(group);
    for (const bool unified : {true, false}) {
        QList<ContactRevision> &listed = unified ? out.unified : out.cards;
        listed.reserve(members.size());
        // Starts empty for each pass. Two linked cards in the group's container give one unified
        // entry and two card entries.
        QSet<QString> seen;
        const std::function<bool(const CardRef &)> add = [&](const CardRef &ref) {
            listed.append(revisionOf(ref, unified));
            return true;
        };
        for (const CardPtr &card : members)
            visitMatch(*group.container, card, unified, seen, add);
    }
    return out;
}

QList<ContactRevision> StoreIndex::revisions(const ContactPredicate &predicate, bool unified) const
{
    QList<ContactRevision> out;
    // Every refresh lists every contact: room for all cards in reach at once,
    // rather than copying the entries over at each growth of the list.
    qsizetype room = 0;
    // An upper bound, as groups, unreadable cards and linked repeats are counted but not listed:
    // containers of 300 and 200 files reserve 500. The other kinds start at 0 and let the list
    // grow.
    if (predicate.kind() == ContactPredicate::Kind::All) {
        for (const Container &c : m_containers)
            room += c.cards.size();
    } else if (predicate.kind() == ContactPredicate::Kind::InContainer) {
        if (const Container *c = container(predicate.identifiers().value(0)))
            room = c->cards.size();
    }
    out.reserve(room);
    matches(predicate, unified, [&](const CardRef &ref) {
        out.append(revisionOf(ref, unified));
        return true;
    });
    return out;
}

QList<ContactRevision> StoreIndex::linkedCardRevisions() const
{
    // The secondary identities are these cards exactly; they are few, so
    // sorting them is cheaper than walking every card for them.
    QList<QPair<CardKey, QString>> further;
    further.reserve(m_contactIds.secondary.size());
    for (auto it = m_contactIds.secondary.cbegin(); it != m_contactIds.secondary.cend(); ++it)
        further.append({it.value(), it.key()});
    // The table is keyed by identifier, so the entries are put into the order of their cards.
    std::sort(further.begin(), further.end(),
              [](const QPair<CardKey, QString> &a, const QPair<CardKey, QString> &b) { return a.first < b.first; });
    QList<ContactRevision> out;
    out.reserve(further.size());
    for (const auto &[key, identifier] : std::as_const(further)) {
        const CardRef ref = resolve(key);
        if (ref && ref.card->error().isEmpty() && !ref.card->isGroup)
            out.append({identifier, key.container->id, ref.card->revision});
    }
    return out;
}

QList<StoreGroup> StoreIndex::groups(const GroupPredicate &predicate) const
{
    QList<StoreGroup> out;
    const auto addAll = [&](const Container &c) {
        for (const CardPtr &card : c.cards) {
            if (card->error().isEmpty() && card->isGroup)
                out.append(group({&c, card}));
        }
    };
    switch (predicate.kind()) {
    case GroupPredicate::Kind::All:
        for (const Container &c : m_containers)
            addAll(c);
        break;
    case GroupPredicate::Kind::InContainer:
        if (const Container *c = container(predicate.identifiers().value(0)))
            addAll(*c);
        break;
    case GroupPredicate::Kind::WithIdentifiers:
        for (const QString &id : predicate.identifiers()) {
            const CardRef ref = groupCard(id);
            if (ref)
                out.append(group(ref));
        }
        break;
    }
    return out;
}

// For a contact or group, the answer is the container of the one card its identifier resolves to.
// A linked UID gives that of its first card, a place name that of the card it names.
QList<StoreContainer> StoreIndex::containers(const ContainerPredicate &predicate) const
{
    QList<StoreContainer> out;
    switch (predicate.kind()) {
    case ContainerPredicate::Kind::All:
        for (const Container &c : m_containers)
            out.append(c.info);
        break;
    case ContainerPredicate::Kind::WithIdentifiers:
        for (const QString &id : predicate.identifiers()) {
            if (const Container *c = container(id))
                out.append(c->info);
        }
        break;
    case ContainerPredicate::Kind::OfContact:
        if (const CardRef ref = contactCard(predicate.identifiers().value(0)))
            out.append(ref.container->info);
        break;
    case ContainerPredicate::Kind::OfGroup:
        if (const CardRef ref = groupCard(predicate.identifiers().value(0)))
            out.append(ref.container->info);
        break;
    }
    return out;
}

// Works because putCard keeps cards with an error in their container although link gives them no
// identity. Each pair is the file's path and its message.
QList<QPair<QString, QString>> StoreIndex::unreadable() const
{
    QList<QPair<QString, QString>> out;
    for (const Container &c : m_containers) {
        for (const CardPtr &card : c.cards) {
            if (!card->error().isEmpty())
                out.append({c.path + QLatin1Char('/') + card->fileName, card->error()});
        }
    }
    return out;
}
