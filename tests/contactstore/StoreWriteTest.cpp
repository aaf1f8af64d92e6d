/*
 * Runs save requests against a private copy of a fixture tree and judges them both by what the
 * store returns and by the bytes in the card files. The usual path is to fetch or build a contact,
 * put the changes into a SaveRequest, execute it, and then fetch again or compare files. Several
 * tests compare raw content, because a save must leave alone every line the caller did not change.
 * Others check that a refused request leaves the whole tree as it was. The last test drives
 * FileTransaction directly on plain files, without a store.
 */
#include "contactstore/ContactFormatter.h"
#include "contactstore/ContactStore.h"
#include "contactstore/FileTransaction.h"
#include "StoreFixture.h"
#include "TestEnvironment.h"
#include "contactstore/StoreLabels.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

const ContactKeys allKeys = allContactKeysMask();

// Every file of a tree with its content, to show that nothing changed.
QMap<QString, QByteArray> snapshot(const QString &root)
{
    // Keys are paths relative to the root, such as "/work/linked-b.vcf". QMap sorts them, so two
    // snapshots compare equal whatever order the directory iterator delivers. Hidden files are
    // included so that a leftover dot file counts as a change; empty folders do not show up.
    QMap<QString, QByteArray> out;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        out.insert(path.mid(root.size()), storefixture::readFile(path));
    }
    return out;
}

// Uses EXPECT and not ASSERT because gtest's ASSERT macros only work in functions that return
// void. A missing contact therefore marks the test as failed and hands back an empty StoreContact,
// and the caller runs on with that.
StoreContact fetch(ContactStore &store, const QString &id)
{
    const auto c = store.unifiedContactWithIdentifier(id, allKeys);
    EXPECT_TRUE(c) << id.toStdString();
    return c.value_or(StoreContact());
}

void setWritable(const QString &folder, bool writable)
{
    // Read and execute stay on so that the folder can still be listed and entered. Without the
    // write bit no entry can be created, renamed or removed in it. These bits do not bind the root
    // user, so the read-only test needs an ordinary account.
    QFileDevice::Permissions p = QFileDevice::ReadOwner | QFileDevice::ExeOwner;
    if (writable)
        p |= QFileDevice::WriteOwner;
    QFile::setPermissions(folder, p);
}

// The values another vCard reader (python3-vobject) finds for a property
// of a card file, one a line.
QStringList readBackWithVobject(const QString &path, const QString &property)
{
    QProcess python;
    // With -c, sys.argv[0] is "-c" itself, so the path arrives as argv[1] and the property as
    // argv[2]. vobject keeps its contents under lower-case names, hence toLower(). A property the
    // card lacks prints nothing and gives an empty list.
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, vobject\n"
                                 "card = vobject.readOne(open(sys.argv[1], encoding='utf-8').read())\n"
                                 "for line in card.contents.get(sys.argv[2], []):\n"
                                 "    print(line.value)\n"),
                  path, property.toLower()});
    EXPECT_TRUE(python.waitForFinished(60000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    // print ends each value with a newline, so a plain split would leave an empty string at the
    // end; SkipEmptyParts drops it. An empty property value is dropped in the same way.
    return QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

TEST(SaveRequest, AddsAContactThatReadsBackWithAllItsValues)
{
    const QString root = storefixture::copyTree(QStringLiteral("add"));
    ContactStore store(root);
    StoreContact c;
    c.setGivenName(QStringLiteral("Nora"));
    c.setFamilyName(QStringLiteral("Neu"));
    c.setPhoneNumbers({{StoreLabels::Mobile, QStringLiteral("+41 79 111 22 33")}});
    // Year 0 stands for a date without a year, here 1 August. It has to survive the trip through
    // the file as 0 and not turn into some default year.
    c.setBirthday(DateComponents(0, 8, 1));
    SaveRequest request;
    request.addContact(c, QStringLiteral("work"));
    // The identifier has to be there before the request is executed. All later checks depend on
    // it: the fetch, the container lookup and the file name, which is the identifier plus ".vcf".
    EXPECT_FALSE(c.identifier().isEmpty());
    StoreError error;
    ASSERT_TRUE(store.executeSaveRequest(request, &error)) << error.message.toStdString();

    const StoreContact back = fetch(store, c.identifier());
    EXPECT_EQ(ContactFormatter::stringFromContact(back, ContactFormatter::NameOrder::GivenNameFirst), QStringLiteral("Nora Neu"));
    EXPECT_EQ(back.phoneNumbers(), c.phoneNumbers());
    EXPECT_EQ(back.birthday(), DateComponents(0, 8, 1));
    // value(0) gives a default-constructed container when the list is empty, so a contact in no
    // container fails the comparison instead of reading past the end.
    EXPECT_EQ(store.containersMatchingPredicate(ContainerPredicate::ofContact(c.identifier())).value(0).identifier(),
              QStringLiteral("work"));
    EXPECT_TRUE(QFile::exists(root + QStringLiteral("/work/") + c.identifier() + QStringLiteral(".vcf")));
    // A new store reads the same from disk.
    ContactStore fresh(root);
    EXPECT_EQ(fetch(fresh, c.identifier()).familyName(), QStringLiteral("Neu"));
}

TEST(SaveRequest, UpdateWritesOnlyWhatTheCallerChanged)
{
    const QString root = storefixture::copyTree(QStringLiteral("update"));
    ContactStore store(root);
    const QString path = root + QStringLiteral("/default/anna-weber.vcf");
    const QByteArray before = storefixture::readFile(path);

    StoreContact anna = fetch(store, QStringLiteral("ANNA-0001"));
    anna.setNote(QStringLiteral("New note"));
    SaveRequest request;
    request.updateContact(anna);
    ASSERT_TRUE(store.executeSaveRequest(request));

    const QByteArray after = storefixture::readFile(path);
    // A small line diff: "removed" starts with all old lines, and each new line strikes out one
    // equal entry. What has no partner goes to "added", and what is left in "removed" has vanished
    // from the file. removeOne takes a single occurrence, so repeated lines are counted properly,
    // but a mere change of order goes unnoticed. Splitting at the newline leaves the CR on each
    // line, which is why the expected text ends in \r.
    QList<QByteArray> removed = before.split('\n');
    QList<QByteArray> added;
    for (const QByteArray &line : after.split('\n')) {
        if (!removed.removeOne(line))
            added.append(line);
    }
    EXPECT_EQ(added, QList<QByteArray>{"NOTE:New note\r"});
    EXPECT_EQ(removed.size(), 2); // the two physical lines of the folded old note
    EXPECT_EQ(fetch(store, QStringLiteral("ANNA-0001")).note(), QStringLiteral("New note"));
}

TEST(SaveRequest, WritesTheUidIntoACardThatHadNone)
{
    const QString root = storefixture::copyTree(QStringLiteral("uid"));
    ContactStore store(root);
    // This card has no UID, so it is addressed by its file name without the extension:
    // old-phone.vcf becomes "old-phone". Saving writes that same value as the UID, so the
    // identifier callers already hold stays valid.
    StoreContact old = fetch(store, QStringLiteral("old-phone"));
    old.setJobTitle(QStringLiteral("Mechanic"));
    SaveRequest request;
    request.updateContact(old);
    ASSERT_TRUE(store.executeSaveRequest(request));
    const QByteArray written = storefixture::readFile(root + QStringLiteral("/default/old-phone.vcf"));
    EXPECT_TRUE(written.contains("VERSION:2.1\r\nUID:old-phone\r\n"));
    EXPECT_TRUE(written.contains("TITLE:Mechanic\r\n"));
    // The name was not changed, so its line must keep its Latin-1 quoted-printable form.
    // Re-encoding it as UTF-8 would still read correctly but would touch a line nobody edited.
    EXPECT_TRUE(written.contains("N;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:M=FCller;J=FCrgen;;;\r\n"));
    EXPECT_EQ(fetch(store, QStringLiteral("old-phone")).givenName(), QStringLiteral("J\u00fcrgen"));
}

TEST(SaveRequest, DeletesAUnifiedContactWithAllItsCards)
{
    const QString root = storefixture::copyTree(QStringLiteral("delete"));
    ContactStore store(root);
    SaveRequest request;
    // LINKED-1 is one contact made of two cards in two containers. Deleting the unified contact
    // has to remove both files, or the remaining card would bring the contact back.
    request.deleteContact(fetch(store, QStringLiteral("LINKED-1")));
    ASSERT_TRUE(store.executeSaveRequest(request));
    EXPECT_FALSE(QFile::exists(root + QStringLiteral("/default/linked-a.vcf")));
    EXPECT_FALSE(QFile::exists(root + QStringLiteral("/work/linked-b.vcf")));
    EXPECT_FALSE(store.unifiedContactWithIdentifier(QStringLiteral("LINKED-1"), allKeys));
}

// A deleted card leaves the groups of its container, line by line; a
// linked contact's card that stays keeps its membership there.
TEST(SaveRequest, DeletedContactLeavesTheGroupsOfItsContainer)
{
    const QString root = storefixture::copyTree(QStringLiteral("delete-members"));
    ContactStore store(root);
    const QString friendsPath = root + QStringLiteral("/default/friends-group.vcf");
    const QString teamPath = root + QStringLiteral("/work/team-group.vcf");
    const QByteArray friendsBefore = storefixture::readFile(friendsPath);
    const QByteArray teamBefore = storefixture::readFile(teamPath);

    // The linked contact's card in "work" only: Team loses it, Friends (in
    // "default", where its other card stays) keeps it.
    const QList<StoreContact> workCard = store.contactsWithFetchRequest(
        {ContactPredicate::withIdentifiers({QStringLiteral("LINKED-1@work/linked-b.vcf")}), ContactKeys(), false});
    // The form UID@path picks a single card out of a linked contact, here the one in "work". The
    // keys are empty, so the deletion has to manage without any loaded values. The size is
    // asserted because first() on an empty list is not allowed.
    ASSERT_EQ(workCard.size(), 1);
    SaveRequest one;
    one.deleteContact(workCard.first());
    ASSERT_TRUE(store.executeSaveRequest(one));
    // The expected content is the old file minus exactly one member line with its CRLF, so any
    // other rewriting of the group card fails. replace() works in place, hence the copy of the
    // saved bytes.
    EXPECT_EQ(storefixture::readFile(teamPath), QByteArray(teamBefore).replace("MEMBER:urn:uuid:LINKED-1\r\n", ""));
    EXPECT_EQ(storefixture::readFile(friendsPath), friendsBefore);

    SaveRequest both;
    // By now LINKED-1 has only its card in "default" left. Both deletions change the same group
    // file within one request, so the second removal must build on the first and not start again
    // from the file on disk.
    both.deleteContact(fetch(store, QStringLiteral("ANNA-0001")));
    both.deleteContact(fetch(store, QStringLiteral("LINKED-1")));
    ASSERT_TRUE(store.executeSaveRequest(both));
    EXPECT_EQ(storefixture::readFile(friendsPath), QByteArray(friendsBefore)
                                                       .replace("X-ADDRESSBOOKSERVER-MEMBER:urn:uuid:ANNA-0001\r\n", "")
                                                       .replace("X-ADDRESSBOOKSERVER-MEMBER:urn:uuid:LINKED-1\r\n", ""));

    // A card that comes back with the UID is no member again.
    storefixture::writeFile(root + QStringLiteral("/default/anna.vcf"),
                            "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Anna\r\nUID:ANNA-0001\r\nEND:VCARD\r\n");
    // The card was written behind the store's back, so the store has to read the folder again. The
    // new file is named anna.vcf and not anna-weber.vcf; only its UID could tie it to the group,
    // and no member line carries that UID any more.
    store.rescan();
    EXPECT_TRUE(store.unifiedContactsMatchingPredicate(ContactPredicate::inGroup(QStringLiteral("GROUP-FRIENDS")),
                                                        allKeys)
                    .isEmpty());
}

// vCard 4.0 allows dates in the basic form only (--MMDD without a year);
// older cards keep the form they already use. Another reader reads them,
// and so does the store.
TEST(SaveRequest, WritesDatesInTheFormTheCardsVersionAllows)
{
    const QString root = storefixture::copyTree(QStringLiteral("dates"));
    ContactStore store(root);
    struct Case
    {
        const char *file;
        const char *identifier;
        DateComponents birthday;
        LabeledValue<DateComponents> date;
        const char *birthdayLine;
        const char *dateProperty;
        const char *dateValue;
    };
    // One card for each way of writing. In minimal4.vcf 12 June without a year becomes "--0612"
    // and the other date goes into ANNIVERSARY. Anna's card uses dashes, so 12 March becomes
    // "--03-12" and the date goes into X-ABDATE. The 2.1 card also uses X-ABDATE but keeps the
    // form without dashes, giving "--0213" and "--0930".
    const QList<Case> cases = {
        {"work/minimal4.vcf", "urn:uuid:4fbe8971-0bc3-424c-9c26-36c3e1eff6b1", DateComponents(0, 6, 12),
         {StoreLabels::Anniversary, DateComponents(2011, 7, 13)}, "BDAY:--0612", "ANNIVERSARY", "20110713"},
        {"default/anna-weber.vcf", "ANNA-0001", DateComponents(0, 3, 12),
         {StoreLabels::Anniversary, DateComponents(2005, 6, 19)}, "BDAY:--03-12", "X-ABDATE", "2005-06-19"},
        {"default/old-phone.vcf", "old-phone", DateComponents(0, 2, 13), {StoreLabels::Other, DateComponents(0, 9, 30)},
         "BDAY:--0213", "X-ABDATE", "--0930"},
    };
    for (const Case &c : cases) {
        StoreContact contact = fetch(store, QString::fromLatin1(c.identifier));
        contact.setBirthday(c.birthday);
        contact.setDates({c.date});
        SaveRequest request;
        request.updateContact(contact);
        ASSERT_TRUE(store.executeSaveRequest(request)) << c.file;
        const QString path = root + QLatin1Char('/') + QLatin1String(c.file);
        const QString written = QString::fromUtf8(storefixture::readFile(path));
        EXPECT_TRUE(written.contains(QLatin1String(c.birthdayLine) + QLatin1String("\r\n"))) << written.toStdString();
        // Only the value and the line end are matched, so a group prefix or parameters in front of
        // the value do not matter.
        EXPECT_TRUE(written.contains(QLatin1String(c.dateValue) + QLatin1String("\r\n"))) << written.toStdString();
        const StoreContact back = fetch(store, QString::fromLatin1(c.identifier));
        EXPECT_EQ(back.birthday(), c.birthday) << c.file;
        EXPECT_EQ(back.dates(), QList<LabeledValue<DateComponents>>{c.date}) << c.file;
        if (QByteArray(c.file).contains("old-phone"))
            continue; // 2.1 is beyond that reader
        // mid(5) cuts off "BDAY:" and leaves the bare value, such as "--0612". Comparing with a
        // list of one entry also shows that the birthday was replaced and not added a second time.
        EXPECT_EQ(readBackWithVobject(path, QStringLiteral("BDAY")),
                  QStringList{QString::fromLatin1(c.birthdayLine).mid(5)}) << c.file;
        EXPECT_TRUE(readBackWithVobject(path, QString::fromLatin1(c.dateProperty)).contains(QLatin1String(c.dateValue)))
            << c.file;
    }
}

TEST(SaveRequest, ManagesGroupsAndMembers)
{
    const QString root = storefixture::copyTree(QStringLiteral("groups-write"));
    ContactStore store(root);
    // Starts without an identifier. The membership added in the same request and the later lookups
    // by climbers.identifier() rely on the request giving it one, so addGroup has to come before
    // addMember.
    StoreGroup climbers(QString(), QStringLiteral("Climbers"));
    const StoreContact karl = fetch(store, QStringLiteral("KARL-0003"));
    SaveRequest create;
    create.addGroup(climbers, QStringLiteral("default"));
    create.addMember(karl, climbers); // the new group, in the same request
    StoreError error;
    ASSERT_TRUE(store.executeSaveRequest(create, &error)) << error.message.toStdString();
    EXPECT_EQ(store.unifiedContactsMatchingPredicate(ContactPredicate::inGroup(climbers.identifier()), allKeys)
                  .value(0).identifier(),
              QStringLiteral("KARL-0003"));

    climbers.setName(QStringLiteral("Climbing club"));
    SaveRequest rename;
    // The new name and the lost member both concern the same group and travel in one request.
    // Neither change may overwrite the other, so both are checked afterwards.
    rename.updateGroup(climbers);
    rename.removeMember(karl, climbers);
    ASSERT_TRUE(store.executeSaveRequest(rename));
    const auto renamed = store.groupsMatchingPredicate(GroupPredicate::withIdentifiers({climbers.identifier()}));
    EXPECT_EQ(renamed.value(0).name(), QStringLiteral("Climbing club"));
    EXPECT_TRUE(store.unifiedContactsMatchingPredicate(ContactPredicate::inGroup(climbers.identifier()), allKeys).isEmpty());

    SaveRequest remove;
    remove.deleteGroup(climbers);
    ASSERT_TRUE(store.executeSaveRequest(remove));
    EXPECT_TRUE(store.groupsMatchingPredicate(GroupPredicate::withIdentifiers({climbers.identifier()})).isEmpty());
}

TEST(SaveRequest, FailsWithoutChangingAnything)
{
    const QString root = storefixture::copyTree(QStringLiteral("failures"));
    ContactStore store(root);
    const StoreContact anna = fetch(store, QStringLiteral("ANNA-0001"));
    const StoreContact eve = fetch(store, QStringLiteral("EVE-0005"));
    const QMap<QString, QByteArray> before = snapshot(root);

    struct Case
    {
        const char *what;
        std::function<void(SaveRequest &)> build;
        StoreError::Code code;
    };
    // The lambdas run later, in the loop, and capture the locals by reference. anna and eve are
    // const and shared by several cases, so a case that needs a changed contact makes its own copy
    // first.
    const QList<Case> cases = {
        {"group missing",
         [&](SaveRequest &r) { r.addMember(anna, StoreGroup(QStringLiteral("NO-SUCH-GROUP"), QString())); },
         StoreError::Code::GroupMissing},
        {"contact missing",
         [&](SaveRequest &r) {
             StoreContact ghost = anna;
             ghost.setIdentity(QStringLiteral("NO-SUCH-CONTACT"), true);
             r.updateContact(ghost);
         },
         StoreError::Code::ContactMissing},
        {"container missing",
         [&](SaveRequest &r) {
             StoreContact c;
             // Container identifiers double as folder names below the root, as "work" does. This
             // one would lead out of the tree and has to be refused as an unknown container.
             r.addContact(c, QStringLiteral("../outside"));
         },
         StoreError::Code::ContainerMissing},
        {"exchange takes no groups",
         [&](SaveRequest &r) {
             StoreGroup g(QString(), QStringLiteral("Probe"));
             r.addGroup(g, QStringLiteral("exchange"));
         },
         StoreError::Code::GroupsNotSupported},
        {"member from another container",
         [&](SaveRequest &r) { r.addMember(eve, StoreGroup(QStringLiteral("GROUP-FRIENDS"), QString())); },
         StoreError::Code::NotInContainer},
        {"a good change before a bad one is not written either",
         [&](SaveRequest &r) {
             // Two valid changes come before the one that must fail. If changes were written as
             // they are worked through, the note and the new card would already be on disk when
             // the missing group is found.
             StoreContact changed = anna;
             changed.setNote(QStringLiteral("must not appear"));
             r.updateContact(changed);
             StoreContact c;
             r.addContact(c, QStringLiteral("default"));
             r.deleteGroup(StoreGroup(QStringLiteral("NO-SUCH-GROUP"), QString()));
         },
         StoreError::Code::GroupMissing},
    };
    for (const Case &c : cases) {
        SaveRequest request;
        c.build(request);
        StoreError error;
        EXPECT_FALSE(store.executeSaveRequest(request, &error)) << c.what;
        EXPECT_EQ(error.code, c.code) << c.what;
        EXPECT_FALSE(error.message.isEmpty()) << c.what;
        // All cases share one store and one tree, so the comparison runs after each of them and
        // the message names the case that left a trace.
        EXPECT_EQ(snapshot(root), before) << c.what;
    }
    // The snapshots only cover the disk. This fetch makes sure the store does not hand out the
    // refused note from memory either.
    EXPECT_NE(fetch(store, QStringLiteral("ANNA-0001")).note(), QStringLiteral("must not appear"));
}

TEST(SaveRequest, ReadOnlyFolderIsNotEditableAndRefusesWrites)
{
    const QString root = storefixture::copyTree(QStringLiteral("readonly"));
    // The write bit is taken away before the store is created, so the store meets the folder as
    // read-only from its first look.
    setWritable(root + QStringLiteral("/work"), false);
    ContactStore store(root);
    const QList<StoreContainer> work = store.containersMatchingPredicate(ContainerPredicate::withIdentifiers({QStringLiteral("work")}));
    EXPECT_FALSE(work.value(0).isEditable());
    EXPECT_FALSE(work.value(0).acceptsGroups());
    const QMap<QString, QByteArray> before = snapshot(root);

    StoreContact linked = fetch(store, QStringLiteral("LINKED-1")); // one card in default, one in work
    linked.setNote(QStringLiteral("x"));
    SaveRequest update;
    update.updateContact(linked);
    StoreError error;
    // Only one of the two cards lies in the read-only folder, yet the whole update is refused. The
    // snapshot below confirms that the writable card in "default" was not changed on its own.
    EXPECT_FALSE(store.executeSaveRequest(update, &error));
    EXPECT_EQ(error.code, StoreError::Code::ReadOnly);
    EXPECT_TRUE(error.message.contains(QStringLiteral("Work")));
    StoreGroup g(QString(), QStringLiteral("New"));
    SaveRequest add;
    add.addGroup(g, QStringLiteral("work"));
    EXPECT_FALSE(store.executeSaveRequest(add, &error));
    EXPECT_EQ(error.code, StoreError::Code::ReadOnly);
    EXPECT_EQ(snapshot(root), before);
    // Restores the write bit, since files in a folder without it cannot be removed by a later
    // clean-up.
    setWritable(root + QStringLiteral("/work"), true);
}

TEST(FileTransaction, WritesNothingWhenOneFileCannotBeWritten)
{
    const QString folder = vendaro::test::freshFolder(QStringLiteral("transaction"));
    storefixture::writeFile(folder + QStringLiteral("/a.vcf"), "old a");
    storefixture::writeFile(folder + QStringLiteral("/b.vcf"), "old b");
    QDir().mkpath(folder + QStringLiteral("/folder.vcf"));

    // Two ways for a write to fail: the parent folder does not exist, or a directory already sits
    // where the file should go.
    const QList<QString> failing = {folder + QStringLiteral("/missing/d.vcf"), folder + QStringLiteral("/folder.vcf")};
    for (const QString &bad : failing) {
        FileTransaction t;
        t.write(folder + QStringLiteral("/a.vcf"), "new a");
        t.remove(folder + QStringLiteral("/b.vcf"));
        t.write(folder + QStringLiteral("/c.vcf"), "new c");
        // The impossible write is queued last, after an overwrite, a removal and a new file. Each
        // of these kinds of change must be absent after the failed commit. Two files may remain,
        // a.vcf and b.vcf; folder.vcf is a directory and is not counted.
        t.write(bad, "cannot");
        QString error;
        EXPECT_FALSE(t.commit(&error)) << bad.toStdString();
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(storefixture::readFile(folder + QStringLiteral("/a.vcf")), "old a");
        EXPECT_EQ(storefixture::readFile(folder + QStringLiteral("/b.vcf")), "old b");
        EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/c.vcf")));
        // No temporary or backup file is left behind.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    // The same overwrite and removal without the bad entry, to show that the failed attempts left
    // nothing in the way. Afterwards a.vcf must be the only file, so no backup of b.vcf may stay
    // either.
    FileTransaction ok;
    ok.write(folder + QStringLiteral("/a.vcf"), "new a");
    ok.remove(folder + QStringLiteral("/b.vcf"));
    QString error;
    ASSERT_TRUE(ok.commit(&error));
    EXPECT_EQ(storefixture::readFile(folder + QStringLiteral("/a.vcf")), "new a");
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/b.vcf")));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 1);
}
