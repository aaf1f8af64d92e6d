/*
 * Checks, on objects built in memory, which addresses of a contact a mailing uses and whether each
 * goes out as To, Cc or Bcc. A contact's group membership supplies a send type, the address choice
 * turns this and the label preference into entries with a state, and the counters are derived from
 * those states. Send types are 1 for To, 2 for Cc and 3 for Bcc. The last tests cover the names
 * kept for a recipient and the numbering of the help text.
 */
#include "QtPrinters.h"

#include "contacts/PersonObj.h"
#include "core/MailingHelpText.h"
#include "core/StoredFormats.h"
#include "mailing/AddressChoice.h"
#include "mailing/MailingBox.h"
#include "mailing/MailingFormats.h"
#include "mailing/MailingObj.h"
#include "contactstore/StoreContact.h"

#include <gtest/gtest.h>

namespace {

const QString work = QStringLiteral("vd:work");
const QString home = QStringLiteral("vd:home");

// Labels and values become two parallel strings with the same separator, so the nth label belongs
// to the nth value. The argument is a list of pairs because the order matters and a label may
// occur twice.
PersonObj personWithMail(const QList<std::pair<QString, QString>> &mails)
{
    QStringList labels;
    QStringList values;
    for (const auto &[label, value] : mails) {
        labels.append(label);
        values.append(value);
    }
    PersonObj person;
    person.setLabelMail(labels.join(StoredFormats::searchSeparator));
    person.setValueMail(values.join(StoredFormats::searchSeparator));
    return person;
}

// A determSendType of 1 marks a send type the user chose, 0 one that was set automatically. Label
// and state are left unset here, as the choice has to work them out from the contact.
MailingAonObj aon(const QString &value, qint64 determSendType, qint64 sendType)
{
    MailingAonObj entry;
    entry.setValue(value);
    entry.setDetermSendType(determSendType);
    entry.setSendType(sendType);
    return entry;
}

// The container identifier is set on the person and on each group. With an empty list the person
// is in no group, and the container alone then decides which none item applies.
PersonObj memberOf(const QStringList &groupIds, const QString &container = QStringLiteral("c1"))
{
    PersonObj person;
    person.setContainerId(container);
    for (const QString &id : groupIds) {
        AssignedObj group;
        group.setContainerId(container);
        group.setGroupId(id);
        person.arrayGroups().append(group);
    }
    return person;
}

} // namespace

TEST(AddressChoiceTest, AutomaticChoiceTakesTheFirstAddressOfTheMostPreferredLabel)
{
    // Home stands first in the contact but work first in the preference, so the result shows that
    // the preference outranks the contact's order. Between the two work addresses the contact's
    // order decides, which gives w1.
    const PersonObj person = personWithMail({{home, QStringLiteral("h@x.org")},
                                             {work, QStringLiteral("w1@x.org")},
                                             {work, QStringLiteral("w2@x.org")}});
    const QString preference = MailingFormats::labelsString({work, home});
    // No earlier entries, mode 0 for the automatic choice, and 1 as the group's send type, which
    // the chosen entry takes over.
    const AddressChoice::Result result = AddressChoice::determineAddressOrNumber({}, 0, preference, 1, person);
    ASSERT_EQ(result.entries.size(), 1);
    EXPECT_EQ(result.entries.first().value(), QStringLiteral("w1@x.org"));
    EXPECT_EQ(result.entries.first().sendType(), 1);
    EXPECT_EQ(result.entries.first().state(), 1);
    EXPECT_TRUE(result.usable);

    // The one address has a label outside the preference, so it is not used as a substitute and
    // even anyFound stays false.
    const PersonObj workOnly = personWithMail({{work, QStringLiteral("w@x.org")}});
    const AddressChoice::Result none =
        AddressChoice::determineAddressOrNumber({}, 0, MailingFormats::labelsString({home}), 1, workOnly);
    EXPECT_TRUE(none.entries.isEmpty());
    EXPECT_FALSE(none.usable);
    EXPECT_FALSE(none.anyFound);
    // No preference chooses nothing automatically.
    EXPECT_TRUE(AddressChoice::determineAddressOrNumber({}, 0, QString(), 1, workOnly).entries.isEmpty());
}

TEST(AddressChoiceTest, SendTypesFollowTheGroupUnlessTheUserChoseThem)
{
    const PersonObj person = personWithMail({{work, QStringLiteral("w@x.org")}});
    const QString preference = MailingFormats::labelsString({work});
    struct Case
    {
        const char *what;
        QList<MailingAonObj> current;
        qint64 groupSendType;
        qint64 determined;
        qint64 sendType;
    };
    // The values a and b are not addresses of the contact, since only the send types of the
    // earlier entries matter here. In the first case automatic To and Cc entries both give way to
    // the group's 2, while in the second the user's 3 survives a group that says 2.
    const QList<Case> cases = {
        {"To and Cc before: the group decides", {aon("a", 0, 1), aon("b", 0, 2)}, 2, 0, 2},
        {"user chose Bcc: kept", {aon("a", 1, 3)}, 2, 1, 3},
        {"group Cc before, group says Bcc now", {aon("a", 0, 2)}, 3, 0, 3},
        {"no group and nothing before: To", {}, AddressChoice::noSendType, 0, 1},
        {"no group, Cc before: kept", {aon("a", 0, 2)}, AddressChoice::noSendType, 0, 2},
    };
    for (const Case &c : cases) {
        const AddressChoice::Result result =
            AddressChoice::determineAddressOrNumber(c.current, 0, preference, c.groupSendType, person);
        ASSERT_EQ(result.entries.size(), 1) << c.what;
        EXPECT_EQ(result.entries.first().determSendType(), c.determined) << c.what;
        EXPECT_EQ(result.entries.first().sendType(), c.sendType) << c.what;
    }
}

TEST(AddressChoiceTest, UserChosenAddressesAreCheckedAgainstTheContact)
{
    const PersonObj person = personWithMail({{home, QStringLiteral("kept@x.org")}});
    const QList<MailingAonObj> chosen = {aon("kept@x.org", 1, 2), aon("deleted@x.org", 1, 3)};
    // Mode 1 keeps the user's list and looks each value up in the contact. The address found gets
    // state 1 and its label; the deleted one stays in the list with state 0. One missing address
    // is enough to make the result unusable, while anyFound needs just one hit.
    const AddressChoice::Result result = AddressChoice::determineAddressOrNumber(chosen, 1, QString(), 1, person);
    EXPECT_EQ(result.determAoN, 1);
    ASSERT_EQ(result.entries.size(), 2);
    EXPECT_EQ(result.entries.at(0).state(), 1);
    EXPECT_EQ(result.entries.at(0).label(), home);
    EXPECT_EQ(result.entries.at(0).sendType(), 2);
    EXPECT_EQ(result.entries.at(1).state(), 0);
    EXPECT_EQ(result.entries.at(1).value(), QStringLiteral("deleted@x.org"));
    EXPECT_FALSE(result.usable);
    EXPECT_TRUE(result.anyFound);
    // Addresses differing in case are different addresses.
    EXPECT_FALSE(AddressChoice::determineAddressOrNumber({aon("Kept@x.org", 1, 1)}, 1, QString(), 1, person).usable);

    // Mode 2 stands for a contact without addresses by the user's choice: the same earlier list
    // now yields no entries, and the mode itself is kept.
    const AddressChoice::Result deselected = AddressChoice::determineAddressOrNumber(chosen, 2, QString(), 1, person);
    EXPECT_EQ(deselected.determAoN, 2);
    EXPECT_TRUE(deselected.entries.isEmpty());
}

TEST(AddressChoiceTest, MembershipComparesWholeGroupIdentifiers)
{
    // Each item pairs a group identifier with its send type. The item nonec1 is the word none
    // followed by container c1 and covers the contacts of that source that are in no group.
    const QString groups = MailingFormats::groupsString(
        {{QStringLiteral("vd12"), 2}, {QStringLiteral("g-cc"), 2}, {QStringLiteral("g-bcc"), 3},
         {QStringLiteral("g-cc2"), 2}, {QStringLiteral("nonec1"), 3}});
    struct Case
    {
        const char *what;
        PersonObj person;
        bool member;
        qint64 sendType;
    };
    // When the chosen groups of a person agree, their send type is used; 2 and 3 together fall
    // back to 1. A person who is not a member also reports 1, so the send type means something
    // only together with member.
    const QList<Case> cases = {
        {"vd1 is not vd12", memberOf({QStringLiteral("vd1")}), false, 1},
        {"vd12 itself", memberOf({QStringLiteral("vd12")}), true, 2},
        {"Cc and Bcc groups disagree: To", memberOf({QStringLiteral("g-cc"), QStringLiteral("g-bcc")}), true, 1},
        {"two Cc groups: Cc", memberOf({QStringLiteral("g-cc"), QStringLiteral("g-cc2")}), true, 2},
        {"no group, its source's none item", memberOf({}), true, 3},
        {"no group in another source", memberOf({}, QStringLiteral("c2")), false, 1},
        {"in groups, none of them chosen", memberOf({QStringLiteral("other")}), false, 1},
    };
    for (const Case &c : cases) {
        const AddressChoice::Membership membership = AddressChoice::personInMailingGroup(c.person, groups, true);
        EXPECT_EQ(membership.member, c.member) << c.what;
        EXPECT_EQ(membership.sendType, c.sendType) << c.what;
    }
    // Without looking at every group the first chosen one decides.
    EXPECT_EQ(AddressChoice::personInMailingGroup(cases.at(2).person, groups, false).sendType, 2);
}

TEST(MailingBoxTest, CounterSharesStayEqualToARecountWhateverTheOrderOfChanges)
{
    MailingObj recipient;
    recipient.setArrayAoN({aon("a@x.org", 0, 1)});
    struct Case
    {
        const char *what;
        qint64 statePerson;
        QList<qint64> entryStates;
        std::pair<qint64, qint64> share;
    };
    // The first number of a share counts recipients ready to send, the second those with a
    // problem. A recipient counts once at most: states 1 and 0 give {0, 1}, not {1, 1}. Person
    // state 0 takes the recipient out of both numbers, and 9 makes it a problem even if its
    // address was found.
    const QList<Case> cases = {
        {"selected, all found", 1, {1, 1}, {1, 0}},
        {"selected, one missing", 1, {1, 0}, {0, 1}},
        {"selected, no address", 1, {}, {0, 1}},
        {"switched off counts nowhere", 0, {1}, {0, 0}},
        {"switched off without address", 0, {}, {0, 0}},
        {"contact gone", 9, {1}, {0, 1}},
    };
    for (const Case &c : cases) {
        QList<MailingAonObj> entries;
        for (qint64 state : c.entryStates) {
            MailingAonObj entry = aon("a@x.org", 0, 1);
            entry.setState(state);
            entries.append(entry);
        }
        // The same recipient is refilled for each case, so both the entries and the person state
        // have to be set before the share is taken.
        recipient.setArrayAoN(entries);
        recipient.setStatePerson(c.statePerson);
        EXPECT_EQ(MailingBox::counterShare(recipient), c.share) << c.what;
    }
}

TEST(MailingBoxTest, NamesOfARecipientFallBackToNumberAddressAndInvalidName)
{
    StoreContact named;
    named.setGivenName(QStringLiteral("Ann"));
    named.setFamilyName(QStringLiteral("O'Neil"));
    named.setDepartmentName(QStringLiteral("R£§:D"));
    const MailingBox::Names names = MailingBox::namesForPerson(&named);
    EXPECT_TRUE(names.displayName.contains(QStringLiteral("O'Neil")));
    // The string has five places and therefore always four separators here. The separator inside
    // the department is reduced to a colon, so R£§:D becomes R:D; left as it was, it would add a
    // sixth place.
    EXPECT_EQ(names.names, QStringLiteral("Ann£§:O'Neil£§:£§:£§:R:D"));

    StoreContact mailOnly;
    mailOnly.setEmailAddresses({{QString(), QStringLiteral("only@x.org")}});
    EXPECT_EQ(MailingBox::namesForPerson(&mailOnly).displayName, QStringLiteral("only@x.org"));
    // The address serves for display only; the stored name places stay empty, exactly as for a
    // null contact.
    EXPECT_EQ(MailingBox::namesForPerson(&mailOnly).names, QStringLiteral("£§:£§:£§:£§:"));
    EXPECT_EQ(MailingBox::namesForPerson(nullptr).names, QStringLiteral("£§:£§:£§:£§:"));
    // The temporary contact lives until the end of the full expression, so the pointer is valid
    // throughout the call.
    EXPECT_EQ(MailingBox::namesForPerson(&*std::make_unique<StoreContact>()).displayName,
              QStringLiteral("<invalid name>"));
}

TEST(MailingHelpTextTest, NumbersItsSteps)
{
    const QList<std::pair<qint64, QStringList>> cases = {
        {0, {"1) ", "2) ", "3) ", "4) ", "5) ", "6) "}},
        // The mailing window's form names its rows and adds the review step.
        {1, {"1) ", "2) ", "   ", "3) ", "4) ", "5) "}},
    };
    for (const auto &[mode, prefixes] : cases) {
        const QStringList lines = MailingHelpText::helpTextCreateMailingList(mode, false).split(QLatin1Char('\n'));
        // The sizes must match before the loop, because it indexes both lists with one counter.
        // The second mode has six lines but five numbers, as its third line is an indented
        // continuation.
        ASSERT_EQ(lines.size(), prefixes.size()) << mode;
        for (qsizetype i = 0; i < lines.size(); ++i)
            EXPECT_TRUE(lines.at(i).startsWith(prefixes.at(i))) << mode << ": " << lines.at(i).toStdString();
    }
}
