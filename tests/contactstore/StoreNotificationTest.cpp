#include "contactstore/ContactStore.h"
#include "StoreFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

const ContactKeys someKeys = ContactKeys(ContactKey::GivenName) | ContactKey::FamilyName | ContactKey::PhoneNumbers
                             | ContactKey::Note;

struct Recorder
{
    QList<bool> signals_;
    QElapsedTimer sinceChange;
};

bool waitFor(const std::function<bool()> &done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

void settle(int ms)
{
    waitFor([] { return false; }, ms);
}

// Writes a file the way editors do: a temporary file renamed over it.
void replaceFile(const QString &path, const QByteArray &bytes)
{
    storefixture::writeFile(path + QStringLiteral(".tmp~"), bytes);
    QFile::remove(path);
    QFile::rename(path + QStringLiteral(".tmp~"), path);
}

} // namespace

TEST(StoreNotification, ExternalEditArrivesWithinASecondAndRereadsOneFile)
{
    const QString root = storefixture::copyTree(QStringLiteral("notify-external"));
    ContactStore store(root);
    Recorder rec;
    QObject::connect(&store, &ContactStore::storeDidChange, [&rec](bool own) { rec.signals_.append(own); });
    ASSERT_TRUE(store.unifiedContactWithIdentifier(QStringLiteral("KARL-0003"), someKeys));
    const qint64 parsedBefore = store.parsedFileCount();

    const QString path = root + QStringLiteral("/default/kde-style.vcf");
    QByteArray bytes = storefixture::readFile(path);
    bytes.replace("NICKNAME:Kalle", "NICKNAME:Kalle\nNOTE:edited elsewhere");
    QElapsedTimer timer;
    timer.start();
    replaceFile(path, bytes);
    ASSERT_TRUE(waitFor([&] { return !rec.signals_.isEmpty(); }, 1000));
    EXPECT_LT(timer.elapsed(), 1000);
    EXPECT_EQ(rec.signals_, QList<bool>{false});
    EXPECT_EQ(store.unifiedContactWithIdentifier(QStringLiteral("KARL-0003"), someKeys)->note(),
              QStringLiteral("edited elsewhere"));
    EXPECT_EQ(store.parsedFileCount() - parsedBefore, 1);
}

TEST(StoreNotification, AFetchRightAfterAnExternalWriteSeesIt)
{
    const QString root = storefixture::copyTree(QStringLiteral("notify-fetch"));
    ContactStore store(root);
    ASSERT_TRUE(store.unifiedContactWithIdentifier(QStringLiteral("LINKED-1"), someKeys));
    QFile::remove(root + QStringLiteral("/work/linked-b.vcf"));
    const auto after = store.unifiedContactWithIdentifier(QStringLiteral("LINKED-1"), someKeys);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->phoneNumbers().size(), 1);
    QDir().mkpath(root + QStringLiteral("/new-book"));
    QFile::copy(root + QStringLiteral("/default/acme.vcf"), root + QStringLiteral("/new-book/acme-copy.vcf"));
    EXPECT_EQ(store.containersMatchingPredicate(ContainerPredicate::withIdentifiers({QStringLiteral("new-book")})).size(), 1);
    EXPECT_EQ(store.unifiedContactsMatchingPredicate(ContactPredicate::inContainer(QStringLiteral("new-book")), someKeys).size(), 1);
}

TEST(StoreNotification, OwnWritesAreMarkedAsOwn)
{
    const QString root = storefixture::copyTree(QStringLiteral("notify-own"));
    ContactStore store(root);
    Recorder rec;
    QObject::connect(&store, &ContactStore::storeDidChange, [&rec](bool own) { rec.signals_.append(own); });
    auto karl = store.unifiedContactWithIdentifier(QStringLiteral("KARL-0003"), someKeys);
    karl->setNote(QStringLiteral("mine"));
    SaveRequest request;
    request.updateContact(*karl);
    ASSERT_TRUE(store.executeSaveRequest(request));
    ASSERT_TRUE(waitFor([&] { return !rec.signals_.isEmpty(); }, 1000));
    settle(400); // the folder events of the write must not come back as foreign
    EXPECT_EQ(rec.signals_, QList<bool>{true});

    // A foreign change mixed with an own one counts as foreign.
    rec.signals_.clear();
    karl->setNote(QStringLiteral("mine again"));
    SaveRequest second;
    second.updateContact(*karl);
    ASSERT_TRUE(store.executeSaveRequest(second));
    storefixture::writeFile(root + QStringLiteral("/default/acme.vcf"),
                            storefixture::readFile(root + QStringLiteral("/default/acme.vcf")).replace("GmbH", "AG"));
    ASSERT_TRUE(waitFor([&] { return !rec.signals_.isEmpty(); }, 1000));
    settle(300);
    EXPECT_TRUE(rec.signals_.contains(false));
}

TEST(StoreNotification, RescanRereadsOnlyChangedFiles)
{
    const QString root = storefixture::copyTree(QStringLiteral("rescan"));
    ContactStore store(root);
    store.rescan();
    const qint64 initial = store.parsedFileCount();
    EXPECT_EQ(initial, 12); // every visible card file, the unreadable one too
    store.rescan();
    EXPECT_EQ(store.parsedFileCount(), initial);
    const QString path = root + QStringLiteral("/work/org4.vcf");
    storefixture::writeFile(path, storefixture::readFile(path).replace("Globex", "Globex Corp"));
    store.rescan();
    EXPECT_EQ(store.parsedFileCount(), initial + 1);
}

TEST(StoreNotification, ServesSeveralThreadsWhileWriting)
{
    const QString root = storefixture::copyTree(QStringLiteral("threads"));
    ContactStore store(root);
    std::atomic<bool> stop{false};
    std::atomic<int> wrongCounts{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&] {
            while (!stop) {
                const auto all = store.unifiedContactsMatchingPredicate(ContactPredicate::all(), someKeys);
                if (all.size() != 8)
                    ++wrongCounts;
                store.groupsMatchingPredicate(GroupPredicate::all());
            }
        });
    }
    for (int i = 0; i < 30; ++i) {
        auto karl = store.unifiedContactWithIdentifier(QStringLiteral("KARL-0003"), someKeys);
        karl->setNote(QStringLiteral("round %1").arg(i));
        SaveRequest request;
        request.updateContact(*karl);
        ASSERT_TRUE(store.executeSaveRequest(request));
    }
    stop = true;
    for (std::thread &t : readers)
        t.join();
    EXPECT_EQ(wrongCounts.load(), 0);
    EXPECT_EQ(store.unifiedContactWithIdentifier(QStringLiteral("KARL-0003"), someKeys)->note(), QStringLiteral("round 29"));
}

namespace {

QHash<QString, quint64> revisionsById(const QList<ContactRevision> &list)
{
    QHash<QString, quint64> out;
    for (const ContactRevision &r : list)
        out.insert(r.identifier, r.revision);
    return out;
}

QStringList memberIds(const ContactStore &store, const QString &group)
{
    QStringList out;
    for (const StoreContact &c : store.contactsWithFetchRequest({ContactPredicate::inGroup(group), someKeys, false}))
        out.append(c.identifier());
    return out;
}

} // namespace

// Callers keep hashes and member lists while the revisions stay; an edit
// from outside must move exactly the revisions of what it changed.
TEST(StoreNotification, RevisionsMoveWithTheCardsBehindAContact)
{
    const QString root = storefixture::copyTree(QStringLiteral("revisions"));
    ContactStore store(root);
    const quint64 storeBefore = store.storeRevision();
    const QHash<QString, quint64> unifiedBefore = revisionsById(store.contactRevisions(ContactPredicate::all(), true));
    const QHash<QString, quint64> cardsBefore = revisionsById(store.contactRevisions(ContactPredicate::all(), false));
    ASSERT_EQ(unifiedBefore.size(), 8);
    EXPECT_EQ(store.storeRevision(), storeBefore);
    EXPECT_EQ(revisionsById(store.contactRevisions(ContactPredicate::all(), true)), unifiedBefore);
    // A fetched contact names the revision it was read at.
    EXPECT_EQ(store.unifiedContactWithIdentifier(QStringLiteral("LINKED-1"), someKeys)->revision(),
              unifiedBefore.value(QStringLiteral("LINKED-1")));

    const QString second = QStringLiteral("LINKED-1@work/linked-b.vcf");
    const QString path = root + QStringLiteral("/work/linked-b.vcf");
    replaceFile(path, storefixture::readFile(path).replace("END:VCARD", "NOTE:edited elsewhere\nEND:VCARD"));
    store.rescan();
    const QHash<QString, quint64> unifiedAfter = revisionsById(store.contactRevisions(ContactPredicate::all(), true));
    const QHash<QString, quint64> cardsAfter = revisionsById(store.contactRevisions(ContactPredicate::all(), false));
    EXPECT_NE(store.storeRevision(), storeBefore);
    EXPECT_NE(unifiedAfter.value(QStringLiteral("LINKED-1")), unifiedBefore.value(QStringLiteral("LINKED-1")));
    EXPECT_NE(cardsAfter.value(second), cardsBefore.value(second));
    for (const QString &same : {QStringLiteral("ANNA-0001"), QStringLiteral("KARL-0003")})
        EXPECT_EQ(unifiedAfter.value(same), unifiedBefore.value(same)) << qPrintable(same);
    EXPECT_EQ(cardsAfter.value(QStringLiteral("LINKED-1")), cardsBefore.value(QStringLiteral("LINKED-1")));

    // A card whose UID no longer matches leaves the group, and comes back.
    const QString minimal = root + QStringLiteral("/work/minimal4.vcf");
    const QByteArray original = storefixture::readFile(minimal);
    const QString uid = QStringLiteral("urn:uuid:4fbe8971-0bc3-424c-9c26-36c3e1eff6b1");
    EXPECT_TRUE(memberIds(store, QStringLiteral("GROUP-TEAM")).contains(uid));
    replaceFile(minimal, QByteArray(original).replace("4fbe8971", "00000000"));
    store.rescan();
    EXPECT_EQ(memberIds(store, QStringLiteral("GROUP-TEAM")), QStringList{second});
    replaceFile(minimal, original);
    store.rescan();
    EXPECT_EQ(memberIds(store, QStringLiteral("GROUP-TEAM")), (QStringList{second, uid}));
}
