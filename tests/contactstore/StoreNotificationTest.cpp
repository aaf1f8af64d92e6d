/*
 * Runs a ContactStore over a folder of cards, changes the files behind its back or through its own
 * saves, and checks what the store then reports. A change reaches the store in one of three ways
 * here: waitFor() runs the event loop until storeDidChange arrives, rescan() is called, or a plain
 * fetch has to notice it. Outcomes are judged by the own or foreign flag of the signal, by the
 * number of files parsed, or by revisions taken before and after. Each test has a fresh folder, so
 * exact counts such as 8 unified contacts hold at its start.
 */
#include "contactstore/ContactStore.h"
#include "foundation/FileNameCodec.h"
#include "StoreFixture.h"
#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QSet>
#include <atomic>
#include <optional>
#include <gtest/gtest.h>
#include <thread>

#include <cstdio>
#include <unistd.h>
#include <sys/stat.h>

namespace {

// Note is among the keys because the tests mark their edits with notes and read them back through
// this mask.
const ContactKeys someKeys = ContactKeys(ContactKey::GivenName) | ContactKey::FamilyName | ContactKey::PhoneNumbers
                             | ContactKey::Note;

// Keeps the flag of each storeDidChange in order of arrival: true for the store's own write, false
// for a foreign change.
struct Recorder
{
    // The underscore is needed because Qt defines signals as a macro.
    QList<bool> signals_;
};

// Runs the event loop of the calling thread until the condition holds or the time is up; merely
// sleeping would leave queued signals undelivered. Each round of processEvents() is limited to
// about 10 ms, so the condition and the clock are looked at again even while events keep coming.
// The last done() counts a condition that came true in the final round, after the time had run
// out.
bool waitFor(const std::function<bool()> &done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// Writes a file the way editors do: a temporary file renamed over it.
void replaceFile(const QString &path, const QByteArray &bytes)
{
    storefixture::writeFile(path + QStringLiteral(".tmp~"), bytes);
    // QFile::rename() does not replace an existing file, so the old one has to go first, and for a
    // moment no file has this name. Where path does not exist yet, the removal does nothing, which
    // lets the same helper create cards.
    QFile::remove(path);
    QFile::rename(path + QStringLiteral(".tmp~"), path);
}

} // namespace

TEST(StoreNotification, ExternalEditArrivesAndRereadsOneFile)
{
    const QString root = storefixture::copyTree(QStringLiteral("notify-external"));
    ContactStore store(root);
    Recorder rec;
    QObject::connect(&store, &ContactStore::storeDidChange, [&rec](bool own) { rec.signals_.append(own); });
    // This fetch comes before the count is taken, so that the first reading of the tree stays out
    // of the difference checked at the end.
    ASSERT_TRUE(store.unifiedContactWithIdentifier(QStringLiteral("KARL-0003"), someKeys));
    const qint64 parsedBefore = store.parsedFileCount();

    const QString path = root + QStringLiteral("/default/kde-style.vcf");
    QByteArray bytes = storefixture::readFile(path);
    bytes.replace("NICKNAME:Kalle", "NICKNAME:Kalle\nNOTE:edited elsewhere");
    replaceFile(path, bytes);
    ASSERT_TRUE(waitFor([&] { return !rec.signals_.isEmpty(); }, 10000));
    EXPECT_EQ(rec.signals_, QList<bool>{false});
    EXPECT_EQ(store.unifiedContactWithIdentifier(QStringLiteral("KARL-0003"), someKeys)->note(),
              QStringLiteral("edited elsewhere"));
    // Exactly one more parse covers both the change signal and the fetch after it: neither the
    // other cards nor the edited one a second time may be read.
    EXPECT_EQ(store.parsedFileCount() - parsedBefore, 1);
}

// The event loop does not run between the changes on disk and the fetches, so no signal can have
// prepared the store: each query has to find the change by itself.
TEST(StoreNotification, AFetchRightAfterAnExternalWriteSeesIt)
{
    const QString root = storefixture::copyTree(QStringLiteral("notify-fetch"));
    ContactStore store(root);
    ASSERT_TRUE(store.unifiedContactWithIdentifier(QStringLiteral("LINKED-1"), someKeys));
    QFile::remove(root + QStringLiteral("/work/linked-b.vcf"));
    const auto after = store.unifiedContactWithIdentifier(QStringLiteral("LINKED-1"), someKeys);
    ASSERT_TRUE(after);
    // LINKED-1 is one contact made of default/linked-a.vcf and work/linked-b.vcf. With the second
    // card gone the contact remains, with one phone number left.
    EXPECT_EQ(after->phoneNumbers().size(), 1);
    QDir().mkpath(root + QStringLiteral("/new-book"));
    // The copy holds the same UID as the card in default, so this also shows that a contact
    // already known is found in the new book.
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
    ASSERT_TRUE(waitFor([&] { return !rec.signals_.isEmpty(); }, 10000));
    // The folder events of the write must not come back as foreign: a second
    // own write, whose events come after every event of the first, shows
    // that none did.
    karl->setNote(QStringLiteral("mine, later"));
    SaveRequest later;
    // karl is still the contact fetched before the first save, with another note; the store must
    // accept it a second time without a new fetch.
    later.updateContact(*karl);
    ASSERT_TRUE(store.executeSaveRequest(later));
    ASSERT_TRUE(waitFor([&] { return rec.signals_.size() >= 2; }, 10000));
    // The whole list is compared, so an echo of the first write reported as foreign would show up
    // as a false entry.
    EXPECT_EQ(rec.signals_, (QList<bool>{true, true}));

    // A foreign change mixed with an own one counts as foreign.
    rec.signals_.clear();
    karl->setNote(QStringLiteral("mine again"));
    SaveRequest second;
    second.updateContact(*karl);
    ASSERT_TRUE(store.executeSaveRequest(second));
    // This writes in place and without running the event loop after the save, so the own and the
    // foreign change are both still to be reported to this thread.
    storefixture::writeFile(root + QStringLiteral("/default/acme.vcf"),
                            storefixture::readFile(root + QStringLiteral("/default/acme.vcf")).replace("GmbH", "AG"));
    // Only a false entry is asked for, since the two changes may arrive in one signal or in two.
    EXPECT_TRUE(waitFor([&] { return rec.signals_.contains(false); }, 10000));
}

TEST(StoreNotification, RescanRereadsOnlyChangedFiles)
{
    const QString root = storefixture::copyTree(QStringLiteral("rescan"));
    ContactStore store(root);
    // The first rescan settles the count, so that the second one, with nothing changed, can be
    // held to no parsing at all.
    store.rescan();
    const qint64 initial = store.parsedFileCount();
    EXPECT_EQ(initial, 12); // every visible card file, the unreadable one too
    store.rescan();
    EXPECT_EQ(store.parsedFileCount(), initial);
    const QString path = root + QStringLiteral("/work/org4.vcf");
    // The new text is longer, so the file differs in size even where its time is too coarse to
    // show the write.
    storefixture::writeFile(path, storefixture::readFile(path).replace("Globex", "Globex Corp"));
    store.rescan();
    EXPECT_EQ(store.parsedFileCount(), initial + 1);
}

// Four threads query without pause while this one saves thirty times. The readers only count wrong
// results in an atomic, and the main thread judges the total once they are done.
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
                // The saves change nothing but one note, so any count other than 8 means that a
                // reader saw the store in the middle of an update.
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
    // The threads hold references to locals of this test, so they must be stopped and joined
    // before the count is judged and before the store goes out of scope.
    stop = true;
    for (std::thread &t : readers)
        t.join();
    EXPECT_EQ(wrongCounts.load(), 0);
    // The rounds run from 0 to 29, so the last save has to be the one that remains.
    EXPECT_EQ(store.unifiedContactWithIdentifier(QStringLiteral("KARL-0003"), someKeys)->note(), QStringLiteral("round 29"));
}

namespace {

// Makes revisions comparable whatever order the store lists them in. An identifier that occurs
// twice keeps its last revision, so the size counts distinct identifiers.
QHash<QString, quint64> revisionsById(const QList<ContactRevision> &list)
{
    QHash<QString, quint64> out;
    for (const ContactRevision &r : list)
        out.insert(r.identifier, r.revision);
    return out;
}

// Gives identifiers in the store's own order, which the tests compare as it is. They are those of
// single cards: a linked one appears as LINKED-1@work/linked-b.vcf, not as LINKED-1.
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
    // The last argument chooses between unified contacts (true) and single cards (false); both are
    // kept, because an edit of one linked card must show in both.
    const QHash<QString, quint64> cardsBefore = revisionsById(store.contactRevisions(ContactPredicate::all(), false));
    ASSERT_EQ(unifiedBefore.size(), 8);
    // Asking for revisions must not move them, or a caller could never find its kept data still
    // valid.
    EXPECT_EQ(store.storeRevision(), storeBefore);
    EXPECT_EQ(revisionsById(store.contactRevisions(ContactPredicate::all(), true)), unifiedBefore);
    // A fetched contact names the revision it was read at.
    EXPECT_EQ(store.unifiedContactWithIdentifier(QStringLiteral("LINKED-1"), someKeys)->revision(),
              unifiedBefore.value(QStringLiteral("LINKED-1")));

    // A linked card is named by the contact's identifier, an @ and the card's path below the root.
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
    const QString first = QStringLiteral("LINKED-1@default/linked-a.vcf");
    // value() gives 0 for an identifier that is not there, so without this check a misspelt one
    // would compare 0 with 0 and pass.
    ASSERT_TRUE(cardsBefore.contains(first));
    // The other card of the same contact was not touched, so its revision stays although that of
    // the unified contact moved.
    EXPECT_EQ(cardsAfter.value(first), cardsBefore.value(first));

    // A card whose UID no longer matches leaves the group, and comes back.
    const QString minimal = root + QStringLiteral("/work/minimal4.vcf");
    const QByteArray original = storefixture::readFile(minimal);
    const QString uid = QStringLiteral("urn:uuid:4fbe8971-0bc3-424c-9c26-36c3e1eff6b1");
    EXPECT_TRUE(memberIds(store, QStringLiteral("GROUP-TEAM")).contains(uid));
    // replace() works in place, so it gets a copy and the untouched bytes remain for putting the
    // card back. The UID now begins with 00000000, which is not the one the group names.
    replaceFile(minimal, QByteArray(original).replace("4fbe8971", "00000000"));
    store.rescan();
    EXPECT_EQ(memberIds(store, QStringLiteral("GROUP-TEAM")), QStringList{second});
    replaceFile(minimal, original);
    store.rescan();
    EXPECT_EQ(memberIds(store, QStringLiteral("GROUP-TEAM")), (QStringList{second, uid}));
}

// The groups revision moves with what a group or membership query can find,
// and only with that: a sync tool's edits of contacts that no group names
// must not make the groups be read again, and every change a group sees
// must move it.
TEST(StoreNotification, GroupsRevisionMovesOnlyWithWhatGroupsFind)
{
    const QString root = storefixture::copyTree(QStringLiteral("groups-revision"));
    ContactStore store(root);
    const QString minimal = root + QStringLiteral("/work/minimal4.vcf");
    const QString member = QStringLiteral("urn:uuid:4fbe8971-0bc3-424c-9c26-36c3e1eff6b1");
    const QString group = QStringLiteral("GROUP-TEAM");
    // Replaces every occurrence of the text; where it does not occur, the file is written again
    // with the same bytes.
    const auto edit = [](const QString &path, const QByteArray &from, const QByteArray &to) {
        replaceFile(path, storefixture::readFile(path).replace(from, to));
    };
    const auto makeCard = [&root](const QString &name, const QByteArray &uid) {
        replaceFile(root + QStringLiteral("/work/") + name,
                    "BEGIN:VCARD\nVERSION:4.0\nFN:New One\nUID:" + uid + "\nEND:VCARD\n");
    };
    const QString linked = QStringLiteral("LINKED-1@work/linked-b.vcf");
    struct Step
    {
        const char *what;
        std::function<void()> change;
        bool groupsMove;
        // The group's members after the step, where it changes them.
        std::optional<QStringList> members;
    };
    // The steps build on each other, so their order matters: new.vcf is added and then removed,
    // the member's UID is changed away and then brought back by again.vcf, and that card is a
    // former member only because the group has gone by then. An empty {} at the end means that the
    // members are not checked, while QStringList{} demands a group without members.
    const QList<Step> steps = {
        {"a contact in no group edited", [&] { edit(root + QStringLiteral("/work/org4.vcf"), "END:VCARD", "NOTE:x\nEND:VCARD"); }, false, {}},
        {"a contact in no group added", [&] { makeCard(QStringLiteral("new.vcf"), "NEW-0009"); }, false, {}},
        {"a contact in no group removed", [&] { QFile::remove(root + QStringLiteral("/work/new.vcf")); }, false, {}},
        {"a member edited", [&] { edit(minimal, "END:VCARD", "NOTE:y\nEND:VCARD"); }, true, {}},
        {"a member's UID changed", [&] { edit(minimal, "4fbe8971", "00000000"); }, true, QStringList{linked}},
        {"a card with a member's UID added", [&] { makeCard(QStringLiteral("again.vcf"), member.toUtf8()); }, true,
         QStringList{member, linked}},
        {"the group edited", [&] { edit(root + QStringLiteral("/work/team-group.vcf"), "FN:Team", "FN:Team B"); }, true, {}},
        {"the group removed", [&] { QFile::remove(root + QStringLiteral("/work/team-group.vcf")); }, true, QStringList{}},
        {"a former member edited", [&] { edit(root + QStringLiteral("/work/again.vcf"), "FN:New One", "FN:Old One"); }, false, {}},
    };
    // The expected order agrees with the file names in the work folder: linked-b before minimal4
    // here, and again before linked-b after the later step.
    EXPECT_EQ(memberIds(store, group), (QStringList{linked, member}));
    for (const Step &step : steps) {
        const quint64 storeBefore = store.storeRevision();
        const quint64 groupsBefore = store.groupsRevision();
        ASSERT_NE(groupsBefore, 0u);
        step.change();
        store.rescan();
        // The store's revision must move at every step; this shows that the rescan saw the edit,
        // so an unmoved groups revision cannot come from a missed change.
        EXPECT_NE(store.storeRevision(), storeBefore) << step.what;
        // Two truth values are compared, so a move that should not happen fails just like one that
        // is lacking.
        EXPECT_EQ(store.groupsRevision() != groupsBefore, step.groupsMove) << step.what;
        if (step.members)
            EXPECT_EQ(memberIds(store, group), *step.members) << step.what;
    }
}

// What a listing of the store finds: each unified contact once per
// container holding a card of it, and every card of a linked contact.
QSet<QString> listingOf(const ContactStore &store)
{
    QSet<QString> listed;
    // Makes one text of side, identifier, container and revision, such as "unified KARL-0003
    // default" followed by the number. With the revision inside, an outdated entry differs from
    // the current one.
    const auto add = [&listed](const QList<ContactRevision> &revisions, const char *side) {
        for (const ContactRevision &r : revisions)
            listed.insert(QStringLiteral("%1 %2 %3 %4").arg(QLatin1String(side), r.identifier, r.containerIdentifier).arg(r.revision));
    };
    for (const StoreContainer &container : store.containersMatchingPredicate(ContainerPredicate::all()))
        add(store.contactRevisions(ContactPredicate::inContainer(container.identifier()), true), "unified");
    // Linked contacts need these card entries as well, because the unified entries do not show the
    // single cards behind them.
    add(store.furtherCardRevisions(), "card");
    return listed;
}

// A listing made at one revision, with what changed since taken out and
// put in anew, is the listing of the store now: for edits, new and removed
// cards, a UID that changes, and links that come and go.
TEST(StoreNotification, ChangesSinceARevisionBringItsListingUpToDate)
{
    const QString root = storefixture::copyTree(QStringLiteral("changes-since"));
    ContactStore store(root);
    const auto edit = [](const QString &path, const QByteArray &from, const QByteArray &to) {
        replaceFile(path, storefixture::readFile(path).replace(from, to));
    };
    const auto makeCard = [&root](const QString &path, const QByteArray &uid) {
        replaceFile(root + path, "BEGIN:VCARD\nVERSION:4.0\nFN:New One\nUID:" + uid + "\nEND:VCARD\n");
    };
    struct Step
    {
        const char *what;
        std::function<void()> change;
    };
    // Each step starts from the files the one before it left. NEW-0009 grows from one card to
    // three in work, default and exchange, then shrinks to the one in default, whose UID finally
    // becomes LINKED-1, so that it joins the two cards already linked there. The first step
    // changes nothing, and the listing must then come out as it was.
    const QList<Step> steps = {
        {"nothing", [] {}},
        {"a card edited", [&] { edit(root + QStringLiteral("/work/org4.vcf"), "END:VCARD", "NOTE:x\nEND:VCARD"); }},
        {"a card added", [&] { makeCard(QStringLiteral("/work/new.vcf"), "NEW-0009"); }},
        {"its UID linked into a second book", [&] { makeCard(QStringLiteral("/default/new2.vcf"), "NEW-0009"); }},
        {"and a third", [&] { makeCard(QStringLiteral("/exchange/new3.vcf"), "NEW-0009"); }},
        {"a linked card edited", [&] { edit(root + QStringLiteral("/default/new2.vcf"), "FN:New One", "FN:Newer One"); }},
        {"a linked card removed", [&] { QFile::remove(root + QStringLiteral("/work/new.vcf")); }},
        {"the link undone", [&] { QFile::remove(root + QStringLiteral("/exchange/new3.vcf")); }},
        {"a UID changed", [&] { edit(root + QStringLiteral("/default/new2.vcf"), "NEW-0009", "LINKED-1"); }},
        {"a card removed", [&] { QFile::remove(root + QStringLiteral("/work/minimal4.vcf")); }},
        {"a group edited", [&] { edit(root + QStringLiteral("/work/team-group.vcf"), "FN:Team", "FN:Team B"); }},
    };
    for (const Step &step : steps) {
        const quint64 before = store.storeRevision();
        // Stands for the listing a caller has kept; it has to be taken at the same revision that
        // is later handed to contactChangesSince().
        const QSet<QString> listedBefore = listingOf(store);
        step.change();
        store.rescan();
        const std::optional<ContactChanges> changes = store.contactChangesSince(before);
        ASSERT_TRUE(changes) << step.what;
        EXPECT_EQ(changes->revision, store.storeRevision()) << step.what;
        QSet<QString> patched;
        for (const QString &entry : listedBefore) {
            // section() takes the second field, so "unified KARL-0003 default" plus a revision
            // gives KARL-0003. This needs identifiers without spaces. All entries of a touched
            // identifier go, whatever their container; those that still hold come back from the
            // change lists below.
            if (!changes->touched.contains(entry.section(QLatin1Char(' '), 1, 1)))
                patched.insert(entry);
        }
        // The text must match the one listingOf() makes character for character, or the two sets
        // could not be equal.
        const auto add = [&patched](const QList<ContactRevision> &revisions, const char *side) {
            for (const ContactRevision &r : revisions)
                patched.insert(QStringLiteral("%1 %2 %3 %4").arg(QLatin1String(side), r.identifier, r.containerIdentifier).arg(r.revision));
        };
        add(changes->unified, "unified");
        add(changes->cards, "card");
        // Equal sets rule out both a stale entry left behind and a new one that was not reported.
        EXPECT_EQ(patched, listingOf(store)) << step.what;
        // A store that simply called everything touched would pass the comparison above; with 8
        // contacts in the tree at the start, the limit of 6 catches that.
        EXPECT_LE(changes->touched.size(), 6) << step.what;
    }

    // A new book, or a revision the store never had, cannot be caught up with.
    const quint64 before = store.storeRevision();
    ASSERT_TRUE(QDir(root).mkdir(QStringLiteral("more")));
    makeCard(QStringLiteral("/more/one.vcf"), "MORE-1");
    store.rescan();
    // No value means that the caller has to make its listing anew. That must be the answer for a
    // revision from before the new book, for 0, and for one the store has not reached yet.
    EXPECT_FALSE(store.contactChangesSince(before));
    EXPECT_FALSE(store.contactChangesSince(0));
    EXPECT_FALSE(store.contactChangesSince(store.storeRevision() + 1));
    // The current revision is the opposite case: there is an answer, and it names nothing.
    ASSERT_TRUE(store.contactChangesSince(store.storeRevision()));
    EXPECT_TRUE(store.contactChangesSince(store.storeRevision())->touched.isEmpty());
}

// Names are the file system's bytes: a folder and cards whose names are not
// UTF-8, or hold a newline, are read, written, watched like any other, and
// their identifiers are valid text that gives the same name back.
TEST(StoreNotification, NamesThatAreNotUtf8AreReadAndWatchedLikeAnyOther)
{
    const QString root = vendaro::test::freshFolder(QStringLiteral("bytes"));
    const QByteArray rootBytes = FileNameCodec::encode(root);
    // The byte 0xE9 is é in Latin-1 but no valid UTF-8 at the end of a name. The folder is
    // therefore made with mkdir() and raw bytes, not through a QString.
    const QByteArray folder = rootBytes + "/caf\xe9";
    ASSERT_EQ(mkdir(folder.constData(), 0755), 0);
    // The test folder's own removal goes by text names, which cannot name
    // these: they are removed by their bytes.
    const auto removeRaw = qScopeGuard([&folder] {
        // The files go first, since rmdir() takes only an empty folder, so a file the test adds
        // there has to be listed here too. The guard also runs when an ASSERT ends the test early,
        // and because it is declared before the store, it acts after the store is gone.
        for (const char *name : {"/displayname", "/m\xfcller.vcf", "/two\nlines.vcf"})
            ::unlink(QByteArray(folder + name).constData());
        ::rmdir(folder.constData());
    });
    // Unlike replaceFile(), this uses rename() of the C library, which puts the new file in place
    // of the old in one step. A failed ASSERT leaves just this lambda, not the test.
    const auto writeRaw = [](const QByteArray &path, const QByteArray &bytes) {
        const QByteArray temp = path + ".part";
        FILE *file = fopen(temp.constData(), "wb");
        ASSERT_NE(file, nullptr);
        fwrite(bytes.constData(), 1, size_t(bytes.size()), file);
        fclose(file);
        ASSERT_EQ(rename(temp.constData(), path.constData()), 0);
    };
    writeRaw(folder + "/displayname", "Caf\xc3\xa9\n");
    // This card has no UID, so its identifier has to come from the file name; the other card has a
    // UID, which must win over its name with the newline.
    writeRaw(folder + "/m\xfcller.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Hans M\xc3\xbcller\r\nEND:VCARD\r\n");
    writeRaw(folder + "/two\nlines.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Two Lines\r\nUID:two-lines\r\nEND:VCARD\r\n");

    ContactStore store(root);
    Recorder rec;
    QObject::connect(&store, &ContactStore::storeDidChange, [&rec](bool own) { rec.signals_.append(own); });
    const QList<StoreContainer> containers = store.containersMatchingPredicate(ContainerPredicate::all());
    ASSERT_EQ(containers.size(), 1);
    const QString id = containers.first().identifier();
    // The identifier is text, yet encoding it has to give exactly the folder's bytes, with the
    // lone 0xE9 and not the two bytes of a UTF-8 é.
    EXPECT_EQ(FileNameCodec::encode(id), QByteArray("caf\xe9"));
    // A lone surrogate standing for the odd byte would not survive the way through UTF-8 and back,
    // so an identifier built like that fails here.
    EXPECT_EQ(QString::fromUtf8(id.toUtf8()), id) << "the identifier is valid text";
    // The shown name comes from the displayname file, which is valid UTF-8, and not from the
    // folder's own name.
    EXPECT_EQ(containers.first().name(), QStringLiteral("Caf\u00e9"));
    EXPECT_TRUE(store.watchesEveryFolder());

    // Gives each contact of the book as identifier=note, so a card without a note ends in the
    // equals sign, as in "two-lines=". Sorting makes the result independent of the store's order.
    const auto names = [&store, &id] {
        QStringList out;
        for (const StoreContact &c : store.unifiedContactsMatchingPredicate(ContactPredicate::inContainer(id),
                                                                            ContactKey::GivenName | ContactKey::FamilyName
                                                                                | ContactKey::Nickname | ContactKey::Note))
            out.append(c.identifier() + QLatin1Char('=') + c.note());
        out.sort();
        return out;
    };
    // The expected identifier is the file name without .vcf, decoded from its bytes.
    const QString muellerId = FileNameCodec::decode("m\xfcller");
    EXPECT_EQ(names(), (QStringList{muellerId + QLatin1Char('='), QStringLiteral("two-lines=")}));
    EXPECT_TRUE(store.unreadableCards().isEmpty());

    // An edit from outside is seen through the watch.
    writeRaw(folder + "/m\xfcller.vcf",
             "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Hans M\xc3\xbcller\r\nNOTE:edited\r\nEND:VCARD\r\n");
    // Here the signal itself is what counts: a fetch could find the edit without any watch, so
    // waiting for it first shows that the folder is really watched.
    ASSERT_TRUE(waitFor([&] { return !rec.signals_.isEmpty(); }, 10000));
    EXPECT_EQ(names(), (QStringList{muellerId + QStringLiteral("=edited"), QStringLiteral("two-lines=")}));

    // The program's own save goes back to the same file.
    std::optional<StoreContact> mueller = store.unifiedContactWithIdentifier(muellerId, allContactKeysMask());
    ASSERT_TRUE(mueller);
    mueller->setNote(QStringLiteral("saved"));
    SaveRequest save;
    save.updateContact(*mueller);
    StoreError error;
    ASSERT_TRUE(store.executeSaveRequest(save, &error)) << error.message.toStdString();
    QByteArray written(4096, '\0');
    FILE *file = fopen(QByteArray(folder + "/m\xfcller.vcf").constData(), "rb");
    ASSERT_NE(file, nullptr);
    // The buffer is cut to the number of bytes read; a saved card longer than 4096 bytes would be
    // seen only in part.
    written.resize(qsizetype(fread(written.data(), 1, size_t(written.size()), file)));
    fclose(file);
    EXPECT_TRUE(written.contains("NOTE:saved")) << written.constData();
    // Still two contacts: the save replaced the card under its raw name and did not add a second
    // one under a converted name.
    EXPECT_EQ(names(), (QStringList{muellerId + QStringLiteral("=saved"), QStringLiteral("two-lines=")}));
}
