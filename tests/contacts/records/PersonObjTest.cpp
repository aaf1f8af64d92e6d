/*
 * Tests the person record: its initial values, the names it shows and sorts by, copying, the
 * fingerprint that reveals edits, and the upkeep of its group list. The fingerprint is a hash over
 * what the record writes into an archive, so the encoding alone decides which fields count as an
 * edit. Two tests guard both sides of this, one for fields that must not matter and one for fields
 * that must. Several tests start from the same sample person and change a fresh one for each case.
 */
#include <gtest/gtest.h>

#include "foundation/Archive.h"
#include "contacts/ContentHash.h"
#include "contacts/PersonObj.h"

#include <functional>

namespace {

const QString cross = QStringLiteral(u"\u271D");
// The second character is a variation selector that asks for the plain text form of the sign
// instead of a coloured emoji; it belongs to the expected string.
const QString peace = QStringLiteral(u"\u262E\uFE0E");

// The display names and sort keys are set ready-made in both orders. The record chooses between
// them and does not assemble them from the name parts.
PersonObj annaMuster()
{
    PersonObj person;
    person.setDisplayFirstName("Anna Muster");
    person.setDisplayLastName("Muster Anna");
    person.setSortFirstName("Anna §+Muster §+ §+ §+ §+");
    person.setSortLastName("Muster §+Anna §+ §+ §+ §+");
    return person;
}

AssignedObj membership(const QString &groupId, const QString &groupName)
{
    AssignedObj group;
    group.setContainerId("default");
    group.setGroupId(groupId);
    group.setGroupName(groupName);
    return group;
}

TEST(PersonObjTest, newRecordsStartAsTheListExpects)
{
    const PersonObj person;
    // The indexes start at -1 because 0 would already point at the first entry of a list.
    EXPECT_EQ(person.nrType(), -1);
    EXPECT_EQ(person.containerInd(), -1);
    EXPECT_EQ(person.indPerson(), -1);
    EXPECT_TRUE(person.isPerson());
    EXPECT_TRUE(person.ssGrouping());
    EXPECT_FALSE(person.birthday().has_value());
    // No value at all, which differs from an empty string: an empty connect identifier already
    // marks a linked record.
    EXPECT_FALSE(person.connectId().has_value());
    EXPECT_EQ(person.mailing(), nullptr);

    const DateObj date;
    EXPECT_EQ(date.label(), "wm_none");
    EXPECT_EQ(date.sortString(), "5");
    EXPECT_EQ(date.posBirthday(), 1);
    EXPECT_TRUE(date.display());
    EXPECT_TRUE(date.reminder());
}

struct DisplayCase
{
    const char *what;
    NameDisplaySettings settings;
    bool isPerson;
    QString company;
    qint64 ageDead;
    QString expected;
};

TEST(PersonObjTest, displayNameWithOrderDeathMarkAndCompany)
{
    // The settings are, in order: the chosen name order, where 0 leaves it to the system, the
    // system's order, whether the company is shown, and whether the death mark is a cross or a
    // peace sign. So {0, 2} gives the family name first, while {1, 2} ignores the system's 2. An
    // age of 0 means no mark. Mark and company share one pair of brackets, as in "(✝85, Acme)",
    // and an organisation leaves the company out.
    const DisplayCase cases[] = {
        {"system order, family first", {0, 2}, true, "", 0, "Muster Anna"},
        {"system order, given first", {0, 1}, true, "", 0, "Anna Muster"},
        {"given name first", {1, 2}, true, "", 0, "Anna Muster"},
        {"family name first", {2, 1}, true, "", 0, "Muster Anna"},
        {"dead, cross", {1, 1, false, true}, true, "", 85, "Anna Muster (" + cross + "85)"},
        {"dead, peace sign", {1, 1, false, false}, true, "", 85, "Anna Muster (" + peace + "85)"},
        {"company hidden", {1, 1, false}, true, "Acme", 0, "Anna Muster"},
        {"company shown", {1, 1, true}, true, "Acme", 0, "Anna Muster (Acme)"},
        {"company shown, dead", {1, 1, true, true}, true, "Acme", 85, "Anna Muster (" + cross + "85, Acme)"},
        {"no company to show, dead", {1, 1, true, true}, true, "", 85, "Anna Muster (" + cross + "85)"},
        {"an organisation never repeats its company", {1, 1, true}, false, "Acme", 0, "Anna Muster"},
        {"an organisation keeps its death mark", {1, 1, true, true}, false, "Acme", 85, "Anna Muster (" + cross + "85)"},
    };
    for (const DisplayCase &c : cases) {
        PersonObj person = annaMuster();
        person.setIsPerson(c.isPerson);
        person.names().setCompany(c.company);
        person.setAgeDead(c.ageDead);
        EXPECT_EQ(person.displayName(c.settings), c.expected) << c.what;
    }
}

// The setting picks one of the two stored keys; nothing is computed here.
TEST(PersonObjTest, sortNameFollowsTheSortSetting)
{
    const PersonObj person = annaMuster();
    NameDisplaySettings settings;
    settings.sortByLastName = true;
    EXPECT_EQ(person.sortName(settings), person.sortLastName());
    settings.sortByLastName = false;
    EXPECT_EQ(person.sortName(settings), person.sortFirstName());
}

TEST(PersonObjTest, copyLeavesLabelsAndImageDataBehind)
{
    PersonObj person = annaMuster();
    person.setPersonId("p1");
    person.setLabelPhone("vd:mobile");
    person.setLabelMail("vd:home");
    person.setValuePhone("079 555 12 34");
    person.setNsImageData("jpeg");
    // Present though empty, so the copy has to keep the difference between an empty value and
    // none; otherwise a linked record would turn into an unlinked one.
    person.setConnectId(QString());
    person.names().setLastName("Muster");
    DateObj birthday;
    birthday.setDateString10("1970-05-17");
    person.setBirthday(birthday);
    DateObj anniversary;
    anniversary.setDateString10("8888-06-01");
    person.arrayDates().append(anniversary);
    person.arrayGroups() = {membership("g1", "Club")};
    person.arrayPhone().append(LVObj::lvObjWithLabel("vd:mobile", "mobile", "079 555 12 34"));

    PersonObj copied = person.copy();
    EXPECT_TRUE(copied.labelPhone().isEmpty());
    EXPECT_TRUE(copied.labelMail().isEmpty());
    EXPECT_TRUE(copied.nsImageData().isNull());

    EXPECT_EQ(copied.personId(), "p1");
    EXPECT_EQ(copied.valuePhone(), "079 555 12 34");
    EXPECT_EQ(copied.connectId(), std::optional<QString>(QString()));
    EXPECT_EQ(copied.names(), person.names());
    EXPECT_EQ(copied.birthday(), person.birthday());
    EXPECT_EQ(copied.arrayDates(), person.arrayDates());
    EXPECT_EQ(copied.arrayGroups(), person.arrayGroups());
    EXPECT_EQ(copied.arrayPhone(), person.arrayPhone());

    // The copy is independent of its source.
    copied.arrayDates()[0].setLabel("vd:anniversary");
    copied.names().setLastName("Beispiel");
    EXPECT_EQ(person.arrayDates().at(0).label(), "wm_none");
    EXPECT_EQ(person.names().lastName(), "Muster");
}

// Covers exactly the fields that encodeWithCoder writes; a field missing there can change without
// altering the result.
QString fingerprint(const PersonObj &person)
{
    Archive archive;
    person.encodeWithCoder(archive);
    return ContentHash::contentHashOfArchive(archive);
}

// The fields only the person card fills are kept apart from the list's
// (made on first write); a record copied by value still owns its own.
TEST(PersonObjTest, valueCopiesOwnTheirCardFields)
{
    // Being const, the record is read through its const accessors, which have to return empty
    // values while no card fields exist.
    const PersonObj listed;
    EXPECT_FALSE(listed.birthday());
    EXPECT_TRUE(listed.arrayPhone().isEmpty());
    EXPECT_TRUE(listed.state().isNull());
    EXPECT_TRUE(listed.nsImageData().isNull());

    // The source has no card fields yet, so the first write has to create them for the copy alone.
    PersonObj edited = listed;
    edited.arrayPhone().append(LVObj::lvObjWithLabel("vd:mobile", "mobile", "079 555 12 34"));
    edited.setState("Bern");
    EXPECT_TRUE(listed.arrayPhone().isEmpty());
    EXPECT_TRUE(listed.state().isNull());

    // Constructed first and assigned afterwards, so that the assignment operator is tested and not
    // the copy constructor. Both records then hold card fields, and the later changes to one must
    // not show in the other: "Bern" and the single phone number stay.
    PersonObj assigned;
    assigned = edited;
    edited.arrayPhone().clear();
    edited.setState("Basel");
    ASSERT_EQ(assigned.arrayPhone().size(), 1);
    EXPECT_EQ(assigned.state(), "Bern");
    EXPECT_EQ(fingerprint(assigned), fingerprint(PersonObj(assigned)));

    // The moved-from record is not read again; only the target has to hold the card fields.
    const PersonObj moved = std::move(assigned);
    EXPECT_EQ(moved.state(), "Bern");
    EXPECT_EQ(moved.arrayPhone().size(), 1);
}

// Each call returns a new record with equal content, so two untouched ones have equal fingerprints
// and any difference comes from the change under test.
PersonObj editablePerson()
{
    PersonObj person = annaMuster();
    person.setNrType(1);
    person.setPersonId("p1");
    person.setContainerId("default");
    person.setNotes("Note");
    person.names().setFirstName("Anna");
    person.names().setLastName("Muster");
    DateObj birthday;
    birthday.setDateString10("1970-05-17");
    person.setBirthday(birthday);
    person.arrayPhone().append(LVObj::lvObjWithLabel("vd:mobile", "mobile", "079 555 12 34"));
    person.arrayEmail().append(LVObj::lvObjWithLabel("vd:home", "home", "anna@example.com"));
    return person;
}

// Everything set here is derived, kept for the list or not editable on the card, so it must not
// make the record look changed. A text such as "in 3 days" goes out of date by itself, and
// counting it would report an edit nobody made.
TEST(PersonObjTest, fingerprintIgnoresWhatTheUserCannotEdit)
{
    const PersonObj person = editablePerson();
    PersonObj other = editablePerson();
    other.setDisplayFirstName("Someone Else");
    other.setSortFirstName("x");
    other.setSortLastName("y");
    other.setPhoto(QImage(4, 4, QImage::Format_RGB32));
    other.setNsImageData("jpeg");
    other.arrayGroups() = {membership("g1", "Club")};
    other.setLabelPhone("vd:work");
    other.setIndPerson(12);
    other.arrayPhone()[0].setLabel("vd:work"); // the shown label stays
    other.birthday()->setTextDateLong("in 3 days");
    other.birthday()->setDifference(3);
    EXPECT_EQ(fingerprint(other), fingerprint(person));
    // The hash is a text of 40 characters, whatever the size of the record.
    EXPECT_EQ(fingerprint(person).size(), 40);
}

TEST(PersonObjTest, fingerprintChangesWithEveryEditableField)
{
    // Each edit is applied alone to a fresh person. Some rows test more than a value: moving the
    // phone entry to the URLs keeps its content, so the encoding has to tell the lists apart. For
    // a phone the shown label counts, whereas the internal label does not, as the test above
    // shows; for a birthday the label itself counts. A new editable field needs a row here as well
    // as a place in the encoding.
    const std::pair<const char *, std::function<void(PersonObj &)>> edits[] = {
        {"nrType", [](PersonObj &p) { p.setNrType(-1); }},
        {"personId", [](PersonObj &p) { p.setPersonId("p2"); }},
        {"no birthday", [](PersonObj &p) { p.setBirthday(std::nullopt); }},
        {"birthday date", [](PersonObj &p) { p.birthday()->setDateString10("1970-05-18"); }},
        {"birthday label", [](PersonObj &p) { p.birthday()->setLabel("vd:anniversary"); }},
        {"birthday reminder", [](PersonObj &p) { p.birthday()->setReminder(false); }},
        {"another date", [](PersonObj &p) { p.arrayDates().append(DateObj()); }},
        {"container", [](PersonObj &p) { p.setContainerId("work"); }},
        {"given name", [](PersonObj &p) { p.names().setFirstName("Anne"); }},
        {"job title", [](PersonObj &p) { p.names().setJobTitle("CEO"); }},
        {"notes", [](PersonObj &p) { p.setNotes(""); }},
        {"state", [](PersonObj &p) { p.setState("x"); }},
        {"isPerson", [](PersonObj &p) { p.setIsPerson(false); }},
        {"ageDead", [](PersonObj &p) { p.setAgeDead(85); }},
        {"profilePhoto", [](PersonObj &p) { p.setProfilePhoto(1); }},
        {"connectId", [](PersonObj &p) { p.setConnectId(QString("-1")); }},
        {"phone value", [](PersonObj &p) { p.arrayPhone()[0].setValue("079 555 12 35"); }},
        {"phone shown label", [](PersonObj &p) { p.arrayPhone()[0].setTextLabel("work"); }},
        {"phone moved to the URLs", [](PersonObj &p) { p.arrayUrl().append(p.arrayPhone().takeFirst()); }},
        {"instant message", [](PersonObj &p) { p.arrayIM().append(LVObj::lvObjWithLabel("", "", "anna")); }},
        {"social profile", [](PersonObj &p) { p.arraySocial().append(LVObj::lvObjWithLabel("", "", "anna")); }},
        {"address", [](PersonObj &p) { p.arrayAddress().append(LVObj::lvObjWithLabel("", "", "Zürich")); }},
        {"another mail", [](PersonObj &p) { p.arrayEmail().append(LVObj::lvObjWithLabel("", "", "a@b.ch")); }},
    };
    const QString original = fingerprint(editablePerson());
    for (const auto &[what, edit] : edits) {
        PersonObj person = editablePerson();
        edit(person);
        EXPECT_NE(fingerprint(person), original) << what;
    }
}

TEST(PersonObjTest, groupsSortedDeduplicatedAndNamed)
{
    PersonObj person;
    person.arrayGroups() = {membership("w", "Work"), membership("c", "Club"), membership("f", "Family")};
    person.sortGroupsByName();
    QStringList names;
    for (const AssignedObj &group : person.arrayGroups())
        names.append(group.groupName());
    EXPECT_EQ(names, QStringList({"Club", "Family", "Work"}));

    // Only neighbours with the same identifier are merged: A, A, B becomes A, B, but A, B, A stays
    // as it is. Equal groups therefore have to stand next to each other before the call, for
    // example after sorting.
    const struct
    {
        QStringList ids;
        QStringList kept;
    } duplicates[] = {
        {{"A", "A", "B"}, {"A", "B"}},
        {{"A", "B", "A"}, {"A", "B", "A"}},
        {{"A", "A", "A"}, {"A"}},
        {{"A"}, {"A"}},
        {{}, {}},
    };
    for (const auto &c : duplicates) {
        person.arrayGroups().clear();
        for (const QString &id : c.ids)
            person.arrayGroups().append(membership(id, id));
        person.removeDuplicateGroups();
        QStringList kept;
        for (const AssignedObj &group : person.arrayGroups())
            kept.append(group.groupId());
        EXPECT_EQ(kept, c.kept) << c.ids.join(',').toStdString();
    }

    // A group without a name is skipped together with its separator, so the result is "Club, Work"
    // and not "Club, , Work".
    person.arrayGroups() = {membership("c", "Club"), membership("x", ""), membership("w", "Work")};
    EXPECT_EQ(person.namesOfGroups(), "Club, Work");
    person.arrayGroups().clear();
    EXPECT_EQ(person.namesOfGroups(), "");
}

} // namespace
