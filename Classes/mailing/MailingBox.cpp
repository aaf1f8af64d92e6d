/*
 * Keeps running counts of usable and faulty recipients and repeats the automatic address choice
 * for one person. Both rest on counterShare(), which reads the recipient's present state; a share
 * must therefore be removed before the recipient changes and added again afterwards. Beside this,
 * the code derives the names kept with a recipient, reads the highest run number from the database
 * and edits one stored setting.
 */
#include "mailing/MailingBox.h"

#include "contacts/PersonObj.h"
#include "contactstore/ContactFormatter.h"
#include "contactstore/StoreContact.h"
#include "core/Database.h"
#include "core/SqlStatement.h"
#include "core/StoredFormats.h"
#include "core/ToolBox.h"
#include "mailing/MailingObj.h"
#include "mailing/TableMailingObj.h"

#include <sqlite3.h>

namespace {

// Skips blank values but returns the first other one untrimmed; a null string tells the caller to
// try its next source.
QString firstValue(const QList<LabeledValue<QString>> &values)
{
    for (const LabeledValue<QString> &value : values) {
        if (!value.value.trimmed().isEmpty())
            return value.value;
    }
    return QString();
}

} // namespace

MailingBox::MailingBox(ToolBox &toolBox)
    : m_toolBox(toolBox)
{
}

std::pair<qint64, qint64> MailingBox::counterShare(const MailingObj &mailing)
{
    // 9 marks a recipient whose contact is gone; it counts as an error whatever its entries say.
    if (mailing.statePerson() == 9)
        return {0, 1};
    if (mailing.statePerson() != 1)
        return {0, 0};
    const QList<MailingAonObj> &entries = mailing.arrayAoN();
    // The check for an empty list is needed because all_of is true for one. A selected recipient
    // with entry states 1 and 0 gives {0, 1}: one address that was not found makes the whole
    // recipient an error.
    const bool usable = !entries.isEmpty()
                        && std::all_of(entries.cbegin(), entries.cend(),
                                       [](const MailingAonObj &entry) { return entry.state() != 0; });
    return usable ? std::pair<qint64, qint64>{1, 0} : std::pair<qint64, qint64>{0, 1};
}

void MailingBox::counterForMailingObj(const MailingObj *mailing, qint64 mode)
{
    if (!mailing)
        return;
    const auto [usable, error] = counterShare(*mailing);
    // Only Remove subtracts; Add and AddChecked both add.
    const qint64 sign = mode == Remove ? -1 : 1;
    m_toolBox.setMailingCounterOk(m_toolBox.mailingCounterOk() + sign * usable);
    m_toolBox.setMailingCounterError(m_toolBox.mailingCounterError() + sign * error);
}

void MailingBox::determineMailingAutomatic(PersonObj &person, const TableMailingObj &mailing,
                                           const std::function<void()> &entriesChanged,
                                           const std::function<void()> &done)
{
    const std::shared_ptr<MailingObj> recipient = person.mailing();
    if (!recipient)
        return;
    // Must come before any change to the recipient: for one that goes from error to usable, this
    // takes {0, 1} off and the call at the end adds {1, 0}. Removed later, the new share would be
    // taken off and the old error would stay counted.
    counterForMailingObj(recipient.get(), Remove);
    const AddressChoice::Membership membership = AddressChoice::personInMailingGroup(person, mailing.groups(), true);
    // Clears the marks of a manual choice, so that MailingCat files the person under an "auto" key
    // again.
    recipient->setDetermAoN(0);
    recipient->setDetermPerson(0);
    if (membership.member) {
        const AddressChoice::Result result =
            AddressChoice::determineAddressOrNumber({}, 0, mailing.labels(), membership.sendType, person);
        recipient->setArrayAoN(result.entries);
        // A member for whom no address was found stays selected with an empty list, which
        // counterShare() counts as an error.
        recipient->setStatePerson(result.entries.isEmpty() ? 1 : result.entries.last().state());
        if (entriesChanged)
            entriesChanged();
    } else {
        recipient->arrayAoN().clear();
        recipient->setStatePerson(0);
    }
    recipient->markChanged();
    counterForMailingObj(recipient.get(), AddChecked);
    if (done)
        done();
}

MailingBox::Names MailingBox::namesForPerson(const StoreContact *contact)
{
    const QString separator = StoredFormats::fieldSeparator;
    // Five empty names joined would also give four separators, so the text has the same number of
    // parts with and without a contact.
    if (!contact)
        return {QStringLiteral(""), separator.repeated(4)};
    QString displayName = ContactFormatter::stringFromContact(*contact);
    if (displayName.trimmed().isEmpty())
        displayName = firstValue(contact->phoneNumbers());
    if (displayName.trimmed().isEmpty())
        displayName = firstValue(contact->emailAddresses());
    if (displayName.trimmed().isEmpty())
        displayName = QStringLiteral("<invalid name>");
    const QStringList names = {contact->givenName(), contact->familyName(), contact->nickname(),
                               contact->organizationName(), contact->departmentName()};
    return {displayName, StoredFormats::joinEntries(names, separator)};
}

qint64 MailingBox::getMaxMailingRunNr() const
{
    SqlStatement statement(m_toolBox.database(), QStringLiteral("select max(nrrun) from tableMailing"));
    if (!statement.isPrepared()) {
        Database::reportFailure(QStringLiteral("select from table mailing failed: %s"), m_toolBox.database());
        return 0;
    }
    // max() over an empty table still gives one row, holding NULL, so a row alone does not mean
    // that there was a run.
    return statement.step() == SQLITE_ROW ? statement.integer(0) : 0;
}

void MailingBox::removeNfPersonFromHiddenMailing()
{
    const QString key = QStringLiteral("areaHiddenMailing");
    QStringList hidden = StoredFormats::splitEntries(StoredFormats::getUserDefaultsString(key),
                                                     StoredFormats::listSeparator);
    // Compares whole entries and takes out duplicates too; the other hidden states keep their
    // order.
    hidden.removeAll(QStringLiteral("nf-person"));
    StoredFormats::writeUserDefaultsStringValue(key, hidden.join(StoredFormats::listSeparator));
}

