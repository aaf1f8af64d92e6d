#include "ListFixture.h"

#include "contacts/ContactServices.h"
#include "contacts/EmptySourceCounts.h"
#include "contacts/PersonObj.h"
#include "contacts/VdGroups.h"
#include "core/ToolBox.h"
#include "core/StoredFormats.h"
#include "list/ContactListModel.h"
#include "list/ListLoad.h"
#include "list/ListPartRead.h"
#include "list/ListRows.h"
#include "list/LoadFolding.h"
#include "list/SearchFields.h"
#include "list/SectionKeys.h"

#include <QLoggingCategory>

#include <sqlite3.h>

#include <algorithm>

#include <optional>

namespace {

QStringList groupNames(const PersonObj &person)
{
    QStringList names;
    for (const AssignedObj &group : person.arrayGroups())
        names.append(group.groupName());
    return names;
}

// Address books in four folders, one of them with a quote in its name and
// hidden, with a contact linked across three of them.
class ListLoadTest : public ListFixture
{
protected:
    void writeTree()
    {
        writeContainerFile(QStringLiteral("default"), QStringLiteral("displayname"), QStringLiteral("Contacts"));
        writeCard(QStringLiteral("default"), QStringLiteral("anna"), {QStringLiteral("FN:Anna Weber"), QStringLiteral("N:Weber;Anna;;;")});
        writeCard(QStringLiteral("default"), QStringLiteral("lea"), {QStringLiteral("FN:Lea Link"), QStringLiteral("N:Link;Lea;;;")});
        writeGroup(QStringLiteral("default"), QStringLiteral("g-friends"), QStringLiteral("Friends"),
                   {QStringLiteral("anna"), QStringLiteral("lea")});
        writeCard(QStringLiteral("archive"), QStringLiteral("lea"), {QStringLiteral("FN:Lea Link"), QStringLiteral("N:Link;Lea;;;")});
        writeCard(QStringLiteral("archive"), QStringLiteral("otto"), {QStringLiteral("FN:Otto Ost"), QStringLiteral("N:Ost;Otto;;;")});
        writeContainerFile(QStringLiteral("work"), QStringLiteral("type"), QStringLiteral("carddav"));
        writeCard(QStringLiteral("work"), QStringLiteral("lea"), {QStringLiteral("FN:Lea Link"), QStringLiteral("N:Link;Lea;;;")});
        writeCard(QStringLiteral("work"), QStringLiteral("otto"), {QStringLiteral("FN:Otto Ost"), QStringLiteral("N:Ost;Otto;;;")});
        writeGroup(QStringLiteral("work"), QStringLiteral("g-team"), QStringLiteral("Team"), {QStringLiteral("lea")});
        writeCard(QStringLiteral("o'brien"), QStringLiteral("quinn"), {QStringLiteral("FN:Quinn Quote"), QStringLiteral("N:Quote;Quinn;;;")});
    }

    // Thousands of rows, every seventh contact held by a second container as
    // well, whose row puts it in an own group; every 500th has no sort name.
    ListLoad::Settings fillThousands()
    {
        writeTree();
        start();
        exec(QStringLiteral("delete from tableCache2"));
        exec(QStringLiteral("insert into tableVdGroup values ('vd991461','Club',1,0)"));
        const QString columns = QStringLiteral(
            "insert into tableCache2 (personId,containerId,sortFirstName,sortLastName,displayName,kind,profilePhoto,"
            "contactType,vdGroups,notes) ");
        const QString numbers = QStringLiteral("with recursive n(i) as (select 0 union all select i+1 from n where i<2999) ");
        exec(numbers + columns
             + QStringLiteral("select printf('m%04d',i),'default',printf('Name %04d',2999-i),'',printf('Name %04d',i),"
                              "0,0,0,'',printf('note %d',i) from n"));
        // Every seventh contact is held by "work" too, whose card is in the
        // own group; every 500th has a NULL sort name.
        exec(numbers + columns
             + QStringLiteral("select printf('m%04d',i),'work','','','',0,0,0,'vd991461',null from n where i%7=0"));
        exec(QStringLiteral("update tableCache2 set sortFirstName=null where personId in "
                            "(select printf('m%04d',i) from (with recursive n(i) as (select 0 union all select i+500 "
                            "from n where i<2500) select i from n))"));

        VdGroups &vdGroups = toolBox->contactServices().vdGroups();
        vdGroups.readAllGroups(4);
        ListLoad::Settings settings;
        settings.preferredContainer = QStringLiteral("work");
        settings.vdGroups = vdGroups.memberCounts();
        toolBox->contactServices().emptySourceCounts().clear();
        return settings;
    }

    // What a read of fillThousands() must give.
    void checkThousands(const ListLoad::Result &result)
    {
        ASSERT_FALSE(result.failed);
        ASSERT_EQ(result.persons.size(), 3000);
        ASSERT_EQ(result.entries.size(), 3000);
        for (qsizetype i = 0; i < result.persons.size(); ++i) {
            const PersonObj &person = result.persons.at(i);
            const QString id = QStringLiteral("m%1").arg(i, 4, 10, QLatin1Char('0'));
            SCOPED_TRACE(id.toStdString());
            ASSERT_EQ(person.personId(), id);
            EXPECT_EQ(person.indPerson(), i);
            EXPECT_EQ(person.displayFirstName(), QStringLiteral("Name %1").arg(i, 4, 10, QLatin1Char('0')));
            EXPECT_EQ(person.notes(), QStringLiteral("note %1").arg(i));
            const bool held = i % 7 == 0;
            EXPECT_EQ(person.containerId(), held ? QStringLiteral("work") : QStringLiteral("default"));
            EXPECT_EQ(person.arrayContainer(), held ? (QStringList{QStringLiteral("default"), QStringLiteral("work")})
                                                    : QStringList{QStringLiteral("default")});
            EXPECT_EQ(groupNames(person), held ? QStringList{QStringLiteral("Club")} : QStringList());
            const SectionKeys::Entry &entry = result.entries.at(i);
            EXPECT_EQ(entry.position, i);
            EXPECT_EQ(entry.personId, id);
            EXPECT_EQ(entry.sortName, i % 500 == 0 ? QStringLiteral("")
                                                   : QStringLiteral("Name %1").arg(2999 - i, 4, 10, QLatin1Char('0')));
        }
        const VdMemberCounts &members = result.vdGroupMembers;
        EXPECT_EQ(members.members(QStringLiteral("vd991461")), 429);
        // Contacts in no group count for each of their containers.
        const EmptySourceCounts &empty = toolBox->contactServices().emptySourceCounts();
        EXPECT_EQ(empty.countOf(QStringLiteral("default")), 3000 - 429);
        EXPECT_EQ(empty.countOf(QStringLiteral("work")), 0);
    }

    const PersonObj *person(const QString &name) const
    {
        for (const PersonObj &p : model->areaPersonArray())
            if (p.displayFirstName() == name)
                return &p;
        return nullptr;
    }
};

QStringList warnings;
void collectWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtWarningMsg)
        warnings.append(message);
}

} // namespace

TEST(ListLoadStatement, OneBoundParameterPerHiddenContainer)
{
    const QString head = QStringLiteral(
        "select personId,containerId,sortFirstName,sortLastName,displayName,department,company,kind,profilePhoto,"
        "labelPhone,valuePhone,searchPhone,labelMail,valueMail,vdGroups,address,firstName,lastName,nickname,notes,"
        "contactType from tableCache2");
    EXPECT_EQ(ListLoad::statementText(0), head + QStringLiteral(" order by personId,containerId"));
    EXPECT_EQ(ListLoad::statementText(2),
              head + QStringLiteral(" where containerId not in (?,?) order by personId,containerId"));
    EXPECT_EQ(ListLoad::hiddenIdentifiers(QStringLiteral("o'brien£§-x")),
              (QStringList{QStringLiteral("o'brien"), QStringLiteral("x")}));
    EXPECT_TRUE(ListLoad::hiddenIdentifiers(QString()).isEmpty());
}

TEST(ListLoadStatement, PreferredContainerIsTheDefaultUnlessItIsHidden)
{
    EXPECT_EQ(ListLoad::preferredContainer(QStringLiteral("default"), {QStringLiteral("work")}, QStringLiteral("work")),
              QStringLiteral("default"));
    EXPECT_EQ(ListLoad::preferredContainer(QStringLiteral("default"), {QStringLiteral("default")}, QStringLiteral("work")),
              QStringLiteral("work"));
}

TEST_F(ListLoadTest, EveryShownContactOnceUnderLetteredHeadersWithHiddenQuotedSourceLeftOut)
{
    writeTree();
    StoredFormats::writeUserDefaultsStringValue(QStringLiteral("settingsHiddenSources"), QStringLiteral("o'brien"));
    start();
    ASSERT_TRUE(loadNow());
    EXPECT_EQ(shownLayout(), QStringLiteral("A:Anna Weber L:Lea Link O:Otto Ost"));
    EXPECT_EQ(panel.countText, QStringLiteral("3 entries"));
    EXPECT_EQ(panel.searchField.value(0), QStringLiteral("1"));
    EXPECT_TRUE(model->firstStartupCompleted());

    StoredFormats::writeUserDefaultsStringValue(QStringLiteral("settingsHiddenSources"), QString());
    ASSERT_TRUE(loadNow());
    EXPECT_EQ(shownLayout(), QStringLiteral("A:Anna Weber L:Lea Link O:Otto Ost Q:Quinn Quote"));
}

TEST_F(ListLoadTest, LinkedContactMergesIntoOneRecordOfThePreferredContainer)
{
    writeTree();
    start();
    exec(QStringLiteral("insert into tableVdGroup values ('vd991461','Club',1,7),('vd991462','Choir',1,0)"));
    exec(QStringLiteral("update tableCache2 set vdGroups='vd991461' where personId='lea'"));
    exec(QStringLiteral("update tableCache2 set vdGroups='vd991462' where personId='anna'"));
    ASSERT_TRUE(loadNow());

    const PersonObj *lea = person(QStringLiteral("Lea Link"));
    ASSERT_TRUE(lea);
    EXPECT_EQ(lea->containerId(), QStringLiteral("default"));
    EXPECT_EQ(lea->arrayContainer(),
              (QStringList{QStringLiteral("archive"), QStringLiteral("default"), QStringLiteral("work")}));
    EXPECT_EQ(groupNames(*lea), (QStringList{QStringLiteral("Club"), QStringLiteral("Friends"), QStringLiteral("Team")}));
    // The preferred container is not among Otto's: he keeps his first.
    const PersonObj *otto = person(QStringLiteral("Otto Ost"));
    ASSERT_TRUE(otto);
    EXPECT_EQ(otto->containerId(), QStringLiteral("archive"));

    // Stale member counts are corrected, a contact held by several
    // containers counting once.
    EXPECT_EQ(rows(QStringLiteral("select groupId, nrMembers from tableVdGroup order by groupId")),
              (QStringList{QStringLiteral("vd991461|1"), QStringLiteral("vd991462|1")}));
}

TEST_F(ListLoadTest, AStatementThatCannotBePreparedIsReportedAndLeavesTheListEmpty)
{
    writeTree();
    start();
    ASSERT_FALSE(model->areaPersonArray().isEmpty());
    exec(QStringLiteral("alter table tableCache2 rename to tableCacheAway"));
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
    loadNow();
    qInstallMessageHandler(previous);
    EXPECT_TRUE(model->areaPersonArray().isEmpty());
    EXPECT_EQ(shownLayout(), QString());
    EXPECT_TRUE(warnings.filter(QStringLiteral("select from table cache failed: no such table: tableCache2")).size() == 1)
        << warnings.join(QLatin1Char('\n')).toStdString();
    exec(QStringLiteral("alter table tableCacheAway rename to tableCache2"));
}

// Thousands of rows, every seventh contact held by a second container as
// well: each contact becomes one record at its place in identifier order,
// its later row merged in, and the counts take every contact once; the same
// whether the records are made by the reading thread or by the folding's
// threads, several runs at once.
TEST_F(ListLoadTest, ManyContactsEachOnceInOrderWithTheirLaterRowsMerged)
{
    const ListLoad::Settings settings = fillThousands();
    for (const bool besideTheRead : {false, true}) {
        SCOPED_TRACE(besideTheRead ? "made beside the read" : "made by the read");
        toolBox->contactServices().emptySourceCounts().clear();
        std::optional<LoadFolding> folding;
        if (besideTheRead)
            folding.emplace(model->nameDisplaySettings(), SectionKeys::listCollator(), settings.sortByLastName);
        const ListLoad::Result result = ListLoad::read(db(), settings, toolBox->contactServices(), toolBox.get(),
                                                       nullptr, {}, folding ? &*folding : nullptr);
        checkThousands(result);
    }
}

namespace {

// Notes what a read hands over, as it hands it over.
class RecordingFollower : public ListLoad::Follower
{
public:
    struct Run
    {
        qsizetype from = 0;
        qsizetype to = 0;
        // Containers of each record as its run made it.
        QList<qsizetype> containers;
    };

    void rowsRead(const std::function<void()> &fill, const PersonObj *records, qsizetype room, qsizetype from,
                  qsizetype to) override
    {
        EXPECT_GE(room, to);
        fill();
        Run run{from, to, {}};
        for (qsizetype i = from; i < to; ++i)
            run.containers.append(records[i].arrayContainer().size());
        runs.append(run);
        waitedSinceLastRun = false;
    }
    void wait() override { waitedSinceLastRun = true; }

    QList<Run> runs;
    bool waitedSinceLastRun = false;
};

} // namespace

// Rows reach a follower in runs of whole contacts, each once (the contacts
// on both sides of a run's end have a third row, read after their first
// ones): what a run makes is the finished record. The list is read in parts
// at once, so runs come in no set order. The read waits for the follower
// before it returns.
TEST_F(ListLoadTest, AFollowerGetsEveryRecordOnceWhenCompleteAndIsWaitedFor)
{
    const ListLoad::Settings settings = fillThousands();
    exec(QStringLiteral("insert into tableCache2 (personId,containerId,sortFirstName,kind,contactType) "
                        "select printf('m%04d',i),'zz','x',0,0 from (select 1023 as i union select 1024 "
                        "union select 2047 union select 2048)"));
    RecordingFollower follower;
    const ListLoad::Result result =
        ListLoad::read(db(), settings, toolBox->contactServices(), toolBox.get(), nullptr, {}, &follower);

    ASSERT_EQ(result.persons.size(), 3000);
    ASSERT_GT(follower.runs.size(), 1);
    QList<RecordingFollower::Run> runs = follower.runs;
    std::sort(runs.begin(), runs.end(),
              [](const RecordingFollower::Run &a, const RecordingFollower::Run &b) { return a.from < b.from; });
    qsizetype next = 0;
    for (const RecordingFollower::Run &run : std::as_const(runs)) {
        ASSERT_EQ(run.from, next);
        EXPECT_LE(run.to - run.from, ListLoad::followerRun);
        for (qsizetype i = run.from; i < run.to; ++i)
            EXPECT_EQ(run.containers.at(i - run.from), result.persons.at(i).arrayContainer().size()) << i;
        next = run.to;
    }
    EXPECT_EQ(next, 3000);
    EXPECT_EQ(result.persons.at(1024).arrayContainer().size(), 2);
    EXPECT_TRUE(follower.waitedSinceLastRun);
}

// The search texts and collation keys made on other cores during the read
// are those the finished list would give.
TEST_F(ListLoadTest, FieldsAndKeysMadeBesideTheReadEqualThoseMadeAfterIt)
{
    const ListLoad::Settings settings = fillThousands();
    const NameDisplaySettings names = model->nameDisplaySettings();
    const QCollator collator = SectionKeys::listCollator();
    LoadFolding folding(names, collator, settings.sortByLastName);
    const ListLoad::Result result =
        ListLoad::read(db(), settings, toolBox->contactServices(), toolBox.get(), nullptr, {}, &folding);

    LoadFolding::Made made;
    ASSERT_TRUE(folding.take(result.persons.size(), made));
    const QList<SearchFields> &fields = made.fields;
    const QList<SearchFields> after = SearchFields::ofAll(result.persons, names);
    ASSERT_EQ(fields.size(), after.size());
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const SearchFields &a = fields.at(i);
        const SearchFields &b = after.at(i);
        for (int f = 0; f < SearchFields::fieldCount; ++f) {
            const auto field = SearchFields::Field(f);
            EXPECT_EQ(a.text(field), b.text(field)) << i << " field " << f;
        }
    }
    EXPECT_EQ(SectionKeys::sortedPositions(result.entries, made.keys),
              SectionKeys::sortedPositions(result.entries, collator));
    ASSERT_EQ(made.letters.size(), std::size_t(result.entries.size()));
    for (qsizetype i = 0; i < result.entries.size(); ++i)
        EXPECT_EQ(made.letters[std::size_t(i)], SectionKeys::keyOfSortName(result.entries.at(i).sortName)) << i;

    // A cancelled read leaves the work incomplete: nothing to take.
    const std::atomic<bool> cancel{true};
    LoadFolding cut(names, collator, settings.sortByLastName, &cancel);
    const ListLoad::Result cancelled =
        ListLoad::read(db(), settings, toolBox->contactServices(), toolBox.get(), &cancel, {}, &cut);
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_FALSE(cut.take(cancelled.persons.size(), made));
}

namespace {

// What a read gives, one line per record, for comparing two reads.
QStringList describe(const ListLoad::Result &result)
{
    QStringList lines;
    for (qsizetype i = 0; i < result.persons.size(); ++i) {
        const PersonObj &person = result.persons.at(i);
        const SectionKeys::Entry &entry = result.entries.at(i);
        lines.append(QStringList{person.personId(), person.containerId(), person.arrayContainer().join(u','),
                                 groupNames(person).join(u','), QString::number(person.indPerson()),
                                 entry.personId, entry.sortName, QString::number(entry.position)}
                         .join(u'|'));
    }
    return lines;
}

} // namespace

// A large list whose records are made beside the read is read in parts, on
// connections of their own: it gives the records the one statement over the
// shared connection gives, with or without hidden containers, and counts
// every contact once.
TEST_F(ListLoadTest, AListReadInPartsGivesWhatOneStatementGives)
{
    ListLoad::Settings settings = fillThousands();
    const QList<QStringList> hiddenCases = {{}, {QStringLiteral("work")}, {QStringLiteral("default")}};
    for (const QStringList &hidden : hiddenCases) {
        SCOPED_TRACE(hidden.join(u',').toStdString());
        settings.hiddenSources = hidden;
        toolBox->contactServices().emptySourceCounts().clear();
        const ListLoad::Result whole =
            ListLoad::read(db(), settings, toolBox->contactServices(), toolBox.get());
        const qsizetype emptyWhole = toolBox->contactServices().emptySourceCounts().countOf(QStringLiteral("default"));
        toolBox->contactServices().emptySourceCounts().clear();
        LoadFolding folding(model->nameDisplaySettings(), SectionKeys::listCollator(), settings.sortByLastName);
        const ListLoad::Result parted = ListLoad::read(db(), settings, toolBox->contactServices(), toolBox.get(),
                                                       nullptr, {}, &folding);
        ASSERT_FALSE(parted.failed);
        ASSERT_FALSE(whole.persons.isEmpty());
        EXPECT_EQ(describe(parted), describe(whole));
        EXPECT_EQ(parted.vdGroupMembers.members(QStringLiteral("vd991461")),
                  whole.vdGroupMembers.members(QStringLiteral("vd991461")));
        EXPECT_EQ(toolBox->contactServices().emptySourceCounts().countOf(QStringLiteral("default")), emptyWhole);
    }
}

// The parts together hand over every contact once, each run at the place
// its part counted for it; a read that cannot be split is left whole.
TEST_F(ListLoadTest, PartsCoverEveryContactOnceOrTheReadIsLeftWhole)
{
    fillThousands();
    const auto readParts = [this](qsizetype rows, QList<ListPartRead::Run> *runs) {
        ListPartRead parts(QStringLiteral("select personId,containerId from tableCache2"), {}, 2, 0,
                           ListLoad::followerRun, nullptr);
        if (!parts.start(db(), rows))
            return qsizetype(-1);
        ListPartRead::Run run;
        while (parts.next(run))
            runs->append(run);
        EXPECT_EQ(parts.failure(), QString());
        return parts.contacts();
    };

    QList<ListPartRead::Run> runs;
    ASSERT_EQ(readParts(3429, &runs), 3000);
    std::sort(runs.begin(), runs.end(),
              [](const ListPartRead::Run &a, const ListPartRead::Run &b) { return a.from < b.from; });
    qsizetype next = 0;
    QSet<qint32> bases;
    for (const ListPartRead::Run &run : std::as_const(runs)) {
        ASSERT_EQ(run.from, next);
        bases.insert(run.base);
        // The rows carry their places within the part; the first and last
        // of the run are its first and last contact.
        EXPECT_EQ(run.base + run.rows->position(0), run.from);
        EXPECT_EQ(run.base + run.rows->position(run.rows->size() - 1), run.to - 1);
        EXPECT_EQ(run.rows->text(0, 0), QStringLiteral("m%1").arg(run.from, 4, 10, QLatin1Char('0')));
        next = run.to;
    }
    EXPECT_EQ(next, 3000);
    EXPECT_GE(bases.size(), 2);

    // Too few rows for two parts; a row without an identifier, which no
    // bound would take in; a database without a write-ahead log, where a
    // reader of its own would hold up the program's writes.
    runs.clear();
    EXPECT_EQ(readParts(2 * ListPartRead::leastPartRows - 1, &runs), -1);
    exec(QStringLiteral("insert into tableCache2 (personId,containerId) values (null,'default')"));
    EXPECT_EQ(readParts(3430, &runs), -1);
    exec(QStringLiteral("delete from tableCache2 where personId is null"));
    exec(QStringLiteral("PRAGMA journal_mode=delete"));
    EXPECT_EQ(readParts(3429, &runs), -1);
    exec(QStringLiteral("PRAGMA journal_mode=wal"));
    EXPECT_EQ(readParts(3429, &runs), 3000);
}
