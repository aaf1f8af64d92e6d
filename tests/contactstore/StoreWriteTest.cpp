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
#include <gtest/gtest.h>

namespace {

const ContactKeys allKeys = allContactKeysMask();

// Every file of a tree with its content, to show that nothing changed.
QMap<QString, QByteArray> snapshot(const QString &root)
{
    QMap<QString, QByteArray> out;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        out.insert(path.mid(root.size()), storefixture::readFile(path));
    }
    return out;
}

StoreContact fetch(ContactStore &store, const QString &id)
{
    const auto c = store.unifiedContactWithIdentifier(id, allKeys);
    EXPECT_TRUE(c) << id.toStdString();
    return c.value_or(StoreContact());
}

void setWritable(const QString &folder, bool writable)
{
    QFileDevice::Permissions p = QFileDevice::ReadOwner | QFileDevice::ExeOwner;
    if (writable)
        p |= QFileDevice::WriteOwner;
    QFile::setPermissions(folder, p);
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
    c.setBirthday(DateComponents(0, 8, 1));
    SaveRequest request;
    request.addContact(c, QStringLiteral("work"));
    EXPECT_FALSE(c.identifier().isEmpty());
    StoreError error;
    ASSERT_TRUE(store.executeSaveRequest(request, &error)) << error.message.toStdString();

    const StoreContact back = fetch(store, c.identifier());
    EXPECT_EQ(ContactFormatter::stringFromContact(back, ContactFormatter::NameOrder::GivenNameFirst), QStringLiteral("Nora Neu"));
    EXPECT_EQ(back.phoneNumbers(), c.phoneNumbers());
    EXPECT_EQ(back.birthday(), DateComponents(0, 8, 1));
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
    StoreContact old = fetch(store, QStringLiteral("old-phone"));
    old.setJobTitle(QStringLiteral("Mechanic"));
    SaveRequest request;
    request.updateContact(old);
    ASSERT_TRUE(store.executeSaveRequest(request));
    const QByteArray written = storefixture::readFile(root + QStringLiteral("/default/old-phone.vcf"));
    EXPECT_TRUE(written.contains("VERSION:2.1\r\nUID:old-phone\r\n"));
    EXPECT_TRUE(written.contains("TITLE:Mechanic\r\n"));
    EXPECT_TRUE(written.contains("N;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:M=FCller;J=FCrgen;;;\r\n"));
    EXPECT_EQ(fetch(store, QStringLiteral("old-phone")).givenName(), QStringLiteral("J\u00fcrgen"));
}

TEST(SaveRequest, DeletesAUnifiedContactWithAllItsCards)
{
    const QString root = storefixture::copyTree(QStringLiteral("delete"));
    ContactStore store(root);
    SaveRequest request;
    request.deleteContact(fetch(store, QStringLiteral("LINKED-1")));
    ASSERT_TRUE(store.executeSaveRequest(request));
    EXPECT_FALSE(QFile::exists(root + QStringLiteral("/default/linked-a.vcf")));
    EXPECT_FALSE(QFile::exists(root + QStringLiteral("/work/linked-b.vcf")));
    EXPECT_FALSE(store.unifiedContactWithIdentifier(QStringLiteral("LINKED-1"), allKeys));
}

TEST(SaveRequest, ManagesGroupsAndMembers)
{
    const QString root = storefixture::copyTree(QStringLiteral("groups-write"));
    ContactStore store(root);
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
        EXPECT_EQ(snapshot(root), before) << c.what;
    }
    EXPECT_NE(fetch(store, QStringLiteral("ANNA-0001")).note(), QStringLiteral("must not appear"));
}

TEST(SaveRequest, ReadOnlyFolderIsNotEditableAndRefusesWrites)
{
    const QString root = storefixture::copyTree(QStringLiteral("readonly"));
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
    EXPECT_FALSE(store.executeSaveRequest(update, &error));
    EXPECT_EQ(error.code, StoreError::Code::ReadOnly);
    EXPECT_TRUE(error.message.contains(QStringLiteral("Work")));
    StoreGroup g(QString(), QStringLiteral("New"));
    SaveRequest add;
    add.addGroup(g, QStringLiteral("work"));
    EXPECT_FALSE(store.executeSaveRequest(add, &error));
    EXPECT_EQ(error.code, StoreError::Code::ReadOnly);
    EXPECT_EQ(snapshot(root), before);
    setWritable(root + QStringLiteral("/work"), true);
}

TEST(FileTransaction, WritesNothingWhenOneFileCannotBeWritten)
{
    const QString folder = vendaro::test::freshFolder(QStringLiteral("transaction"));
    storefixture::writeFile(folder + QStringLiteral("/a.vcf"), "old a");
    storefixture::writeFile(folder + QStringLiteral("/b.vcf"), "old b");
    QDir().mkpath(folder + QStringLiteral("/folder.vcf"));

    const QList<QString> failing = {folder + QStringLiteral("/missing/d.vcf"), folder + QStringLiteral("/folder.vcf")};
    for (const QString &bad : failing) {
        FileTransaction t;
        t.write(folder + QStringLiteral("/a.vcf"), "new a");
        t.remove(folder + QStringLiteral("/b.vcf"));
        t.write(folder + QStringLiteral("/c.vcf"), "new c");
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

    FileTransaction ok;
    ok.write(folder + QStringLiteral("/a.vcf"), "new a");
    ok.remove(folder + QStringLiteral("/b.vcf"));
    QString error;
    ASSERT_TRUE(ok.commit(&error));
    EXPECT_EQ(storefixture::readFile(folder + QStringLiteral("/a.vcf")), "new a");
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/b.vcf")));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 1);
}
