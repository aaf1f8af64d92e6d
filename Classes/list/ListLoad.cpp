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

#include <sqlite3.h>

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

// Checked between rows; a statement over tens of thousands of rows then
// stops soon after a cancel.
constexpr qsizetype cancelCheckEvery = 256;

// Fills a record constructed in place at the end of the list: a record is
// large, and building it elsewhere to move it there would touch it twice.
void fillRecordOfRow(PersonObj &person, const QString &personId, const SqlStatement &row, ToolBox *toolBox)
{
    person.setToolBox(toolBox);
    person.setNrType(1);
    person.setPersonId(personId);
    person.setSortFirstName(row.text(sortFirstNameColumn));
    person.setSortLastName(row.text(sortLastNameColumn));
    QString displayName = row.text(displayNameColumn);
    person.setDisplayFirstName(displayName);
    person.setDisplayLastName(std::move(displayName));
    NameObj &names = person.names();
    names.setFirstName(row.text(firstNameColumn));
    names.setLastName(row.text(lastNameColumn));
    names.setNickname(row.text(nicknameColumn));
    names.setDepartment(row.text(departmentColumn));
    names.setCompany(row.text(companyColumn));
    person.setIsPerson(row.integer(kindColumn) == 0);
    person.setProfilePhoto(row.integer(profilePhotoColumn));
    person.setLabelPhone(row.text(labelPhoneColumn));
    person.setValuePhone(row.text(valuePhoneColumn));
    person.setSearchPhone(row.text(searchPhoneColumn));
    person.setLabelMail(row.text(labelMailColumn));
    person.setValueMail(row.text(valueMailColumn));
    person.setAddress(row.text(addressColumn));
    person.setNotes(row.text(notesColumn));
    person.setContactType(row.integer(contactTypeColumn));
}

// Holds the connection's own lock while one row is stepped to and read.
// Every column read would otherwise take and release it (the shared
// connection is serialised), a few dozen times per row; re-entering it from
// the thread that holds it is cheap. It is let go before the row's record is
// worked on, so no other lock is ever taken while it is held.
class ConnectionHold
{
public:
    explicit ConnectionHold(sqlite3 *db)
        : m_mutex(sqlite3_db_mutex(db))
    {
        sqlite3_mutex_enter(m_mutex);
    }
    ~ConnectionHold() { release(); }
    ConnectionHold(const ConnectionHold &) = delete;
    ConnectionHold &operator=(const ConnectionHold &) = delete;

    void release()
    {
        if (m_mutex)
            sqlite3_mutex_leave(m_mutex);
        m_mutex = nullptr;
    }

private:
    sqlite3_mutex *m_mutex;
};

// Hands the complete records over to the follower in runs, and waits for
// its work whenever the records could move: before the list outgrows its
// room and when the read ends, on every way out.
class FollowerFeed
{
public:
    FollowerFeed(ListLoad::Follower *follower, const QList<PersonObj> &persons)
        : m_follower(follower)
        , m_persons(persons)
    {
    }
    ~FollowerFeed()
    {
        if (m_follower)
            m_follower->wait();
    }
    FollowerFeed(const FollowerFeed &) = delete;
    FollowerFeed &operator=(const FollowerFeed &) = delete;

    // Before a record is added: every record so far is complete.
    void beforeNewRecord()
    {
        if (!m_follower)
            return;
        if (m_persons.size() - m_handed >= ListLoad::followerRun)
            handAll();
        if (m_persons.size() == m_persons.capacity())
            m_follower->wait();
    }
    // After the last row.
    void handAll()
    {
        if (!m_follower || m_handed == m_persons.size())
            return;
        m_follower->recordsComplete(m_persons.constData(), m_persons.capacity(), m_handed, m_persons.size());
        m_handed = m_persons.size();
    }

private:
    ListLoad::Follower *m_follower;
    const QList<PersonObj> &m_persons;
    qsizetype m_handed = 0;
};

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
    QString sql = QStringLiteral("select personId,containerId,sortFirstName,sortLastName,displayName,department,"
                                 "company,kind,profilePhoto,labelPhone,valuePhone,searchPhone,labelMail,valueMail,"
                                 "vdGroups,address,firstName,lastName,nickname,notes,contactType from tableCache2");
    if (hiddenCount > 0) {
        QStringList marks(hiddenCount, QStringLiteral("?"));
        sql += QStringLiteral(" where containerId not in (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    sql += QStringLiteral(" order by personId,containerId");
    return sql;
}

ListLoad::Result ListLoad::read(sqlite3 *db, const Settings &settings, ContactServices &services, ToolBox *toolBox,
                                const std::atomic<bool> *cancel, QList<PersonObj> storage, Follower *follower)
{
    Result result;
    if (storage.isDetached()) {
        storage.clear();
        result.persons = std::move(storage);
    }
    SqlStatement statement(db, statementText(settings.hiddenSources.size()));
    if (!statement.isPrepared()) {
        Database::reportFailure(failureText, db);
        result.failed = true;
        return result;
    }
    for (qsizetype i = 0; i < settings.hiddenSources.size(); ++i)
        statement.bind(int(i + 1), settings.hiddenSources.at(i));

    // Room for every row at once: records are large, and moving them
    // while the list grows would cost more than reading them.
    const qsizetype expected = rowCount(db);
    result.persons.reserve(expected);
    result.entries.reserve(expected);

    const std::shared_ptr<const ContainersModel> model = services.containers().model();
    const QStringList modelContainerIds = model->containerIds();
    EmptySourceCounts &emptySources = services.emptySourceCounts();
    Memberships &memberships = services.memberships();
    // Memberships count members per row; the load counts per contact below.
    VdMemberCounts perRow = settings.vdGroups;

    FollowerFeed feed(follower, result.persons);
    qsizetype rows = 0;
    for (;;) {
        if (cancel && ++rows % cancelCheckEvery == 0 && cancel->load(std::memory_order_relaxed)) {
            result.cancelled = true;
            return result;
        }
        ConnectionHold hold(db);
        if (statement.step() != SQLITE_ROW)
            break;
        const QString personId = statement.text(personIdColumn);
        const QString containerId = statement.text(containerIdColumn);
        const QString vdGroups = statement.text(vdGroupsColumn);
        const bool sameContact = !result.persons.isEmpty() && result.persons.last().personId() == personId;
        if (!sameContact) {
            feed.beforeNewRecord();
            fillRecordOfRow(result.persons.emplaceBack(), personId, statement, toolBox);
        }
        hold.release();

        PersonObj &person = result.persons.last();
        if (sameContact) {
            if (containerId == settings.preferredContainer)
                person.setContainerId(containerId);
            emptySources.countEmptySources(person, QString(), 0, *model);
            person.arrayContainer().append(containerId);
            memberships.addGroupsToPersonObj(person, vdGroups, perRow);
            person.removeDuplicateGroups();
            emptySources.countEmptySources(person, QString(), 1, *model);
            continue;
        }
        const qint32 position = qint32(result.persons.size() - 1);
        person.setIndPerson(position);
        PersonFields::addContainer(containerId, person, modelContainerIds);
        memberships.addGroupsToPersonObj(person, vdGroups, perRow);
        emptySources.countEmptySources(person, QString(), 1, *model);
        const QString sortName = settings.sortByLastName ? person.sortLastName() : person.sortFirstName();
        result.entries.append(SectionKeys::Entry{sortName, personId, position});
    }
    feed.handAll();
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
