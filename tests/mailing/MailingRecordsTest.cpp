/*
 * Checks the mailing code that works on values in memory: the category a recipient falls into, the
 * text forms in which splits, addresses, pool numbers and labels are stored, and the display text
 * of chosen groups. The tests are plain ones without a fixture, so no database or window takes
 * part. Small builders make the contacts, addresses and address books, and each test compares a
 * result with a literal. The stored forms are spelled out in full, so a changed separator or field
 * order shows up here.
 */
#include "QtPrinters.h"

#include "contacts/PersonObj.h"
#include "core/Translations.h"
#include "mailing/MailingCat.h"
#include "mailing/MailingChoices.h"
#include "mailing/MailingFormats.h"
#include "mailing/MailingObj.h"

#include <gtest/gtest.h>

namespace {

// An address with state 1 counts as found, one with state 0 as missing. Send type 1 is To, 2 is Cc
// and 3 is Bcc.
MailingAonObj entry(const QString &address, qint64 state, qint64 sendType = 1)
{
    MailingAonObj aon;
    aon.setLabel(QStringLiteral("vd:work"));
    aon.setValue(address);
    aon.setSendType(sendType);
    aon.setState(state);
    return aon;
}

// Three plain numbers follow each other here, so a swapped pair compiles unnoticed. A PersonObj
// made without this helper has no mailing record at all, which is a case of its own below.
PersonObj personWith(qint64 statePerson, qint64 determPerson, qint64 determAoN, QList<MailingAonObj> entries)
{
    auto mailing = std::make_shared<MailingObj>();
    mailing->setStatePerson(statePerson);
    mailing->setDetermPerson(determPerson);
    mailing->setDetermAoN(determAoN);
    mailing->setArrayAoN(entries);
    PersonObj person;
    person.setMailing(mailing);
    return person;
}

} // namespace

TEST(MailingCatTest, ClassifiesEveryStateOfARecipient)
{
    const MailingAonObj ok = entry(QStringLiteral("a@x.org"), 1);
    const MailingAonObj missing = entry(QStringLiteral("b@x.org"), 0);
    struct Case
    {
        const char *what;
        PersonObj person;
        const char *key;
    };
    // The person's state decides first: 9 gives nf-person whatever else is set, and 0 or an
    // unknown value gives notsel. For state 1 an empty list or one missing address gives nf,
    // otherwise ok. The ending is manual for a selected person when either choice field is not 0,
    // so (1, 0, 2) with a found address is ok-manual. With state 0 the address choice no longer
    // counts: (0, 0, 1) ends in auto.
    const QList<Case> cases = {
        {"no recipient record", PersonObj(), "notsel-auto"},
        {"selected, added by user, no address", personWith(1, 1, 0, {}), "nf-manual"},
        {"selected, through a group, no address", personWith(1, 0, 0, {}), "nf-auto"},
        {"automatic, second address missing", personWith(1, 0, 0, {ok, missing}), "nf-auto"},
        {"user-chosen addresses, one missing", personWith(1, 0, 1, {missing}), "nf-manual"},
        {"automatic, all found", personWith(1, 0, 0, {ok}), "ok-auto"},
        {"none chosen by the user", personWith(1, 0, 2, {ok}), "ok-manual"},
        {"added by the user, all found", personWith(1, 1, 0, {ok, ok}), "ok-manual"},
        {"switched off, address chosen, through a group", personWith(0, 0, 1, {ok}), "notsel-auto"},
        {"switched off, added by the user", personWith(0, 1, 0, {}), "notsel-manual"},
        {"contact gone", personWith(9, 1, 1, {ok}), "nf-person"},
        {"unknown state", personWith(4, 1, 1, {ok}), "notsel-auto"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MailingCat::mailingCategory(&c.person), QString::fromLatin1(c.key)) << c.what;
    // A null person is answered like a contact that is gone, so callers may pass a failed lookup.
    EXPECT_EQ(MailingCat::mailingCategory(nullptr), QStringLiteral("nf-person"));
}

TEST(MailingFormatsTest, SplitTextsReadOnlyWhenWellFormed)
{
    struct Case
    {
        const char *text;
        bool on;
        qint64 maximum;
    };
    // The text is the switch, a slash and the maximum. With one part or three, nothing of it is
    // used: "25" gives off and 10, not 25.
    const QList<Case> cases = {{"1/25", true, 25}, {"0/7", false, 7}, {"", false, 10},
                               {"25", false, 10},  {"1/2/3", false, 10}};
    for (const Case &c : cases) {
        const MailingFormats::Split split = MailingFormats::splitFromString(QString::fromLatin1(c.text));
        EXPECT_EQ(split.on, c.on) << c.text;
        EXPECT_EQ(split.maxNumber, c.maximum) << c.text;
    }
    EXPECT_EQ(MailingFormats::splitString(true, 25), QStringLiteral("1/25"));
}

TEST(MailingFormatsTest, AddressEntriesRoundTripAndMalformedEntriesAreSkipped)
{
    // Five fields in fixed order: label, address, the choice of send type, send type, state. The
    // second entry ends after its address and is dropped without harming the first.
    const QList<MailingAonObj> entries = MailingFormats::aonFromString(
        QStringLiteral("vd:work£§:a@x.org£§:0£§:2£§:1£§+broken£§:b@x.org"));
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries.first().label(), QStringLiteral("vd:work"));
    EXPECT_EQ(entries.first().value(), QStringLiteral("a@x.org"));
    EXPECT_EQ(entries.first().determSendType(), 0);
    EXPECT_EQ(entries.first().sendType(), 2);
    EXPECT_EQ(entries.first().state(), 1);

    EXPECT_EQ(MailingFormats::aonString({}), QString());
    // A separator inside a value cannot split the stored entry.
    MailingAonObj odd = entry(QStringLiteral("we£§+ird@x.org"), 0, 3);
    odd.setLabel(QStringLiteral("Priv£§:ate"));
    // The pair £§ is lost from the values on the way, while the character after it stays:
    // "Priv£§:ate" comes back as "Priv:ate". Two equal entries are written so that the separator
    // between entries is tested too, and both come back.
    const QList<MailingAonObj> back = MailingFormats::aonFromString(MailingFormats::aonString({odd, odd}));
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(back.at(1).value(), QStringLiteral("we+ird@x.org"));
    EXPECT_EQ(back.at(1).label(), QStringLiteral("Priv:ate"));
    EXPECT_EQ(back.at(1).sendType(), 3);
}

TEST(MailingFormatsTest, PoolNumbersAndLabelsKeepTheirOrder)
{
    EXPECT_EQ(MailingFormats::numbersString({3, 5}), QStringLiteral(">3</>5<"));
    // The pieces "<>" and ">x<" hold no number and are left out; 3 and 5 keep their places.
    EXPECT_EQ(MailingFormats::numbersFromString(QStringLiteral(">3</>5</<>/>x<")), QList<qint64>({3, 5}));
    EXPECT_EQ(MailingFormats::labelsFromString(QStringLiteral(">>vd:work<<£§->>Privat<<£§-<<£§->>vd:home<<")),
              QStringList({QStringLiteral("vd:work"), QStringLiteral("Privat"), QStringLiteral("vd:home")}));
}

namespace {

ContainerObj bookWithGroups(const QString &id, const QString &name, const QList<std::pair<QString, QString>> &groups)
{
    ContainerObj book;
    book.setContainerId(id);
    book.setName(name);
    for (const auto &[groupId, groupName] : groups) {
        GroupObj group;
        group.setGroupId(groupId);
        group.setGroupName(groupName);
        book.arrayGroups().append(group);
    }
    return book;
}

TEST(MailingChoicesTest, GroupsOfOneNameShowTheirBookAndSendType)
{
    Translations::install(QStringLiteral("en"));
    const QList<ContainerObj> books{bookWithGroups(QStringLiteral("a"), QStringLiteral("Work"), {{"a0", "Group 0"}, {"a1", "Group 1"}}),
                                    bookWithGroups(QStringLiteral("b"), QStringLiteral("Home"), {{"b0", "Group 0"}})};
    // An empty optional tells groupsText that the group is gone. "own" has a name but belongs to
    // neither book, so its line shows no book in brackets.
    const auto name = [&](const QString &id) -> std::optional<QString> {
        for (const ContainerObj &book : books) {
            if (const GroupObj *group = book.groupWithId(id))
                return group->groupName();
        }
        if (id == QLatin1String("own"))
            return QStringLiteral("Friends");
        return std::nullopt;
    };
    // "nonea" stands for book "a" as a whole: it shows as "Work" and stays in the cleaned text
    // although the lookup finds no group of that id. "gone" fails the lookup and drops out of both
    // results.
    const MailingChoices::GroupsText text = MailingChoices::groupsText(
        QStringLiteral("a0£§:1£§-b0£§:2£§-a1£§:3£§-gone£§:1£§-own£§:1£§-nonea£§:2"), books, name);
    EXPECT_EQ(text.names, (QStringList{QStringLiteral("Group 0 (Work) \u2013 To"), QStringLiteral("Group 0 (Home) \u2013 Cc"),
                                       QStringLiteral("Group 1 (Work) \u2013 Bcc"), QStringLiteral("Friends \u2013 To"),
                                       QStringLiteral("Work \u2013 Cc")}));
    // A group that no longer exists leaves the stored choice.
    EXPECT_EQ(text.cleanedGroups, QStringLiteral("a0£§:1£§-b0£§:2£§-a1£§:3£§-own£§:1£§-nonea£§:2"));
}

} // namespace
