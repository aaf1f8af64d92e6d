/*
 * Matches one mailing's stored recipients to the listed contacts, adds group members and applies
 * later switches, while keeping counters and rows in step. A run loads the mailing, reads its
 * recipients, clears counters and links in part 1, matches recipient by recipient in part 2, and
 * stores and builds placeholders in part 3. Each recipient is a shared record, held in
 * m_recipients and linked from the person it stands for. Changes set a mark on the record, and
 * store() hands the whole list to RecipientStore, which writes the marked ones. Category counts
 * are taken off before a linked person's record changes and added again afterwards.
 */
#include "mailing/RecipientReview.h"

#include "contacts/ContactNames.h"
#include "contacts/ContainersModel.h"
#include "contacts/PersonObj.h"
#include "contactstore/ContactStore.h"
#include "contactstore/StoreContact.h"
#include "core/StoredFormats.h"
#include "core/ToolBox.h"
#include "mailing/AddressChoice.h"
#include "mailing/MailingBox.h"
#include "mailing/MailingCat.h"
#include "mailing/MailingFormats.h"
#include "mailing/MailingStore.h"
#include "mailing/RecipientReviewHost.h"
#include "mailing/RecipientStore.h"

#include <QCollator>

#include <algorithm>

namespace {

// The name a recipient is stored with: the contact's own name, without the
// list's additions (company, death mark).
QString storedDisplayName(const PersonObj &person, const ToolBox &toolBox)
{
    NameDisplaySettings settings;
    settings.displayOrdering = toolBox.displayOrdering();
    settings.defaultDisplayOrdering = toolBox.defaultDisplayOrdering();
    settings.companyInList = false;
    return person.displayName(settings);
}

// The display name is left out of the comparison, so a recipient whose display name alone differs
// counts as unchanged in matchFound.
bool namesEqual(const MailingObj &recipient, const PersonObj &person)
{
    const NameObj &names = person.names();
    return recipient.lastName() == names.lastName() && recipient.firstName() == names.firstName()
           && recipient.nickname() == names.nickname() && recipient.company() == names.company()
           && recipient.department() == names.department();
}

// Whether a lookup entry that holds one of the recipient's addresses is the
// same person: by identifier, nickname, first and last name, company or
// display name, in that order of what the entry has.
bool passesNameTest(const AonObj &entry, const MailingObj &recipient)
{
    if (entry.personId() == recipient.personId())
        return true;
    // The first kind of name the entry has decides alone. An entry with a different nickname is
    // refused even when its first and last names agree.
    if (!entry.nickname().isEmpty())
        return entry.nickname() == recipient.nickname();
    if (!entry.firstName().isEmpty() || !entry.lastName().isEmpty()) {
        // First names must be equal, but a last name missing on one side is accepted: an entry
        // with only "Anna" matches the recipient "Anna Berg", while "Anna Holm" does not.
        return entry.firstName() == recipient.firstName()
               && (entry.lastName() == recipient.lastName() || entry.lastName().isEmpty()
                   || recipient.lastName().isEmpty());
    }
    if (!entry.company().isEmpty())
        return entry.company() == recipient.company();
    if (!entry.displayFirstName().isEmpty() && entry.displayFirstName() != ContactNames::invalidName)
        return recipient.displayName() == entry.displayFirstName()
               || recipient.displayName() == entry.displayLastName();
    // An entry without any usable name is refused, so a shared address alone never links a
    // recipient to a contact.
    return false;
}

// Splits the joined names from MailingBox::namesForPerson into the five name fields. Empty parts
// are kept by split, so a contact with only a first and a last name still gives five parts, three
// of them empty. Any other number of parts leaves the fields as they were.
void fillNames(MailingObj &recipient, const QString &names)
{
    const QStringList parts = names.split(StoredFormats::fieldSeparator);
    if (parts.size() != 5)
        return;
    recipient.setFirstName(parts.at(0));
    recipient.setLastName(parts.at(1));
    recipient.setNickname(parts.at(2));
    recipient.setCompany(parts.at(3));
    recipient.setDepartment(parts.at(4));
}

} // namespace

RecipientReview::RecipientReview(ToolBox &toolBox)
    : m_toolBox(toolBox)
    , m_store(std::make_unique<RecipientStore>(toolBox))
{
}

// Defined here because the header only forward-declares RecipientStore, and the unique_ptr needs
// the complete type to delete it.
RecipientReview::~RecipientReview() = default;

QString RecipientReview::mailingCategory(const PersonObj *person)
{
    return MailingCat::mailingCategory(person);
}

void RecipientReview::loadMailingFromDb()
{
    // Everything is reset before the lookup, so a run number of 0 or a mailing that cannot be
    // loaded does not leave the previous mailing's values and counts behind.
    m_mailing.reset();
    m_toolBox.setMailingCounterOk(0);
    m_toolBox.setMailingCounterError(0);
    const qint64 runNr = StoredFormats::getUserDefaultsInt(QStringLiteral("selectedMailingRunNr"));
    if (runNr > 0) {
        if (const std::optional<TableMailingObj> stored = MailingStore(m_toolBox).loadMailing(runNr)) {
            m_mailing = *stored;
            m_toolBox.setMailingCounterOk(stored->counterOk());
            m_toolBox.setMailingCounterError(stored->counterError());
        }
    }
    // Set after loading, so the type is 2 whatever the stored mailing held, and the tool box gets
    // the same value.
    m_mailing.setType(2);
    m_toolBox.setMailingType(m_mailing.type());
}

// Uses the run number that loadMailingFromDb set, so that call has to come first. The previous
// list is replaced as a whole, including records whose marks were not stored yet.
void RecipientReview::extractMailingArrayFromDb()
{
    m_recipients = m_store->readRecipients(m_mailing.runNr());
}

// A missing contact store and an empty identifier give the same empty result as a contact that is
// not found; callers then add no recipient.
std::optional<StoreContact> RecipientReview::readContact(const QString &personId) const
{
    ContactStore *store = m_toolBox.cnContactStore();
    if (!store || personId.isEmpty())
        return std::nullopt;
    return store->unifiedContactWithIdentifier(personId, m_toolBox.mailingContactKeys());
}

void RecipientReview::updateMailingValuePart1(RecipientReviewHost &host)
{
    m_toolBox.setMailingCounterOk(0);
    m_toolBox.setMailingCounterError(0);
    m_counters.reset();
    // Part 2 takes a linked person as already claimed. A link left from an earlier run points to
    // an older record, so the contact would be passed over for its own recipient.
    for (PersonObj *person : host.listedPersons())
        person->setMailing(nullptr);
    m_modified = false;
    m_notFound.clear();
}

// Tries the recipient's addresses in their order and, for each, the lookup entries in theirs. The
// first entry that is in a shown source, holds the address, passes the name test and leads to a
// loaded, still unlinked person wins.
PersonObj *RecipientReview::findByAddress(const MailingObj &recipient, RecipientReviewHost &host) const
{
    const QString hidden = StoredFormats::getUserDefaultsString(QStringLiteral("settingsHiddenSources"));
    const QList<AonObj> entries = host.aonEntries();
    for (const MailingAonObj &address : recipient.arrayAoN()) {
        if (address.value().isEmpty())
            continue;
        // The separators on both sides make contains() find whole addresses only. Without them a
        // search for "ann" would also hit inside "joann".
        const QString wrapped = StoredFormats::searchSeparator + address.value() + StoredFormats::searchSeparator;
        for (const AonObj &entry : entries) {
            if (ContainersModel::isHiddenSourceIn(entry.containerId(), hidden))
                continue;
            if (!entry.searchMail().contains(wrapped) || !passesNameTest(entry, recipient))
                continue;
            PersonObj *person = host.personWithId(entry.personId());
            // A contact already linked to another recipient is passed over.
            if (person && !person->mailing())
                return person;
        }
    }
    return nullptr;
}

// Recipients compete for contacts in the order of the calls. When two lead to the same person, the
// first gets it; the second is looked up by address and ends as missing if no other free contact
// fits.
void RecipientReview::updateMailingValuePart2(const std::shared_ptr<MailingObj> &recipient, RecipientReviewHost &host)
{
    PersonObj *person = host.personWithId(recipient->personId());
    if (person && person->mailing() && person->mailing() != recipient)
        person = nullptr; // already taken by another recipient
    if (!person)
        person = findByAddress(*recipient, host);
    if (person)
        matchFound(recipient, *person);
    else
        matchMissing(recipient);
}

// Links and counts the recipient, after refreshing its names and addresses from the contact where
// they differ. A recipient that came through a group its contact has left is marked for deletion
// instead.
void RecipientReview::matchFound(const std::shared_ptr<MailingObj> &recipient, PersonObj &person)
{
    // A switched-out recipient keeps its stored data. The link still matters: for one switched out
    // by hand (determPerson 1), it stops addPersonsFromGroup from adding the person again.
    if (recipient->statePerson() == 0) {
        person.setMailing(recipient);
        m_counters.counterMailing(&person, 1);
        return;
    }
    qint64 sendType = AddressChoice::noSendType;
    // determPerson 0 means the groups decided, so membership is checked again. After a switch by
    // hand it is 1, and the recipient stays whatever the groups say.
    if (recipient->determPerson() == 0) {
        const AddressChoice::Membership membership =
            AddressChoice::personInMailingGroup(person, m_mailing.groups(), true);
        if (!membership.member) {
            // The person stays unlinked and uncounted here; addPersonsFromGroup counts persons
            // without a recipient itself.
            recipient->setModi(MailingObj::Delete);
            m_modified = true;
            return;
        }
        sendType = membership.sendType;
    }
    const AddressChoice::Result result = AddressChoice::determineAddressOrNumber(
        recipient->arrayAoN(), recipient->determAoN(), m_mailing.labels(), sendType, person);
    // State 9 forces a change even when all data agrees, because the contact is found again and
    // the state has to go back to 1. Addresses are compared in the text form in which they are
    // stored, so only a difference that would reach the row counts.
    const bool unchanged = person.personId() == recipient->personId() && recipient->statePerson() != 9
                           && namesEqual(*recipient, person)
                           && MailingFormats::aonString(result.entries) == MailingFormats::aonString(recipient->arrayAoN());
    if (!unchanged) {
        if (person.personId() != recipient->personId()) {
            // The row stays stored under the identifier it was written with
            // until the update moves it.
            recipient->setOldPersonId(recipient->oldPersonId().value_or(recipient->personId()));
            recipient->setPersonId(person.personId());
        }
        recipient->setDisplayName(storedDisplayName(person, m_toolBox));
        recipient->setFirstName(person.names().firstName());
        recipient->setLastName(person.names().lastName());
        recipient->setNickname(person.names().nickname());
        recipient->setCompany(person.names().company());
        recipient->setDepartment(person.names().department());
        recipient->setArrayAoN(result.entries);
        if (recipient->statePerson() == 9)
            recipient->setStatePerson(1);
        recipient->markChanged();
        m_modified = true;
    }
    m_toolBox.mailingBox().counterForMailingObj(recipient.get(), MailingBox::Add);
    person.setMailing(recipient);
    m_counters.counterMailing(&person, 1);
}

// Handles a recipient without a contact: it is either marked for deletion or kept in m_notFound,
// from which part 3 makes its placeholder.
void RecipientReview::matchMissing(const std::shared_ptr<MailingObj> &recipient)
{
    if (recipient->statePerson() == 0) {
        recipient->setModi(MailingObj::Delete);
        m_modified = true;
        return;
    }
    // Only the step from 1 to 9 is a change. A recipient already stored with 9 stays as it is and
    // causes no write.
    if (recipient->statePerson() == 1) {
        recipient->setStatePerson(9);
        recipient->markChanged();
        m_modified = true;
    }
    const bool hasAddress = std::any_of(recipient->arrayAoN().cbegin(), recipient->arrayAoN().cend(),
                                        [](const MailingAonObj &entry) { return !entry.value().isEmpty(); });
    // With no address left there is nothing to send to, so the row goes instead of being shown as
    // not found. This replaces the change marked just above.
    if (!hasAddress) {
        recipient->setModi(MailingObj::Delete);
        m_modified = true;
        return;
    }
    m_notFound.append(recipient);
    m_toolBox.mailingBox().counterForMailingObj(recipient.get(), MailingBox::Add);
    // No placeholder exists before part 3, so the count is made without a person; contactCreated
    // takes it off in the same form.
    m_counters.counterMailing(nullptr, 1);
}

// Has to run after the last recipient went through part 2, since it uses up m_notFound. The
// returned records share their recipients with m_recipients, so a switch on a placeholder changes
// the record that gets stored.
QList<PersonObj> RecipientReview::updateMailingValuePart3()
{
    // When matching changed nothing, neither the rows nor the mailing's ok and error counts are
    // written.
    if (m_modified)
        store();
    QList<PersonObj> placeholders;
    if (m_notFound.isEmpty()) {
        MailingBox::removeNfPersonFromHiddenMailing();
        return placeholders;
    }
    struct Line
    {
        QString sortName;
        std::shared_ptr<MailingObj> recipient;
    };
    QList<Line> lines;
    const qint64 sortOrdering = m_toolBox.sortByLastName() ? 3 : 2;
    for (const std::shared_ptr<MailingObj> &recipient : std::as_const(m_notFound)) {
        lines.append({ContactNames::sortStringWithFirstName(recipient->firstName(), recipient->lastName(),
                                                            recipient->company(), QString(), QString(), QString(),
                                                            QString(), 0, sortOrdering),
                      recipient});
    }
    QCollator collator;
    // The sort is stable, so recipients with equal sort names keep the order in which they were
    // matched.
    std::stable_sort(lines.begin(), lines.end(),
                     [&](const Line &a, const Line &b) { return collator.compare(a.sortName, b.sortName) < 0; });
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const MailingObj &recipient = *lines.at(i).recipient;
        PersonObj placeholder;
        placeholder.setToolBox(&m_toolBox);
        placeholder.setNrType(1);
        // Placeholders are numbered by their sorted position: three of them get "-1", "-2" and
        // "-3". The numbers are given anew in each run, so the same recipient may have another one
        // next time.
        placeholder.setPersonId(QString::number(-(i + 1)));
        placeholder.setSortFirstName(lines.at(i).sortName);
        placeholder.setSortLastName(lines.at(i).sortName);
        placeholder.setDisplayFirstName(recipient.displayName());
        placeholder.setDisplayLastName(recipient.displayName());
        placeholder.setProfilePhoto(0);
        placeholder.names().setFirstName(recipient.firstName());
        placeholder.names().setLastName(recipient.lastName());
        placeholder.names().setNickname(recipient.nickname());
        placeholder.names().setDepartment(recipient.department());
        placeholder.names().setCompany(recipient.company());
        QStringList values;
        for (const MailingAonObj &entry : recipient.arrayAoN())
            values.append(entry.value());
        placeholder.setValueMail(StoredFormats::joinEntries(values, StoredFormats::searchSeparator));
        placeholder.setMailing(lines.at(i).recipient);
        // A recipient with a company but no first name, last name or nickname is shown as a
        // company; one with no names at all is not.
        if (recipient.firstName().isEmpty() && recipient.lastName().isEmpty() && recipient.nickname().isEmpty()
            && !recipient.company().isEmpty())
            placeholder.setIsPerson(false);
        placeholder.setIndPerson(i);
        placeholders.append(placeholder);
    }
    m_notFound.clear();
    return placeholders;
}

// Fills in only the identifier and the names. The caller still has to set addresses, states and
// mark, and append the record to m_recipients.
std::shared_ptr<MailingObj> RecipientReview::newRecipientFor(const PersonObj &person, const StoreContact &contact) const
{
    auto recipient = std::make_shared<MailingObj>();
    recipient->setPersonId(person.personId());
    const MailingBox::Names names = MailingBox::namesForPerson(&contact);
    recipient->setDisplayName(names.displayName);
    fillNames(*recipient, names.names);
    return recipient;
}

// Returns false with nothing changed when the person is in none of the groups, the contact cannot
// be read or it has no display name. It leaves the category count to addPersonsFromGroup and the
// writing to storeAll.
bool RecipientReview::addAccordingGroupSinglePerson(PersonObj &person)
{
    const AddressChoice::Membership membership = AddressChoice::personInMailingGroup(person, m_mailing.groups(), true);
    if (!membership.member)
        return false;
    const std::optional<StoreContact> contact = readContact(person.personId());
    if (!contact)
        return false;
    std::shared_ptr<MailingObj> recipient = newRecipientFor(person, *contact);
    if (recipient->displayName().isEmpty())
        return false;
    const AddressChoice::Result result =
        AddressChoice::determineAddressOrNumber({}, 0, m_mailing.labels(), membership.sendType, person);
    recipient->setDetermAoN(result.determAoN);
    recipient->setArrayAoN(result.entries);
    // With 0 the next run checks the group membership again in matchFound and removes the
    // recipient once it has ended.
    recipient->setDetermPerson(0);
    recipient->setStatePerson(1);
    recipient->setModi(MailingObj::Insert);
    m_toolBox.mailingBox().counterForMailingObj(recipient.get(), MailingBox::Add);
    m_recipients.append(recipient);
    person.setMailing(recipient);
    return true;
}

bool RecipientReview::addPersonsFromGroup(PersonObj &person)
{
    const std::shared_ptr<MailingObj> recipient = person.mailing();
    if (!recipient) {
        const bool added = addAccordingGroupSinglePerson(person);
        // Counted whether or not a recipient was added: part 1 set the counters to 0, and part 2
        // counts only the persons it links.
        m_counters.counterMailing(&person, 1);
        return added;
    }
    // A recipient switched out without a decision by hand is built anew from the groups. The old
    // record keeps its delete mark in m_recipients and the new one is appended behind it, so the
    // delete runs before the insert of the same contact. The result is true even when no new
    // recipient follows, because the old row still has to go.
    if (recipient->determPerson() == 0 && recipient->statePerson() == 0) {
        m_counters.counterMailing(&person, -1);
        recipient->setModi(MailingObj::Delete);
        person.setMailing(nullptr);
        addAccordingGroupSinglePerson(person);
        m_counters.counterMailing(&person, 1);
        return true;
    }
    return false;
}

void RecipientReview::storeAll()
{
    store();
}

void RecipientReview::store()
{
    // Has to happen before the write, which resets the marks of the records it stores.
    if (m_inCallerTransaction)
        rememberMarks();
    m_storeFailed = !m_store->updateMailingDb(m_mailing.runNr(), m_recipients);
}

bool RecipientReview::hasUnstoredChanges() const
{
    return std::any_of(m_recipients.cbegin(), m_recipients.cend(),
                       [](const auto &recipient) { return recipient->modi() != MailingObj::Stored; });
}

void RecipientReview::beginCallerTransaction()
{
    m_inCallerTransaction = true;
    m_marksBeforeWrite.clear();
    m_marksRemembered.clear();
}

void RecipientReview::rememberMarks()
{
    // The first mark counts: a record inserted and then changed again in
    // the same transaction needs its insert again after a rollback.
    for (const std::shared_ptr<MailingObj> &recipient : std::as_const(m_recipients)) {
        if (recipient->modi() == MailingObj::Stored || m_marksRemembered.contains(recipient.get()))
            continue;
        // The set holds bare pointers. The shared pointer kept in m_marksBeforeWrite keeps each
        // record alive, so no new record can appear at a remembered address.
        m_marksRemembered.insert(recipient.get());
        m_marksBeforeWrite.append({recipient, recipient->modi(), recipient->oldPersonId()});
    }
}

void RecipientReview::endCallerTransaction(bool committed)
{
    if (!committed) {
        // For example, an inserted record is marked as stored by now; after the rollback it
        // becomes an insert again. The old identifier comes back too, because the row is again
        // stored under it.
        for (const MarkBeforeWrite &mark : std::as_const(m_marksBeforeWrite)) {
            mark.recipient->setModi(mark.modi);
            mark.recipient->setOldPersonId(mark.oldPersonId);
            // A deleted record left the list when its delete ran.
            if (!m_recipients.contains(mark.recipient))
                m_recipients.append(mark.recipient);
        }
        // The flag is raised only when a rollback undid something; with no remembered record it
        // keeps its value.
        if (!m_marksBeforeWrite.isEmpty())
            m_storeFailed = true;
    }
    m_inCallerTransaction = false;
    m_marksBeforeWrite.clear();
    m_marksRemembered.clear();
}

bool RecipientReview::assignMailingList(PersonObj &person, bool on, bool storeNow)
{
    std::shared_ptr<MailingObj> recipient = person.mailing();
    std::optional<StoreContact> contact;
    // The contact is read before any counter moves, so the early return leaves the counts as they
    // were.
    if (!recipient && on) {
        contact = readContact(person.personId());
        if (!contact)
            return false;
    }
    m_counters.counterMailing(&person, -1);
    MailingBox &box = m_toolBox.mailingBox();
    if (recipient) {
        box.counterForMailingObj(recipient.get(), MailingBox::Remove);
        // Addresses are chosen again only when switching in; a recipient switched out keeps the
        // ones it had.
        if (on) {
            const AddressChoice::Result result = AddressChoice::determineAddressOrNumber(
                recipient->arrayAoN(), recipient->determAoN(), m_mailing.labels(), AddressChoice::noSendType, person);
            recipient->setDetermAoN(result.determAoN);
            recipient->setArrayAoN(result.entries);
        }
        recipient->setDetermPerson(1);
        recipient->setStatePerson(on ? 1 : 0);
        // Out of the mailing and in none of its groups, the recipient ends with both values at 0.
        // The next group step then deletes it instead of keeping it as a decision by hand.
        if (!on && !AddressChoice::personInMailingGroup(person, m_mailing.groups(), false).member)
            recipient->setDetermPerson(0);
        box.counterForMailingObj(recipient.get(), MailingBox::Add);
        recipient->markChanged();
    } else if (on) {
        // The contact is present here, since the check at the top returned when it could not be
        // read.
        recipient = newRecipientFor(person, *contact);
        const AddressChoice::Result result =
            AddressChoice::determineAddressOrNumber({}, 0, m_mailing.labels(), AddressChoice::noSendType, person);
        recipient->setDetermAoN(result.determAoN);
        recipient->setArrayAoN(result.entries);
        recipient->setDetermPerson(1);
        recipient->setStatePerson(1);
        recipient->setModi(MailingObj::Insert);
        box.counterForMailingObj(recipient.get(), MailingBox::Add);
        m_recipients.append(recipient);
        person.setMailing(recipient);
    }
    m_counters.counterMailing(&person, 1);
    if (storeNow)
        store();
    return true;
}

void RecipientReview::assignNotFound(PersonObj &placeholder, bool on, bool storeNow)
{
    const std::shared_ptr<MailingObj> recipient = placeholder.mailing();
    if (!recipient)
        return;
    MailingBox &box = m_toolBox.mailingBox();
    m_counters.counterMailing(&placeholder, -1);
    box.counterForMailingObj(recipient.get(), MailingBox::Remove);
    // If the contact is still missing in the next run, matchMissing deletes a recipient left at 0
    // and keeps one at 9.
    recipient->setStatePerson(on ? 9 : 0);
    box.counterForMailingObj(recipient.get(), MailingBox::Add);
    m_counters.counterMailing(&placeholder, 1);
    recipient->markChanged();
    if (storeNow)
        store();
}

// Only marks and stores the record; the caller has already put the new addresses into it, and no
// category count changes.
bool RecipientReview::addressOrNumberChanged(PersonObj &person)
{
    const std::shared_ptr<MailingObj> recipient = person.mailing();
    if (!recipient || recipient->statePerson() == 9)
        return false;
    recipient->markChanged();
    store();
    return true;
}

bool RecipientReview::contactCreated(PersonObj &person)
{
    const std::shared_ptr<MailingObj> recipient = person.mailing();
    // The caller has to link the recipient to the new person and set its state to 1 beforehand;
    // with any other state nothing is counted or stored.
    if (!recipient || recipient->statePerson() != 1)
        return false;
    // The recipient was counted as not found; it counts as what it is now.
    m_toolBox.setMailingCounterError(m_toolBox.mailingCounterError() - 1);
    m_counters.counterMailing(nullptr, -1);
    m_counters.counterMailing(&person, 1);
    recipient->markChanged();
    m_toolBox.mailingBox().counterForMailingObj(recipient.get(), MailingBox::Add);
    store();
    return true;
}

void RecipientReview::actionMenuAutomatic(PersonObj &person, const std::function<void()> &entriesChanged,
                                          const std::function<void()> &done)
{
    if (!person.mailing())
        return;
    // The automatic choice may change the record, so the person is taken off the counts with the
    // old values and added with the new ones.
    m_counters.counterMailing(&person, -1);
    m_toolBox.mailingBox().determineMailingAutomatic(person, m_mailing, entriesChanged, done);
    m_counters.counterMailing(&person, 1);
    store();
}

void RecipientReview::deleteNotFoundPerson(PersonObj &placeholder)
{
    const std::shared_ptr<MailingObj> recipient = placeholder.mailing();
    if (!recipient)
        return;
    // Both counts are taken off while the placeholder is still linked and the record unchanged. If
    // the write fails, the record stays in m_recipients with its delete mark for the next store,
    // although the placeholder no longer points to it.
    m_counters.counterMailing(&placeholder, -1);
    m_toolBox.mailingBox().counterForMailingObj(recipient.get(), MailingBox::Remove);
    recipient->setModi(MailingObj::Delete);
    store();
    placeholder.setMailing(nullptr);
}

QList<qint64> RecipientReview::filterMailingCount() const
{
    return QList<qint64>(m_counters.counts().cbegin(), m_counters.counts().cend());
}
