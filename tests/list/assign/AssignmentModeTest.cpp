/*
 * Tests the mode in which switches on contact rows put persons into one group or take them out.
 * The tests write vCard files, load them into the fixture's model and drive an AssignmentMode that
 * reports to a RecordingHost. The mode is entered through controlBack with "assignGroup" and
 * worked through switchChanged or buttonOnOffPressed; done leaves it and, for an own group, stores
 * the count. Results are read back from the host, the model, the card files and the database.
 * Groups come in two kinds: a card in an address book, or a tableVdGroup row whose members are
 * marked in tableCache2.
 */
#include "ListFixture.h"

#include "EventLoop.h"
#include "contacts/ContactServices.h"
#include "contacts/ContactStoreAccess.h"
#include "contacts/ContainerObj.h"
#include "contactstore/ContactStore.h"
#include "contactstore/GroupPredicate.h"
#include "core/GlobalLoc.h"
#include "core/Translations.h"
#include "list/AssignmentHost.h"
#include "list/AssignmentMode.h"
#include "list/StepProgressPanel.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <sqlite3.h>

namespace {

// The list panel as far as the mode sees it: records what it is told and
// confirms every sheet at once.
class RecordingHost : public AssignmentHost
{
public:
    void reloadTableView() override { ++reloads; }
    void handleSearch(qint64 mode) override { searches.append(mode); }
    void arrange() override { ++arranges; }
    void handleToolBarButtonStatus() override { ++toolbarStates; }
    void closeCompetingWindows() override {}
    void closeSelectionList() override {}
    void setListInteraction(bool enabled) override { interaction = enabled; }
    void alert(const QString &title, const QString &message) override { alerts.append(title + QLatin1Char('|') + message); }
    // Runs the OK path before it returns, so code that asks first goes straight on. The refusing
    // path can't be reached through this host.
    void confirm(const QString &, const QString &, const std::function<void()> &onOk) override { onOk(); }
    void tutorial(qint64 number) override { hints.append(number); }
    void handleRefreshContacts() override { ++refreshes; }
    void handleLoadLaunch() override { ++loads; }
    void rowChanged(qint64, qint64) override
    {
        // The count goes up before the hook runs, so a hook that reads rowsChanged already sees
        // the row being reported. The cancel test relies on this to stop at exactly 30.
        ++rowsChanged;
        if (onRowChanged)
            onRowChanged();
    }
    // An empty header stands for a hidden bar, which is how the tests tell that the mode is not
    // showing one.
    void showHeaderBar(const QString &title) override { header = title; }
    void hideHeaderBar() override { header.clear(); }
    void setAllOnOffEnabled(bool enabled) override { allButtons = enabled; }
    StepProgressPanel &progressPanel() override { return panel; }

    int reloads = 0, arranges = 0, toolbarStates = 0, refreshes = 0, loads = 0, rowsChanged = 0;
    QList<qint64> searches;
    QList<qint64> hints;
    QStringList alerts;
    QString header;
    bool interaction = true;
    bool allButtons = true;
    // Empty unless a test sets it; rowChanged checks first, because calling an empty std::function
    // throws.
    std::function<void()> onRowChanged;
    StepProgressPanel panel;
};

// Commit hook for SQLite; the counter is the pointer given at registration. The return value must
// stay 0, since any other value turns the commit into a rollback.
int countCommits(void *counter)
{
    ++*static_cast<int *>(counter);
    return 0;
}

class AssignmentModeTest : public ListFixture
{
protected:
    void SetUp() override
    {
        ListFixture::SetUp();
        // The tests compare shown texts such as "Assign to group (Team)", so the translations have
        // to be in place before the mode builds one.
        Translations::install();
    }
    void TearDown() override
    {
        // The mode was built on the fixture's tool box and model, so it has to go before the base
        // class tears down.
        mode.reset();
        ListFixture::TearDown();
    }

    // Writes one card per name, then the groups, then starts the program and builds the mode on
    // the loaded model. Names are "First Last": "Anna Aebi" becomes uid anna-aebi with FN:Anna
    // Aebi and N:Aebi;Anna;;;. A name of one word gets an empty family name, since value() returns
    // an empty string past the end.
    void startWith(const QStringList &names, const QString &container = QStringLiteral("default"))
    {
        writeContainerFile(container, QStringLiteral("displayname"), QStringLiteral("Contacts"));
        for (const QString &name : names) {
            const QStringList parts = name.split(QLatin1Char(' '));
            writeCard(container, uidOf(name), {QStringLiteral("FN:") + name, QStringLiteral("N:%1;%2;;;").arg(parts.value(1), parts.value(0))});
        }
        // Group cards must be on disk before start(), so that the first load already finds them
        // and their members.
        groupsBefore();
        start();
        mode = std::make_unique<AssignmentMode>(*toolBox, *model, host);
    }
    // Stays empty for own groups: those are rows in the database and are added after the start by
    // enterOwnGroup.
    virtual void groupsBefore() {}

    // Only case and spaces change, so "Anna O'Hara" gives anna-o'hara with its apostrophe. Tests
    // write these uids out by hand in file names, member lines and SQL, so a change here breaks
    // them.
    static QString uidOf(const QString &name) { return name.toLower().replace(QLatin1Char(' '), QLatin1Char('-')); }

    // The full-list place of a person's row.
    IndexPath placeOf(const QString &name) const
    {
        // Walks the full list, not the shown one, because switchChanged is given places in the
        // full list. positionAt turns a section and row into the position that personObjectInd
        // wants. The first match wins, so names must be unique; a name without a row gives a null
        // path.
        const LetteredIndex &full = model->allArrays();
        for (qsizetype s = 0; s < full.sectionCount(); ++s)
            for (qsizetype r = 0; r < full.rowCount(s); ++r)
                if (model->personObjectInd(full.positionAt(s, r), s)->displayFirstName() == name)
                    return IndexPath::indexPathForRow(r, s);
        return IndexPath();
    }
    // The name must have a row, as the place is not checked here. The person is looked up anew on
    // each call, so memberOf sees the memberships the model holds at that moment.
    const PersonObj &personNamed(const QString &name) const
    {
        const IndexPath place = placeOf(name);
        return *model->personObjectInd(model->allArrays().positionAt(place.section, place.row), place.section);
    }
    // Reads the model's memory only; what reached the disk is checked through fileText, rows or
    // sqliteProgram.
    bool memberOf(const QString &name, const QString &groupId) const
    {
        for (const AssignedObj &group : personNamed(name).arrayGroups())
            if (group.groupId() == groupId)
                return true;
        return false;
    }
    // shownOn is the state the switch shows before the press: false adds the person to the group,
    // true removes the person. A missing row ends only this helper, not the calling test, though
    // the test is marked as failed.
    void press(const QString &name, bool shownOn)
    {
        const IndexPath place = placeOf(name);
        ASSERT_FALSE(place.isNull()) << name.toStdString();
        mode->switchChanged(place.section, place.row, shownOn);
    }
    // Presses the button for all rows and waits up to 30 seconds for runEnded; false means the run
    // did not end in time. The signal is connected before the press, so an end that comes within
    // the call is not missed.
    bool runAll(bool on)
    {
        bool ended = false;
        const QMetaObject::Connection connection =
            QObject::connect(mode.get(), &AssignmentMode::runEnded, [&ended] { ended = true; });
        mode->buttonOnOffPressed(on);
        QDeadlineTimer deadline(30000);
        while (!ended && !deadline.hasExpired())
            vendaro::test::spin(5);
        // The lambda writes to a local variable, and a test may run the same mode twice. Left
        // connected, the next end would write to a variable that no longer exists.
        QObject::disconnect(connection);
        return ended;
    }
    QString fileText(const QString &container, const QString &uid)
    {
        // Opened without the text flag, so the \r\n line ends survive and callers can split on
        // them. A file that can't be opened marks a failure and gives an empty text.
        QFile file(cardPath(container, uid));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QString::fromUtf8(file.readAll());
    }
    // Rows as the sqlite3 program reads them from the file, as another
    // program would.
    QStringList sqliteProgram(const QString &sql)
    {
        QProcess process;
        // A second process sees committed rows only, so a run that left its last transaction open
        // would show up here as too few rows. The sqlite3 program has to be on the search path.
        process.start(QStringLiteral("sqlite3"), {folder + QStringLiteral("/data/meinedb.sqlite3"), sql});
        EXPECT_TRUE(process.waitForFinished(10000));
        // Dropping empty parts removes the piece after the last newline: "120\n" becomes the
        // single entry "120".
        return QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    static bool waitUntil(const std::function<bool()> &condition)
    {
        QDeadlineTimer deadline(10000);
        while (!condition() && !deadline.hasExpired())
            vendaro::test::spin(10);
        // Asked once more after the loop, so that a change arriving in the last spin before the
        // deadline still counts.
        return condition();
    }
    // The store learns of files written or removed behind its back with a delay. Tests therefore
    // poll this, and storeHasGroup for group cards, before they press a switch that depends on the
    // change.
    bool storeHas(const QString &uid) const
    {
        return toolBox->contactServices().storeAccess().allocContactWithIdentifier(uid, ContactKeys(), false).has_value();
    }
    bool storeHasGroup(const QString &uid) const
    {
        return !toolBox->contactServices().cnContactStore()
                    ->groupsMatchingPredicate(GroupPredicate::withIdentifiers({uid}))
                    .isEmpty();
    }

    // Declared before the mode, which refers to it: members are destroyed in reverse order, so the
    // host outlives the mode.
    RecordingHost host;
    std::unique_ptr<AssignmentMode> mode;
};

class StoreGroupTest : public AssignmentModeTest
{
protected:
    void groupsBefore() override
    {
        // Anna is the only member, which is why the request below ends in a count of 1.
        writeGroup(QStringLiteral("default"), QStringLiteral("g-team"), QStringLiteral("Team"), {QStringLiteral("anna-aebi")});
    }
    QString parameter(const QString &groupId = QStringLiteral("g-team")) const
    {
        // Five fields parted by "£§-": the container, a number (1 here, 99 for own groups), the
        // group id, the group name and the member count the mode starts from.
        return QStringLiteral("default£§-1£§-%1£§-Team£§-1").arg(groupId);
    }
};

class OwnGroupTest : public AssignmentModeTest
{
protected:
    // Adds the group's row, loads again so that the model is up to date, and enters the mode. The
    // count goes into both the row and the request and need not match the real memberships: one
    // test starts at 5, another at 0 with Anna already in the group.
    void enterOwnGroup(qint64 count = 0)
    {
        exec(QStringLiteral("insert into tableVdGroup values ('vd991461','Club',1,%1)").arg(count));
        ASSERT_TRUE(loadNow());
        ASSERT_TRUE(mode->controlBack(QStringLiteral("assignGroup"),
                                      QStringLiteral("vd991460£§-99£§-vd991461£§-Club£§-%1").arg(count)));
    }
};

} // namespace

TEST_F(StoreGroupTest, AMalformedRequestStartsNothing)
{
    startWith({QStringLiteral("Anna Aebi")});
    // One request has four fields, the other six; exactly five are accepted. The loop variable
    // hides the method of the same name only inside the loop, so the call after it is the method
    // again.
    for (const QString &parameter : {QStringLiteral("default£§-1£§-g-team£§-Team"),
                                     QStringLiteral("default£§-1£§-g-team£§-Team£§-1£§-x")})
        EXPECT_FALSE(mode->controlBack(QStringLiteral("assignGroup"), parameter));
    // A well-formed parameter with another command is refused too. A refusal must leave the tool
    // box flag, the header and the tool bar untouched.
    EXPECT_FALSE(mode->controlBack(QStringLiteral("groupsChanged"), parameter()));
    EXPECT_FALSE(toolBox->assignMode());
    EXPECT_TRUE(host.header.isEmpty());
    EXPECT_EQ(host.toolbarStates, 0);
}

TEST_F(StoreGroupTest, SwitchesChangeOnlyTheGroupsMemberLines)
{
    startWith({QStringLiteral("Anna Aebi"), QStringLiteral("Bea Bolt"), QStringLiteral("Carl Clay")});
    const QString before = fileText(QStringLiteral("default"), QStringLiteral("g-team"));
    ASSERT_TRUE(mode->controlBack(QStringLiteral("assignGroup"), parameter()));
    EXPECT_TRUE(toolBox->assignMode());
    EXPECT_EQ(host.header, QStringLiteral("Assign to group (Team)"));
    EXPECT_EQ(host.searches.value(0), 0) << "a store group lists cards instead of linked entries";

    const qsizetype refreshesBefore = 0;
    press(QStringLiteral("Bea Bolt"), false);
    press(QStringLiteral("Carl Clay"), false);
    press(QStringLiteral("Anna Aebi"), true);
    EXPECT_TRUE(host.alerts.isEmpty()) << host.alerts.join(QLatin1Char('\n')).toStdString();
    // The count starts at 1: Bea makes 2, Carl 3, and taking Anna out brings it back to 2. The
    // number of changes goes up with additions and removals alike, so it is 3.
    EXPECT_EQ(mode->countOfAssign(), 2);
    EXPECT_EQ(mode->cntGroupsChanged(), 3);
    EXPECT_TRUE(memberOf(QStringLiteral("Bea Bolt"), QStringLiteral("g-team")));
    EXPECT_FALSE(memberOf(QStringLiteral("Anna Aebi"), QStringLiteral("g-team")));

    // On disk: the member lines changed, every other line stayed.
    const QString after = fileText(QStringLiteral("default"), QStringLiteral("g-team"));
    // Keeps the order of the remaining lines, so the comparison also fails if a write only moves
    // one of them.
    const auto otherLines = [](const QString &text) {
        QStringList lines = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        lines.removeIf([](const QString &line) { return line.startsWith(QLatin1String("MEMBER")); });
        return lines;
    };
    EXPECT_EQ(otherLines(after), otherLines(before));
    EXPECT_TRUE(after.contains(QLatin1String("urn:uuid:bea-bolt")));
    EXPECT_TRUE(after.contains(QLatin1String("urn:uuid:carl-clay")));
    EXPECT_FALSE(after.contains(QLatin1String("urn:uuid:anna-aebi")));
    // The program's own writes start no refresh: once the store's notice
    // of them arrived, no refresh is asked for.
    ContactStoreAccess &access = toolBox->contactServices().storeAccess();
    EXPECT_GT(access.dismissRefreshOnce(), 0);
    // The wait comes before the refresh checks: without it they would pass merely because the
    // store's notice had not arrived yet.
    EXPECT_TRUE(waitUntil([&access] { return access.lastChangeWasOwnWrite(); }));
    EXPECT_FALSE(cache->refresh().requestScheduled());
    EXPECT_EQ(cache->refresh().timerRefreshLaunch(), nullptr);
    EXPECT_EQ(host.refreshes, refreshesBefore);

    mode->done();
    EXPECT_FALSE(toolBox->assignMode());
    EXPECT_TRUE(host.header.isEmpty());
}

// A contact with a card in two address books: each card has its own row,
// the default book's card too, so that it can join a group of its book;
// the member line goes into that book's group card only.
TEST_F(StoreGroupTest, EveryCardOfALinkedContactCanBeAssigned)
{
    // The second book has to exist before startWith, which starts the program and loads.
    writeContainerFile(QStringLiteral("personal"), QStringLiteral("displayname"), QStringLiteral("Personal"));
    writeCard(QStringLiteral("personal"), QStringLiteral("bea-bolt"), {QStringLiteral("FN:Bea Bolt"), QStringLiteral("N:Bolt;Bea;;;")});
    const QString personalBefore = fileText(QStringLiteral("personal"), QStringLiteral("bea-bolt"));
    startWith({QStringLiteral("Anna Aebi"), QStringLiteral("Bea Bolt")});
    ASSERT_TRUE(mode->controlBack(QStringLiteral("assignGroup"), parameter()));

    // Searches by person id, because both rows carry the name Bea Bolt and placeOf would stop at
    // the first of them.
    const auto rowOf = [this](const QString &personId) {
        const LetteredIndex &full = model->allArrays();
        for (qsizetype sec = 0; sec < full.sectionCount(); ++sec)
            for (qsizetype r = 0; r < full.rowCount(sec); ++r)
                if (model->personObjectInd(full.positionAt(sec, r), sec)->personId() == personId)
                    return IndexPath::indexPathForRow(r, sec);
        return IndexPath();
    };
    // Both cards share the uid bea-bolt, so the id of each row adds the container and the file
    // name to tell them apart.
    const QString defaultCard = QStringLiteral("bea-bolt@default/bea-bolt.vcf");
    const IndexPath place = rowOf(defaultCard);
    ASSERT_FALSE(place.isNull()) << "the default book's card has no row of its own";
    EXPECT_FALSE(rowOf(QStringLiteral("bea-bolt@personal/bea-bolt.vcf")).isNull());
    const PersonObj &card = *model->personObjectInd(model->allArrays().positionAt(place.section, place.row), place.section);
    EXPECT_EQ(card.contactType(), 2);
    EXPECT_EQ(card.containerId(), QStringLiteral("default"));

    mode->switchChanged(place.section, place.row, false);
    EXPECT_TRUE(host.alerts.isEmpty()) << host.alerts.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(mode->cntGroupsChanged(), 1);
    const QStringList members = fileText(QStringLiteral("default"), QStringLiteral("g-team"))
                                    .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)
                                    .filter(QRegularExpression(QStringLiteral("^MEMBER")));
    // Compares the whole list: Anna's line stays first, Bea's follows, and neither a doubled line
    // nor one for the personal card may appear.
    EXPECT_EQ(members, (QStringList{QStringLiteral("MEMBER:urn:uuid:anna-aebi"), QStringLiteral("MEMBER:urn:uuid:bea-bolt")}));
    EXPECT_EQ(fileText(QStringLiteral("personal"), QStringLiteral("bea-bolt")), personalBefore);
    mode->done();
}

TEST_F(StoreGroupTest, FailuresLeaveSwitchMembershipsAndCountsAsTheyWere)
{
    startWith({QStringLiteral("Anna Aebi"), QStringLiteral("Bea Bolt")});
    ASSERT_TRUE(mode->controlBack(QStringLiteral("assignGroup"), parameter()));

    // The contact's card is gone: the add fails and says so.
    ASSERT_TRUE(QFile::remove(cardPath(QStringLiteral("default"), QStringLiteral("bea-bolt"))));
    // The press has to wait until the store has dropped the card; before that, the add might still
    // find it and the failure would not be tested.
    ASSERT_TRUE(waitUntil([this] { return !storeHas(QStringLiteral("bea-bolt")); }));
    // Taken right before the press, since entering the mode may have asked for reloads already.
    const int reloads = host.reloads;
    press(QStringLiteral("Bea Bolt"), false);
    EXPECT_EQ(mode->assignErrors(), 1);
    ASSERT_EQ(host.alerts.size(), 1);
    EXPECT_TRUE(host.alerts.first().startsWith(QLatin1String("Error, ")));
    EXPECT_TRUE(host.alerts.first().contains(QLatin1String("Add to group \"Team\"")));
    EXPECT_EQ(host.reloads, reloads) << "the row keeps its switch";
    EXPECT_FALSE(memberOf(QStringLiteral("Bea Bolt"), QStringLiteral("g-team")));
    EXPECT_EQ(mode->countOfAssign(), 1);

    // The group was deleted meanwhile: adding fails too, removing counts as done.
    ASSERT_TRUE(QFile::remove(cardPath(QStringLiteral("default"), QStringLiteral("g-team"))));
    ASSERT_TRUE(waitUntil([this] { return !storeHasGroup(QStringLiteral("g-team")); }));
    press(QStringLiteral("Anna Aebi"), true);
    EXPECT_FALSE(memberOf(QStringLiteral("Anna Aebi"), QStringLiteral("g-team")));
    // The removal takes the count from 1 to 0 and adds no error, because a person can't be in a
    // group that is gone.
    EXPECT_EQ(mode->countOfAssign(), 0);
    EXPECT_EQ(mode->assignErrors(), 1);
    // Bea's card comes back first, so that the missing group is the only reason left for the next
    // add to fail, as the expected message says.
    writeCard(QStringLiteral("default"), QStringLiteral("bea-bolt"), {QStringLiteral("FN:Bea Bolt")});
    ASSERT_TRUE(waitUntil([this] { return storeHas(QStringLiteral("bea-bolt")); }));
    press(QStringLiteral("Bea Bolt"), false);
    EXPECT_EQ(mode->assignErrors(), 2);
    EXPECT_TRUE(host.alerts.last().contains(GlobalLoc::localized(QStringLiteral("area-group-missing"))));
    EXPECT_EQ(mode->countOfAssign(), 0);
}

TEST_F(OwnGroupTest, SwitchesWriteTheCacheTableWithBoundValuesAndDoneStoresTheCount)
{
    // The apostrophe ends up in the person id. Pasted into the SQL text it would break the
    // statement, so the write succeeds only with bound values.
    startWith({QStringLiteral("Anna O'Hara"), QStringLiteral("Bea Bolt")});
    enterOwnGroup(5);
    EXPECT_EQ(host.searches.size(), 0) << "an own group keeps the list as it is";
    press(QStringLiteral("Anna O'Hara"), false);
    EXPECT_TRUE(host.alerts.isEmpty());
    EXPECT_EQ(rows(QStringLiteral("select vdGroups from tableCache2 where personId='anna-o''hara'")),
              QStringList{QStringLiteral("vd991461")});
    EXPECT_TRUE(memberOf(QStringLiteral("Anna O'Hara"), QStringLiteral("vd991461")));
    mode->done();
    // The count given on entry was 5 and one person was added, so 6 is stored.
    EXPECT_EQ(rows(QStringLiteral("select nrMembers from tableVdGroup where groupId='vd991461'")), QStringList{QStringLiteral("6")});
}

TEST_F(OwnGroupTest, AFailedWriteIsShownAndChangesNothing)
{
    startWith({QStringLiteral("Anna Aebi")});
    enterOwnGroup();
    // The trigger is created after the group is entered, so the load before it is not affected.
    // raise(fail) ends the update with an error and this text, which has to reach the alert.
    exec(QStringLiteral("create trigger refuse before update on tableCache2 begin select raise(fail, 'disk says no'); end"));
    press(QStringLiteral("Anna Aebi"), false);
    ASSERT_EQ(host.alerts.size(), 1);
    EXPECT_TRUE(host.alerts.first().contains(QLatin1String("Add to group \"Club\"")));
    EXPECT_TRUE(host.alerts.first().contains(QLatin1String("disk says no")));
    EXPECT_FALSE(memberOf(QStringLiteral("Anna Aebi"), QStringLiteral("vd991461")));
    EXPECT_EQ(mode->countOfAssign(), 0);
}

TEST_F(OwnGroupTest, ANegativeCountIsStoredAsZero)
{
    startWith({QStringLiteral("Anna Aebi")});
    // Marks the membership directly in the table, before the load in enterOwnGroup brings it into
    // the model. The group's count stays 0, so removing Anna gives 0 - 1 = -1, which done raises
    // to 0.
    exec(QStringLiteral("update tableCache2 set vdGroups='vd991461'"));
    enterOwnGroup(0);
    press(QStringLiteral("Anna Aebi"), true);
    EXPECT_EQ(mode->countOfAssign(), -1);
    mode->done();
    EXPECT_EQ(rows(QStringLiteral("select nrMembers from tableVdGroup where groupId='vd991461'")), QStringList{QStringLiteral("0")});
}

TEST_F(OwnGroupTest, AllOnCommitsEveryFiftyRowsAndAtTheEnd)
{
    QStringList names;
    for (int i = 0; i < 120; ++i)
        names.append(QStringLiteral("Person P%1").arg(i, 3, 10, QLatin1Char('0')));
    startWith(names);
    enterOwnGroup();
    int commits = 0;
    // Set after enterOwnGroup, so commits made while loading are not counted. The hook belongs to
    // this one connection and is removed right after the run, as it points to a local counter.
    sqlite3_commit_hook(db(), countCommits, &commits);
    ASSERT_TRUE(runAll(true));
    sqlite3_commit_hook(db(), nullptr, nullptr);
    // 120 rows give a commit at 50, one at 100 and one at the end for the last 20.
    EXPECT_EQ(commits, 3);
    EXPECT_EQ(mode->counterAssignedAll(), 120);
    EXPECT_EQ(host.panel.progressStatus()->text(), QStringLiteral("Successful (changed: 120)"));
    EXPECT_TRUE(host.interaction);
    EXPECT_TRUE(host.allButtons);
    EXPECT_EQ(sqliteProgram(QStringLiteral("select count(*) from tableCache2 where vdGroups='vd991461'")),
              QStringList{QStringLiteral("120")});

    // Everything on already: the run changes nothing and says so.
    ASSERT_TRUE(runAll(true));
    EXPECT_EQ(host.panel.progressStatus()->text(), QStringLiteral("Successful (changed: 0)"));
}

TEST_F(OwnGroupTest, CancelKeepsAndCommitsTheRowsDone)
{
    QStringList names;
    for (int i = 0; i < 80; ++i)
        names.append(QStringLiteral("Person P%1").arg(i, 3, 10, QLatin1Char('0')));
    startWith(names);
    enterOwnGroup();
    host.onRowChanged = [this] {
        // Cancels from within the run, as the 30th row is reported. The comparison is for
        // equality, so cancel is called once.
        if (host.rowsChanged == 30)
            mode->cancel();
    };
    ASSERT_TRUE(runAll(true));
    EXPECT_EQ(mode->counterAssignedAll(), 30);
    EXPECT_EQ(host.panel.progressStatus()->text(), QStringLiteral("Cancelled (changed: 30)"));
    // 30 rows are fewer than the 50 that bring a commit during the run, so another program sees
    // them only if cancelling commits as well.
    EXPECT_EQ(sqliteProgram(QStringLiteral("select count(*) from tableCache2 where vdGroups='vd991461'")),
              QStringList{QStringLiteral("30")});
    EXPECT_FALSE(toolBox->assignAllMode());
}
