#include "list/ListLoad.h"

#include "contacts/ContactServices.h"
#include "contacts/ContainerObj.h"
#include "contacts/ContainersAndGroups.h"
#include "contacts/EmptySourceCounts.h"
#include "contacts/Memberships.h"
#include "contacts/PersonFields.h"
#include "contacts/PersonObj.h"
#include "core/Database.h"
#include "core/SqlStatement.h"
#include "core/StoredFormats.h"
#include "list/ContactRuns.h"
#include "list/ListPartRead.h"
#include "list/ListRows.h"
#include "list/PackedTexts.h"
#include "list/SharedGroupLists.h"

#include <sqlite3.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <future>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace {

enum Column {
    personIdColumn,
    containerIdColumn,
    sortFirstNameColumn,
    sortLastNameColumn,
    displayNameColumn,
    departmentColumn,
    companyColumn,
    kindColumn,
    profilePhotoColumn,
    labelPhoneColumn,
    valuePhoneColumn,
    searchPhoneColumn,
    labelMailColumn,
    valueMailColumn,
    vdGroupsColumn,
    addressColumn,
    firstNameColumn,
    lastNameColumn,
    nicknameColumn,
    notesColumn,
    contactTypeColumn,
};

constexpr qint64 individualCardType = 2;

// The list's columns, in the order of Column.
const QString statementColumns = QStringLiteral(
    "select personId,containerId,sortFirstName,sortLastName,displayName,department,company,kind,profilePhoto,"
    "labelPhone,valuePhone,searchPhone,labelMail,valueMail,vdGroups,address,firstName,lastName,nickname,notes,"
    "contactType from tableCache2");

constexpr int columnCount = contactTypeColumn + 1;
constexpr std::uint64_t integerColumns =
    (std::uint64_t(1) << kindColumn) | (std::uint64_t(1) << profilePhotoColumn) | (std::uint64_t(1) << contactTypeColumn);

// Checked between rows; a statement over tens of thousands of rows then
// stops soon after a cancel.
constexpr qsizetype cancelCheckEvery = 256;

// Texts that many contacts hold alike (container identifiers, the joined
// labels of phones and mail addresses): one string for all equal ones of a
// run of rows instead of one each.
class SharedTexts
{
public:
    explicit SharedTexts(const ListRows &rows)
        : m_rows(rows)
    {
    }
    QString text(qsizetype row, int column)
    {
        const QByteArrayView bytes = m_rows.utf8(row, column);
        if (bytes.isEmpty())
            return m_rows.text(row, column);
        const std::string_view key(bytes.data(), std::size_t(bytes.size()));
        auto shared = m_texts.find(key);
        if (shared == m_texts.end())
            shared = m_texts.emplace(key, m_rows.text(row, column)).first;
        return shared->second;
    }

private:
    const ListRows &m_rows;
    // Keyed by the bytes in the rows, which outlive this.
    std::unordered_map<std::string_view, QString> m_texts;
};

// The texts each contact has of its own, made into one block per run.
enum PackedText {
    packedPersonId,
    packedSortFirstName,
    packedSortLastName,
    packedDisplayName,
    packedFirstName,
    packedLastName,
    packedNickname,
    packedDepartment,
    packedCompany,
    packedValuePhone,
    packedSearchPhone,
    packedValueMail,
    packedAddress,
    packedNotes,
};
constexpr std::array<int, packedNotes + 1> packedColumns = {
    personIdColumn,  sortFirstNameColumn, sortLastNameColumn, displayNameColumn, firstNameColumn,
    lastNameColumn,  nicknameColumn,      departmentColumn,   companyColumn,     valuePhoneColumn,
    searchPhoneColumn, valueMailColumn,   addressColumn,      notesColumn,
};

// Fills a record constructed in place in the list: a record is large, and
// building it elsewhere to move it there would touch it twice.
void fillRecordOfRow(PersonObj &person, const ListRows &rows, const PackedTexts &packed, SharedTexts &shared,
                     qsizetype row, ToolBox *toolBox)
{
    const auto text = [&packed, row](PackedText which) { return packed.text(row, which); };
    person.setToolBox(toolBox);
    person.setNrType(1);
    person.setPersonId(text(packedPersonId));
    person.setSortFirstName(text(packedSortFirstName));
    person.setSortLastName(text(packedSortLastName));
    QString displayName = text(packedDisplayName);
    person.setDisplayFirstName(displayName);
    person.setDisplayLastName(std::move(displayName));
    NameObj &names = person.names();
    names.setFirstName(text(packedFirstName));
    names.setLastName(text(packedLastName));
    names.setNickname(text(packedNickname));
    names.setDepartment(text(packedDepartment));
    names.setCompany(text(packedCompany));
    person.setIsPerson(rows.integer(row, kindColumn) == 0);
    person.setProfilePhoto(rows.integer(row, profilePhotoColumn));
    person.setLabelPhone(shared.text(row, labelPhoneColumn));
    person.setValuePhone(text(packedValuePhone));
    person.setSearchPhone(text(packedSearchPhone));
    person.setLabelMail(shared.text(row, labelMailColumn));
    person.setValueMail(text(packedValueMail));
    person.setAddress(text(packedAddress));
    person.setNotes(text(packedNotes));
    person.setContactType(rows.integer(row, contactTypeColumn));
}

// What the records of every run are made with; lives as long as the read.
struct RecordMaking
{
    const ListLoad::Settings &settings;
    ContactServices &services;
    ToolBox *toolBox;
    std::shared_ptr<const ContainersModel> model;
    QStringList modelContainerIds;
    // For each container of the model, a list of it alone: what most
    // records hold as their containers.
    QHash<QString, QStringList> containerAlone;
};

// Makes the records of one run of rows in their places. The rows of a
// contact held by several containers are neighbours within one run and
// merge into its record. Runs of one read may be made on several threads
// at once: each counts into its own counts and adds them up at the end.
// The rows' positions count from `base`.
void makeRecords(const RecordMaking &making, const ListRows &rows, PersonObj *persons, SectionKeys::Entry *entries,
                 qint32 base = 0)
{
    const ContainersModel &model = *making.model;
    Memberships &memberships = making.services.memberships();
    const Memberships::Sources groupSources = memberships.sources();
    EmptySourceCounts emptySources;
    // Memberships count members per row; the load counts per contact later.
    VdMemberCounts perRow = making.settings.vdGroups;
    SharedTexts shared(rows);
    const PackedTexts packed(rows, packedColumns);
    SharedGroupLists groupLists;
    for (qsizetype row = 0; row < rows.size(); ++row) {
        const qint32 position = base + rows.position(row);
        PersonObj &person = persons[position];
        // Its memberships are complete with its last row.
        const bool lastOfContact = row + 1 == rows.size() || base + rows.position(row + 1) != position;
        const QString containerId = shared.text(row, containerIdColumn);
        const QString vdGroups = rows.text(row, vdGroupsColumn);
        if (row > 0 && base + rows.position(row - 1) == position) {
            if (containerId == making.settings.preferredContainer)
                person.setContainerId(containerId);
            emptySources.countEmptySources(person, QString(), 0, model);
            person.arrayContainer().append(containerId);
            memberships.addGroupsToPersonObj(person, vdGroups, perRow, groupSources);
            person.removeDuplicateGroups();
            emptySources.countEmptySources(person, QString(), 1, model);
            if (lastOfContact)
                groupLists.share(person.arrayGroups());
            continue;
        }
        fillRecordOfRow(person, rows, packed, shared, row, making.toolBox);
        person.setIndPerson(position);
        const auto alone = making.containerAlone.constFind(containerId);
        if (alone != making.containerAlone.cend())
            PersonFields::addContainer(containerId, person, making.modelContainerIds, alone.value());
        else
            PersonFields::addContainer(containerId, person, making.modelContainerIds);
        memberships.addGroupsToPersonObj(person, vdGroups, perRow, groupSources);
        emptySources.countEmptySources(person, QString(), 1, model);
        if (lastOfContact)
            groupLists.share(person.arrayGroups());
        QString sortName = making.settings.sortByLastName ? person.sortLastName() : person.sortFirstName();
        entries[position] = SectionKeys::Entry{std::move(sortName), person.personId(), position};
    }
    making.services.emptySourceCounts().add(emptySources);
}

// Holds the connection's own lock while one row is stepped to and copied.
// Every column read would otherwise take and release it (the shared
// connection is serialised), a few dozen times per row; re-entering it from
// the thread that holds it is cheap.
class ConnectionHold
{
public:
    explicit ConnectionHold(sqlite3 *db)
        : m_mutex(sqlite3_db_mutex(db))
    {
        sqlite3_mutex_enter(m_mutex);
    }
    ~ConnectionHold() { sqlite3_mutex_leave(m_mutex); }
    ConnectionHold(const ConnectionHold &) = delete;
    ConnectionHold &operator=(const ConnectionHold &) = delete;

private:
    sqlite3_mutex *m_mutex;
};

// Collects the rows as they are stepped to, gives each the position of its
// contact's record, and hands them over in runs of complete contacts: to
// the follower, whose threads make the records, or, without one, makes them
// at once. With a follower the places of the records are made on a thread
// of their own while the first rows are read; runs wait until they are
// ready. Waits for the follower whenever the records could move (before the
// lists grow and when the read ends, on every way out).
class RowRuns
{
public:
    RowRuns(const RecordMaking &making, ListLoad::Result &result, ListLoad::Follower *follower, qsizetype expected)
        : m_making(making)
        , m_result(result)
        , m_follower(follower)
    {
        // Reserved first: a list that grows by resizing alone takes the
        // next power of two in bytes.
        const auto makePlaces = [&result, expected] {
            result.persons.reserve(expected);
            result.persons.resize(expected);
            result.entries.reserve(expected);
            result.entries.resize(expected);
        };
        if (m_follower)
            m_places = std::async(std::launch::async, makePlaces);
        else
            makePlaces();
    }
    ~RowRuns() { settle(); }
    RowRuns(const RowRuns &) = delete;
    RowRuns &operator=(const RowRuns &) = delete;

    void add(const SqlStatement &statement)
    {
        // A new contact after a full run: every contact before it is complete.
        if (m_rows.add(statement))
            closeRun(m_rows.takeComplete());
    }
    // After the last row; the number of contacts.
    qsizetype finish()
    {
        if (m_rows.hasRest())
            closeRun(m_rows.takeRest());
        placesReady(true);
        handOverPending();
        settle();
        return m_handedTo;
    }
    // After a cancel; the contacts whose records were made.
    qsizetype stop()
    {
        settle();
        return m_handedTo;
    }

private:
    struct Run
    {
        std::shared_ptr<const ListRows> rows;
        qsizetype to = 0;
    };

    void closeRun(ContactRuns::Run run)
    {
        m_pending.push_back(Run{std::make_shared<const ListRows>(std::move(run.rows)), run.to});
        if (placesReady(false))
            handOverPending();
    }
    bool placesReady(bool wait)
    {
        if (!m_places.valid())
            return true;
        if (!wait && m_places.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return false;
        m_places.get();
        return true;
    }
    void handOverPending()
    {
        for (Run &run : m_pending) {
            makeRoomFor(run.to);
            handOver(std::move(run.rows), std::exchange(m_handedTo, run.to), run.to);
        }
        m_pending.clear();
    }
    void handOver(std::shared_ptr<const ListRows> rows, qsizetype from, qsizetype to)
    {
        PersonObj *persons = m_result.persons.data();
        SectionKeys::Entry *entries = m_result.entries.data();
        const RecordMaking &making = m_making;
        if (!m_follower) {
            makeRecords(making, *rows, persons, entries);
            return;
        }
        m_follower->rowsRead([&making, rows, persons, entries] { makeRecords(making, *rows, persons, entries); },
                             persons, m_result.persons.size(), from, to);
    }
    // Rows beyond the count taken before the statement (another writer on
    // the connection in between) grow the lists, once nobody writes in them.
    void makeRoomFor(qsizetype count)
    {
        if (count <= m_result.persons.size())
            return;
        if (m_follower)
            m_follower->wait();
        const qsizetype room = count + m_result.persons.size() / 4 + ListLoad::followerRun;
        m_result.persons.resize(room);
        m_result.entries.resize(room);
    }
    void settle()
    {
        if (m_places.valid())
            m_places.get();
        if (m_follower)
            m_follower->wait();
    }

    const RecordMaking &m_making;
    ListLoad::Result &m_result;
    ListLoad::Follower *m_follower;
    std::future<void> m_places;
    ContactRuns m_rows{columnCount, integerColumns, ListLoad::followerRun};
    std::vector<Run> m_pending;
    // The end of the contacts handed over.
    qsizetype m_handedTo = 0;
};

// The read as one statement over the shared connection; the number of
// contacts read, none when the statement could not be prepared.
std::optional<qsizetype> readWhole(sqlite3 *db, const RecordMaking &making, ListLoad::Follower *follower,
                                   const std::atomic<bool> *cancel, qsizetype expected, ListLoad::Result &result)
{
    const ListLoad::Settings &settings = making.settings;
    SqlStatement statement(db, ListLoad::statementText(settings.hiddenSources.size()));
    if (!statement.isPrepared()) {
        Database::reportFailure(ListLoad::failureText, db);
        result.failed = true;
        return std::nullopt;
    }
    for (qsizetype i = 0; i < settings.hiddenSources.size(); ++i)
        statement.bind(int(i + 1), settings.hiddenSources.at(i));

    // A place for every row at once: the records are made in their places,
    // by several threads, and never move while the read goes on.
    RowRuns runs(making, result, follower, expected);
    qsizetype rows = 0;
    for (;;) {
        if (cancel && ++rows % cancelCheckEvery == 0 && cancel->load(std::memory_order_relaxed)) {
            result.cancelled = true;
            break;
        }
        const ConnectionHold hold(db);
        if (statement.step() != SQLITE_ROW)
            break;
        runs.add(statement);
    }
    return result.cancelled ? runs.stop() : runs.finish();
}

// The read in parts: every part's records have their places before the
// first run is handed over, since the parts counted their contacts first.
// The number of contacts read.
qsizetype readParts(ListPartRead &parts, const RecordMaking &making, ListLoad::Follower &follower,
                    ListLoad::Result &result)
{
    const qsizetype count = parts.contacts();
    result.persons.reserve(count);
    result.persons.resize(count);
    result.entries.reserve(count);
    result.entries.resize(count);
    PersonObj *persons = result.persons.data();
    SectionKeys::Entry *entries = result.entries.data();
    ListPartRead::Run run;
    while (parts.next(run)) {
        follower.rowsRead([&making, rows = run.rows, persons, entries,
                           base = run.base] { makeRecords(making, *rows, persons, entries, base); },
                          persons, count, run.from, run.to);
    }
    follower.wait();
    const QString failure = parts.failure();
    if (!failure.isEmpty()) {
        // The records of rows not read are missing: this list is not shown.
        Database::report(QString(ListLoad::failureText).replace(QStringLiteral("%s"), failure));
        result.failed = true;
    }
    return count;
}

} // namespace

QStringList ListLoad::hiddenIdentifiers(const QString &settingsHiddenSources)
{
    return StoredFormats::splitEntries(settingsHiddenSources, StoredFormats::listSeparator);
}

QString ListLoad::preferredContainer(const QString &defaultContainerId, const QStringList &hiddenSources,
                                     const QString &usedContainerId)
{
    return hiddenSources.contains(defaultContainerId) ? usedContainerId : defaultContainerId;
}

QString ListLoad::statementText(qsizetype hiddenCount)
{
    return ListPartRead::partStatementText(statementColumns, false, false, hiddenCount);
}

ListLoad::Result ListLoad::read(sqlite3 *db, const Settings &settings, ContactServices &services, ToolBox *toolBox,
                                const std::atomic<bool> *cancel, QList<PersonObj> storage, Follower *follower)
{
    Result result;
    if (storage.isDetached()) {
        storage.clear();
        result.persons = std::move(storage);
    }
    const std::shared_ptr<const ContainersModel> model = services.containers().model();
    RecordMaking making{settings, services, toolBox, model, model->containerIds(), {}};
    for (const QString &containerId : std::as_const(making.modelContainerIds))
        making.containerAlone.insert(containerId, QStringList{containerId});
    const qsizetype expected = rowCount(db);
    std::optional<qsizetype> count;
    if (follower) {
        // In parts only when the records are made elsewhere: the reading is
        // then what the load waits for.
        ListPartRead parts(statementColumns, settings.hiddenSources, columnCount, integerColumns, followerRun,
                           cancel);
        if (parts.start(db, expected))
            count = readParts(parts, making, *follower, result);
    }
    if (!count) {
        count = readWhole(db, making, follower, cancel, expected, result);
        if (!count)
            return result;
    }
    // A follower skips the runs it gets after a cancel: their records are
    // not made.
    if (cancel && cancel->load(std::memory_order_relaxed))
        result.cancelled = true;
    result.persons.resize(*count);
    result.entries.resize(*count);
    if (!result.cancelled && !result.failed)
        countVdGroupMembers(settings, result);
    return result;
}

qsizetype ListLoad::rowCount(sqlite3 *db)
{
    SqlStatement count(db, QStringLiteral("select count(*) from tableCache2"));
    return count.isPrepared() && count.step() == SQLITE_ROW ? qsizetype(count.integer(0)) : 0;
}

void ListLoad::countVdGroupMembers(const Settings &settings, Result &result)
{
    result.vdGroupMembers = settings.vdGroups;
    for (const PersonObj &person : std::as_const(result.persons)) {
        // A card of a linked contact stands for the contact listed already.
        if (person.contactType() == individualCardType)
            continue;
        for (const AssignedObj &group : person.arrayGroups()) {
            if (group.containerId() == ContainerObj::vdContainerId)
                result.vdGroupMembers.count(group.groupId());
        }
    }
}
