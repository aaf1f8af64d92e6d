/*
 * Keeps two address lists for one recipient, those its contact has and those it lacks, and turns
 * clicks on them into changes of the shared recipient record. load() must come first, since the
 * other methods work on the rows and the existing-contact flag it fills. A change to an address
 * choice goes to the record, and the chosen marks on the found rows are then worked out again from
 * it. Steps that alter what counters see take the recipient out before the change and put it back
 * afterwards. Two further paths write the missing addresses into a new or an existing contact.
 */
#include "mailing/RecipientDetail.h"

#include "contacts/ContactServices.h"
#include "contacts/ContactStoreAccess.h"
#include "contacts/ContainerSupport.h"
#include "contactstore/ContactStore.h"
#include "contactstore/SaveRequest.h"
#include "contactstore/StoreContact.h"
#include "core/GlobalLoc.h"
#include "core/StoredFormats.h"
#include "core/ToolBox.h"
#include "mailing/MailingBox.h"
#include "mailing/MailingObj.h"
#include "mailing/RecipientReview.h"

namespace {

// Label and value must both match, so the same address under "Home" and "Work" counts as two
// different entries here. forChosenRows() is looser and compares values only.
bool sameAddress(const MailingAonObj &entry, const RecipientDetail::Row &row)
{
    return entry.label() == row.label && entry.value() == row.value;
}

// The label written into a contact: an address that had no label is listed
// under the word for e-mail, which is not a label of its own.
QString contactLabel(const QString &label)
{
    // Undoes the substitution load() makes for an unlabelled address, so the localized word is not
    // written into the contact as a real label.
    return label == GlobalLoc::localized(QStringLiteral("Email")) ? QString() : label;
}

} // namespace

RecipientDetail::RecipientDetail(ToolBox &toolBox, RecipientReview *review, const TableMailingObj &mailing,
                                 const PersonObj &person)
    : m_toolBox(toolBox)
    , m_review(review)
    , m_mailing(mailing)
    , m_person(person)
{
}

bool RecipientDetail::recipientNotFound() const
{
    // A person without a recipient record counts as found here, because only state 9 on an
    // existing record gives true.
    const std::shared_ptr<MailingObj> r = recipient();
    return r && r->statePerson() == 9;
}

std::optional<StoreContact> RecipientDetail::readContact(bool allKeys) const
{
    ContactStore *store = m_toolBox.cnContactStore();
    // An empty identifier or one that begins with "-" is never looked up; the person is then
    // treated as having no contact.
    if (!store || m_person.personId().isEmpty() || m_person.personId().startsWith(QLatin1Char('-')))
        return std::nullopt;
    return store->unifiedContactWithIdentifier(m_person.personId(),
                                               allKeys ? m_toolBox.allContactKeys() : m_toolBox.allCacheKeys());
}

// Can be called again, since both lists are emptied first. The found rows have to exist before the
// send types and chosen marks are copied onto them at the end.
void RecipientDetail::load()
{
    m_found.clear();
    m_notFound.clear();
    const std::optional<StoreContact> contact = readContact(false);
    m_existingPerson = contact.has_value();
    const std::shared_ptr<MailingObj> r = recipient();
    if (r) {
        // With no usable contact every address of the recipient is listed as not found. With a
        // contact, an entry is listed only if determAoN is 1 and its own state is 0; an entry of
        // state 1 is expected among the contact's addresses instead.
        const bool everything = r->statePerson() == 9 || !m_existingPerson;
        for (const MailingAonObj &entry : r->arrayAoN()) {
            if (!everything && !(r->determAoN() == 1 && entry.state() == 0))
                continue;
            // Not-found rows start as chosen and without the send type popup, carrying over the
            // entry's own send type.
            m_notFound.append({entry.label(), entry.value(), entry.determSendType(), entry.sendType(), true, false});
        }
    }
    if (contact) {
        for (const LabeledValue<QString> &mail : contact->emailAddresses()) {
            if (mail.value.trimmed().isEmpty())
                continue;
            // The row needs some text to show, and contactLabel() turns this word back into an
            // empty label when writing.
            const QString label = mail.label.isEmpty() ? GlobalLoc::localized(QStringLiteral("Email")) : mail.label;
            // Found rows start as not chosen, with send type To and determSendType 0; the
            // recipient's entries override this below.
            m_found.append({label, mail.value, 0, 1, false, true});
        }
    }
    if (r && !r->arrayAoN().isEmpty())
        updateToCcBccInArrays();
    determineMailingIndexPath();
}

// Visits nothing when there is no recipient. Entries of state 0 are skipped, as they have no row
// among the found ones.
void RecipientDetail::forChosenRows(const std::function<void(Row &row, const MailingAonObj &entry)> &visit)
{
    const std::shared_ptr<MailingObj> r = recipient();
    if (!r)
        return;
    for (const MailingAonObj &entry : r->arrayAoN()) {
        if (entry.state() != 1)
            continue;
        for (Row &row : m_found) {
            // Stops at the first row with this value. If the contact lists one address under two
            // labels, only the upper row is visited and so marked, whatever label the entry has.
            if (row.value == entry.value()) {
                visit(row, entry);
                break;
            }
        }
    }
}

void RecipientDetail::updateToCcBccInArrays()
{
    forChosenRows([](Row &row, const MailingAonObj &entry) {
        row.determSendType = entry.determSendType();
        row.sendType = entry.sendType();
    });
}

void RecipientDetail::determineMailingIndexPath()
{
    // The marks are cleared first, so a row whose entry was dropped loses its mark. Only found
    // rows are touched; the marks of not-found rows are kept by the code that changes them.
    for (Row &row : m_found)
        row.chosen = false;
    forChosenRows([](Row &row, const MailingAonObj &) { row.chosen = true; });
}

bool RecipientDetail::notFoundHasExtraRow() const
{
    return !m_notFound.isEmpty() && !recipientNotFound() && m_existingPerson;
}

bool RecipientDetail::createVisible() const
{
    // The negation of the condition in addToVisible(), so while not-found rows exist exactly one
    // of the two buttons shows: add when the contact exists and the state is not 9, create
    // otherwise.
    return !m_notFound.isEmpty() && !(!recipientNotFound() && m_existingPerson);
}

bool RecipientDetail::addToVisible() const
{
    return !m_notFound.isEmpty() && !recipientNotFound() && m_existingPerson;
}

bool RecipientDetail::automaticVisible() const
{
    const std::shared_ptr<MailingObj> r = recipient();
    if (!r)
        return false;
    // A person set by hand (determPerson 1) can go back to automatic even when switched off with
    // state 0. Otherwise the recipient must be selected and its addresses must have been changed,
    // which determAoN 1 or 2 records.
    if (r->statePerson() != 9 && m_existingPerson && r->determPerson() == 1)
        return true;
    return r->statePerson() == 1 && (r->determAoN() == 1 || r->determAoN() == 2);
}

bool RecipientDetail::deleteVisible() const
{
    return recipientNotFound() || !m_existingPerson;
}

bool RecipientDetail::popupVisible(int foundRow) const
{
    const std::shared_ptr<MailingObj> r = recipient();
    return foundRow >= 0 && foundRow < m_found.size() && m_found.at(foundRow).chosen && r && r->statePerson() == 1;
}

// Called with -1 before a change and 1 after it, so the person leaves the category it was in and
// enters the one it now belongs to. Without a review nothing is counted.
void RecipientDetail::countPerson(qint64 n)
{
    if (m_review)
        m_review->counters().counterMailing(&m_person, n);
}

bool RecipientDetail::selectFoundRow(int row)
{
    if (row < 0 || row >= m_found.size())
        return false;
    return select(m_found.at(row), true, row);
}

bool RecipientDetail::selectNotFoundRow(int row)
{
    if (row < 0 || row >= m_notFound.size())
        return false;
    return select(m_notFound.at(row), false, row);
}

// Toggles one address. The row is a reference into one of the lists, so neither list may grow or
// shrink before the work is done; only flags in them change here.
bool RecipientDetail::select(const Row &row, bool isFound, int index)
{
    if (recipientNotFound() || !m_existingPerson)
        return false;
    MailingBox &box = m_toolBox.mailingBox();
    std::shared_ptr<MailingObj> r = recipient();
    if (r) {
        countPerson(-1);
        box.counterForMailingObj(r.get(), MailingBox::Remove);
    } else {
        // The contact is read before any counting, so a failed read returns with the counters
        // untouched.
        const std::optional<StoreContact> contact = readContact(true);
        if (!contact)
            return false;
        countPerson(-1);
        r = std::make_shared<MailingObj>();
        r->setPersonId(m_person.personId());
        const MailingBox::Names names = MailingBox::namesForPerson(&*contact);
        r->setDisplayName(names.displayName);
        const QStringList parts = names.names.split(StoredFormats::fieldSeparator);
        // The name fields are taken only when the text splits into exactly five parts; with any
        // other number they stay unset, so no part lands in the wrong field.
        if (parts.size() == 5) {
            r->setFirstName(parts.at(0));
            r->setLastName(parts.at(1));
            r->setNickname(parts.at(2));
            r->setCompany(parts.at(3));
            r->setDepartment(parts.at(4));
        }
        // The new recipient starts selected with no entries, so the clicked address always takes
        // the append branch below.
        r->setDetermAoN(1);
        r->setDetermPerson(1);
        r->setStatePerson(1);
        r->setModi(MailingObj::Insert);
        if (m_review)
            m_review->addMailingObjToArray(r);
        m_person.setMailing(r);
    }

    QList<MailingAonObj> &entries = r->arrayAoN();
    const auto existing = std::find_if(entries.begin(), entries.end(),
                                       [&](const MailingAonObj &entry) { return sameAddress(entry, row); });
    if (existing != entries.end()) {
        // While the addresses are still the automatic ones (determAoN 0), a click on one of them
        // drops them all and leaves determAoN at 2, not just the clicked one.
        if (r->statePerson() == 1 && r->determAoN() == 0) {
            r->setDetermAoN(2);
            entries.clear();
        } else if (r->statePerson() == 1) {
            entries.erase(existing);
            // The marks still show the state before this click, so the clicked row is left out of
            // the test. With A and B chosen, dropping A finds B and keeps determAoN; dropping B
            // next finds none and sets 2.
            const bool anyChosen = std::any_of(m_found.cbegin(), m_found.cend(), [&](const Row &other) {
                                       return other.chosen && !(other.label == row.label && other.value == row.value);
                                   })
                                   || std::any_of(m_notFound.cbegin(), m_notFound.cend(), [&](const Row &other) {
                                          return other.chosen && !(other.label == row.label && other.value == row.value);
                                      });
            if (!anyChosen)
                r->setDetermAoN(2);
        } else {
            // The recipient was switched off but still holds this address, so it is switched on
            // again with all its kept entries.
            r->setStatePerson(1);
            r->setDetermAoN(1);
        }
        if (!isFound)
            m_notFound[index].chosen = false;
    } else {
        // Entries left from a switched-off recipient are discarded, so switching it on through a
        // new address selects that address alone.
        const bool wasOff = r->statePerson() == 0;
        if (wasOff)
            entries.clear();
        MailingAonObj entry;
        entry.setLabel(row.label);
        entry.setValue(row.value);
        // The row keeps its send type when its entry is dropped: an address set to Cc, dropped and
        // clicked again comes back as Cc.
        entry.setDetermSendType(row.determSendType);
        entry.setSendType(row.sendType);
        // State 0 marks an address the contact lacks, which is what load() looks for when it
        // builds the not-found rows.
        entry.setState(isFound ? 1 : 0);
        entries.append(entry);
        r->setDetermAoN(1);
        if (wasOff) {
            r->setStatePerson(1);
            r->setDetermPerson(1);
        }
    }
    // Counted again only after the record is final, to match the removal made above in either
    // branch.
    countPerson(1);
    box.counterForMailingObj(r.get(), MailingBox::Add);
    r->markChanged();
    determineMailingIndexPath();
    return true;
}

bool RecipientDetail::setSendType(int foundRow, qint64 sendType)
{
    if (foundRow < 0 || foundRow >= m_found.size() || sendType < 1 || sendType > 3)
        return false;
    Row &row = m_found[foundRow];
    // The choice is kept in the row even when the address is not chosen or no recipient exists, so
    // a later select() copies it into the new entry.
    row.determSendType = 1;
    row.sendType = sendType;
    if (const std::shared_ptr<MailingObj> r = recipient()) {
        for (MailingAonObj &entry : r->arrayAoN()) {
            if (sameAddress(entry, row)) {
                entry.setDetermSendType(1);
                entry.setSendType(sendType);
            }
        }
        r->markChanged();
    }
    return true;
}

void RecipientDetail::automatic()
{
    for (Row &row : m_found)
        row.chosen = false;
    // Both callbacks use this object, so it has to exist whenever they run. The first takes over
    // the send types of the new entries, the second sets the marks from them.
    const auto entriesChanged = [this] { updateToCcBccInArrays(); };
    const auto done = [this] {
        for (Row &row : m_notFound)
            row.chosen = false;
        determineMailingIndexPath();
    };
    if (m_review)
        m_review->actionMenuAutomatic(m_person, entriesChanged, done);
    else
        m_toolBox.mailingBox().determineMailingAutomatic(m_person, m_mailing, entriesChanged, done);
}

std::optional<QString> RecipientDetail::writeNotFoundInto(StoreContact &contact)
{
    const std::shared_ptr<MailingObj> r = recipient();
    QList<LabeledValue<QString>> mails = contact.emailAddresses();
    // From the last row to the first, as the rows were listed.
    for (qsizetype i = m_notFound.size() - 1; i >= 0; --i) {
        // A copy is needed because the row is removed from its list further down.
        const Row row = m_notFound.at(i);
        mails.append({contactLabel(row.label), row.value});
        if (r) {
            for (MailingAonObj &entry : r->arrayAoN()) {
                if (sameAddress(entry, row))
                    entry.setState(1);
            }
        }
        Row moved = row;
        moved.hasPopup = false;
        moved.chosen = false;
        m_found.append(moved);
        m_notFound.removeAt(i);
    }
    contact.setEmailAddresses(mails);
    SaveRequest request;
    request.updateContact(contact);
    StoreError error;
    m_toolBox.contactServices().storeAccess().setDismissRefreshOnce(ContactStoreAccess::absoluteTimeNow());
    // The store pointer is not null here, since addToContact() has already read the contact
    // through it.
    if (!m_toolBox.cnContactStore()->executeSaveRequest(request, &error))
        return error.message.isEmpty() ? QStringLiteral("write failed") : error.message;
    determineMailingIndexPath();
    return std::nullopt;
}

std::optional<QString> RecipientDetail::createContact()
{
    ContactStore *store = m_toolBox.cnContactStore();
    const std::shared_ptr<MailingObj> r = recipient();
    if (!store || !r)
        return GlobalLoc::localized(QStringLiteral("root-grant-contacts"));
    StoreContact contact;
    if (!r->firstName().isEmpty())
        contact.setGivenName(r->firstName());
    if (!r->lastName().isEmpty())
        contact.setFamilyName(r->lastName());
    if (!r->nickname().isEmpty())
        contact.setNickname(r->nickname());
    if (!r->company().isEmpty())
        contact.setOrganizationName(r->company());
    // A card with a company but no personal name at all is stored as an organization.
    if (r->firstName().isEmpty() && r->lastName().isEmpty() && r->nickname().isEmpty() && !r->company().isEmpty())
        contact.setContactType(StoreContact::Type::Organization);
    // The addresses go in with the new card, so nothing is half written.
    QList<LabeledValue<QString>> mails;
    for (qsizetype i = m_notFound.size() - 1; i >= 0; --i)
        mails.append({contactLabel(m_notFound.at(i).label), m_notFound.at(i).value});
    contact.setEmailAddresses(mails);
    QString container = m_toolBox.contactServices().containerSupport().usedContainerId();
    // Before the used source is known the card goes where new cards go.
    if (container.isEmpty())
        container = store->defaultContainerIdentifier();
    SaveRequest request;
    request.addContact(contact, container);
    StoreError error;
    m_toolBox.contactServices().storeAccess().setDismissRefreshOnce(ContactStoreAccess::absoluteTimeNow());
    if (!store->executeSaveRequest(request, &error))
        return error.message.isEmpty() ? QStringLiteral("write failed") : error.message;

    // From here on the save has succeeded. Up to this point neither the person, the recipient nor
    // the rows were changed, so the error returns above leave them as they were.
    const QString identifier = contact.identifier();
    m_person.setPersonId(identifier);
    m_person.setContainerId(container);
    m_person.arrayContainer().append(container);
    // Must run before the new identifier is set. An old identifier already recorded is kept, so
    // the first one survives repeated changes.
    r->setOldPersonId(r->oldPersonId().value_or(r->personId()));
    r->setPersonId(identifier);
    r->setStatePerson(1);
    // The new card holds the not-found addresses, so the entries become state 1 and the marks set
    // below can find them.
    for (MailingAonObj &entry : r->arrayAoN())
        entry.setState(1);
    m_existingPerson = true;
    for (qsizetype i = m_notFound.size() - 1; i >= 0; --i) {
        Row moved = m_notFound.at(i);
        moved.hasPopup = false;
        m_found.append(moved);
    }
    m_notFound.clear();
    r->markChanged();
    determineMailingIndexPath();
    return std::nullopt;
}

std::optional<QString> RecipientDetail::addToContact()
{
    std::optional<StoreContact> contact = readContact(true);
    if (!contact)
        return QStringLiteral("person not found");
    const std::shared_ptr<MailingObj> r = recipient();
    MailingBox &box = m_toolBox.mailingBox();
    // The entry states change from 0 to 1 while writing, so the recipient is taken out of the
    // counters with its old states first.
    if (r)
        box.counterForMailingObj(r.get(), MailingBox::Remove);
    countPerson(-1);
    const std::optional<QString> error = writeNotFoundInto(*contact);
    if (r) {
        // Put back whether or not the save succeeded, so the removal above is always balanced.
        box.counterForMailingObj(r.get(), MailingBox::Add);
        r->markChanged();
    }
    countPerson(1);
    return error;
}
