#include "contacts/CacheWriter.h"

#include "contacts/AonArray.h"
#include "contacts/CacheKeyOrder.h"
#include "contacts/ContentHash.h"
#include "core/Database.h"
#include "core/DateUtils.h"
#include "foundation/MainThread.h"
#include "core/SqlStatement.h"
#include "contactstore/StoreContact.h"
#include "core/StoredFormats.h"

#include <QDateTime>
#include <QStringEncoder>
#include <QVarLengthArray>

#include <algorithm>
#include <utility>
#include <sqlite3.h>

namespace {

// A row that exists already is rewritten in place: its own groups
// (vdGroups) and its nrVersion stay, as with a rewrite. So no caching can
// drop the memberships of a contact that is still there.
const char *const insertSql =
    "insert into tableCache2 (personId,nrVersion,txTimestamp,containerId,sortFirstName,sortLastName,displayName,"
    "department,company,kind,profilePhoto,labelPhone,valuePhone,searchPhone,labelMail,valueMail,searchMail,"
    "firstName,lastName,nickname,address,notes,vdGroups,hash,contactType) "
    "values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?) "
    "on conflict (personId,containerId) do update set txTimestamp=excluded.txTimestamp, "
    "sortFirstName=excluded.sortFirstName, sortLastName=excluded.sortLastName, displayName=excluded.displayName, "
    "department=excluded.department, company=excluded.company, kind=excluded.kind, "
    "profilePhoto=excluded.profilePhoto, labelPhone=excluded.labelPhone, valuePhone=excluded.valuePhone, "
    "searchPhone=excluded.searchPhone, labelMail=excluded.labelMail, valueMail=excluded.valueMail, "
    "searchMail=excluded.searchMail, firstName=excluded.firstName, lastName=excluded.lastName, "
    "nickname=excluded.nickname, address=excluded.address, notes=excluded.notes, hash=excluded.hash, "
    "contactType=excluded.contactType";

const char *const updateSql =
    "update tableCache2 set txTimestamp=?, sortFirstName=?, sortLastName=?, displayName=?, department=?, "
    "company=?, kind=?, profilePhoto=?, labelPhone=?, valuePhone=?, searchPhone=?, labelMail=?, valueMail=?, "
    "searchMail=?, firstName=?, lastName=?, nickname=?, address=?, notes=?, hash=?, contactType=? "
    "where personId=? and containerId=?";

// Readers of the table test texts with "=" and "like"; a NULL would match
// neither, so an absent text is stored as the empty text.
QString text(const QString &value)
{
    return value.isNull() ? QStringLiteral("") : value;
}

// Room for the texts of ordinary rows, kept from row to row.
constexpr std::size_t keptRowTextBytes = 64 * 1024;

// The values of one row's statement in parameter order: a text, or a number.
struct Parameter
{
    QStringView text;
    qint64 number = 0;
    bool isNumber = false;
};
using Parameters = QVarLengthArray<Parameter, 25>;

void addText(Parameters &parameters, const QString &value)
{
    parameters.append({QStringView(value), 0, false});
}

void addNumber(Parameters &parameters, qint64 value)
{
    parameters.append({QStringView(), value, true});
}

// The columns from sortFirstName to notes, which the insert and the update
// name in the same order.
void addShownColumns(Parameters &parameters, const CacheRecord &record)
{
    for (const QString *value : {&record.sortFirstName, &record.sortLastName, &record.displayName,
                                 &record.department, &record.company})
        addText(parameters, *value);
    addNumber(parameters, record.kind);
    addNumber(parameters, record.profilePhoto);
    for (const QString *value : {&record.labelPhone, &record.valuePhone, &record.searchPhone, &record.labelMail,
                                 &record.valueMail, &record.searchMail, &record.firstName, &record.lastName,
                                 &record.nickname, &record.address, &record.notes})
        addText(parameters, *value);
}

// Binds the row's values, its texts as UTF-8 in one buffer the writer keeps
// from row to row: a first caching writes tens of thousands of rows on the
// main thread, and a copy and an allocation per text took half of each
// row's time there. The database copies them into the row once. Readers of
// the table test texts with "=" and "like", which a NULL would match
// neither, so an absent text is bound as the empty text.
void bindParameters(SqlStatement &statement, const Parameters &parameters, std::vector<char> &buffer)
{
    qsizetype units = 0;
    for (const Parameter &parameter : parameters)
        units += parameter.text.size();
    QStringEncoder encoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    // Room for every text at once, so no bound text moves; one byte more
    // gives even an empty text an address.
    buffer.resize(std::size_t(encoder.requiredSpace(units)) + 1);
    char *out = buffer.data();
    for (int i = 0; i < parameters.size(); ++i) {
        const Parameter &parameter = parameters.at(i);
        if (parameter.isNumber) {
            statement.bind(i + 1, parameter.number);
            continue;
        }
        char *end = encoder.appendToBuffer(out, parameter.text);
        statement.bindUnowned(i + 1, QByteArrayView(out, end - out));
        out = end;
    }
}

QString failureText(const QString &action, sqlite3 *db)
{
    const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("no database connection");
    return QStringLiteral("%1 table cache failed: %2").arg(action, message);
}

QString searchable(const QString &joined)
{
    return StoredFormats::searchSeparator + joined + StoredFormats::searchSeparator;
}

} // namespace

CacheWriter::CacheWriter(Database &database, AonArray &aonArray)
    : m_database(database), m_aonArray(aonArray)
{
    m_stringCurrentDate = [] { return DateUtils::stringFromDate(QDateTime::currentDateTime(), 0); };
}

CacheWriter::~CacheWriter() = default;

QString CacheWriter::returnCache() const
{
    QMutexLocker lock(&m_resultMutex);
    return m_returnCache;
}

void CacheWriter::setResult(const QString &result)
{
    {
        QMutexLocker lock(&m_resultMutex);
        m_returnCache = result;
    }
    if (m_resultSink)
        m_resultSink(result);
}

QString CacheWriter::dbUpdateFromCache(const QString &recordText)
{
    setResult(QStringLiteral(""));
    if (recordText.split(StoredFormats::cacheFieldSeparator).size() != CacheRecord::fieldCount)
        return QStringLiteral("");
    const std::optional<CacheRecord> record = CacheRecord::fromRecordText(recordText);
    if (!record) {
        const QString failure = QStringLiteral("Write table cache failed: the record's numbers are not numbers");
        setResult(failure);
        return failure;
    }
    return writeRecord(*record);
}

QString CacheWriter::writeRecord(const CacheRecord &record)
{
    const QString result = write(record);
    setResult(result);
    return result;
}

SqlStatement *CacheWriter::statement(std::unique_ptr<SqlStatement> &slot, const char *sql)
{
    sqlite3 *db = m_database.database();
    if (db != m_preparedOn) {
        // The connection was reopened: statements of the old one are dropped.
        m_insert.reset();
        m_update.reset();
        m_preparedOn = db;
    }
    if (!slot && db) {
        auto prepared = std::make_unique<SqlStatement>(db, QString::fromLatin1(sql));
        if (prepared->isPrepared())
            slot = std::move(prepared);
    }
    return slot.get();
}

QString CacheWriter::write(const CacheRecord &record)
{
    const bool insert = record.mode == 1;
    if (!insert && record.mode != 2)
        return QStringLiteral("Write table cache failed: unknown mode %1").arg(record.mode);
    const QString action = insert ? QStringLiteral("Insert") : QStringLiteral("Update");

    SqlStatement *statementToRun = insert ? statement(m_insert, insertSql) : statement(m_update, updateSql);
    if (!statementToRun)
        return failureText(action, m_database.database());

    SqlStatement &s = *statementToRun;
    const QString timestamp = m_stringCurrentDate ? m_stringCurrentDate() : QString();
    Parameters parameters;
    if (insert) {
        addText(parameters, record.personId);
        addNumber(parameters, m_versionInteger);
        addText(parameters, timestamp);
        addText(parameters, record.containerId);
        addShownColumns(parameters, record);
        addText(parameters, record.vdGroups);
        addText(parameters, record.hash);
        addNumber(parameters, record.contactType);
    } else {
        addText(parameters, timestamp);
        addShownColumns(parameters, record);
        addText(parameters, record.hash);
        addNumber(parameters, record.contactType);
        addText(parameters, record.personId);
        addText(parameters, record.containerId);
    }
    bindParameters(s, parameters, m_rowTexts);

    const QString result = s.step() == SQLITE_DONE ? QStringLiteral("") : failureText(action, m_database.database());
    s.reset();
    // The room a note of megabytes took is not kept for the next rows.
    if (m_rowTexts.capacity() > keptRowTextBytes)
        std::vector<char>().swap(m_rowTexts);
    return result;
}

CacheWriter::BatchResult CacheWriter::writeRecords(const QList<CacheRecord> &records, qsizetype from,
                                                   QDeadlineTimer deadline, const QList<AonObj> *indexEntries,
                                                   bool indexed)
{
    BatchResult result;
    m_database.transaction(QStringLiteral("begin"));
    for (qsizetype i = from; i < records.size(); ++i) {
        if (result.written > 0 && deadline.hasExpired())
            break;
        const QString failure = writeRecord(records.at(i));
        if (!failure.isEmpty()) {
            result.failure = failure;
            break;
        }
        ++result.written;
    }
    if (!m_database.transaction(QStringLiteral("end"))) {
        result.written = 0;
        result.failure = QStringLiteral("Write table cache failed: %1").arg(m_database.lastEndFailure());
        setResult(result.failure);
        return result;
    }
    for (qsizetype i = from; i < from + result.written && indexed; ++i) {
        if (indexEntries && records.at(i).mode == 1)
            m_aonArray.append(indexEntries->at(i));
        else
            keepIndex(records.at(i), nullptr);
    }
    return result;
}

void CacheWriter::clearIndex()
{
    m_aonArray.clear();
}

void CacheWriter::reserveIndex(qsizetype count)
{
    m_aonArray.reserveMore(count);
}

void CacheWriter::offerCachedHashes(CachedHashes hashes)
{
    QMutexLocker lock(&m_hashesMutex);
    m_cachedHashes = std::move(hashes);
}

std::optional<CacheWriter::CachedHashes> CacheWriter::takeCachedHashes()
{
    QMutexLocker lock(&m_hashesMutex);
    return std::exchange(m_cachedHashes, std::nullopt);
}

QString CacheWriter::cacheContact(const StoreContact &contact, const QString &contactId, const QString &container,
                                  const QString &hash, qint64 contactType, const CacheObj *cacheObj,
                                  PersonObj *fillPersonObj, qint64 mode)
{
    Q_UNUSED(fillPersonObj)
    const CacheRecord record = CacheRecord::build(contact, contactId, container, hash, contactType, mode);
    QString result;
    runOnMainAndWait([this, &record, &result] { result = writeRecord(record); });
    if (result.isEmpty())
        keepIndex(record, cacheObj);
    return result;
}

CacheKey CacheWriter::keyOfRecord(const CacheRecord &record)
{
    // Absent texts are stored empty.
    CacheKey key;
    key.setContactId(text(record.personId));
    key.setContainerId(text(record.containerId));
    key.setDisplayName(text(record.displayName));
    key.setHash(text(record.hash));
    key.setContactType(record.contactType);
    return key;
}

QString CacheWriter::cacheContactInEdit(const StoreContact &contact, const QString &container, PersonObj *personObj,
                                        qint64 mode)
{
    Q_UNUSED(personObj)
    return cacheContact(contact, contact.identifier(), container, ContentHash::contentHashOfContact(contact), 0,
                        nullptr, nullptr, mode);
}

void CacheWriter::keepIndex(const CacheRecord &record, const CacheObj *cacheObj)
{
    if (record.mode == 1) {
        m_aonArray.append(aonObjOfRecord(record));
        return;
    }
    if (cacheObj && indexFieldsEqual(*cacheObj, record))
        return;
    m_aonArray.updateFirst(record.personId, aonObjOfRecord(record));
}

AonObj CacheWriter::aonObjOfRecord(const CacheRecord &record)
{
    AonObj::Texts texts;
    texts[AonObj::PersonId] = text(record.personId);
    texts[AonObj::DisplayFirstName] = text(record.displayName);
    texts[AonObj::DisplayLastName] = text(record.displayName);
    texts[AonObj::FirstName] = text(record.firstName);
    texts[AonObj::LastName] = text(record.lastName);
    texts[AonObj::Nickname] = text(record.nickname);
    texts[AonObj::Company] = text(record.company);
    texts[AonObj::Department] = text(record.department);
    texts[AonObj::SearchPhone] = searchable(record.searchPhone);
    texts[AonObj::SearchMail] = searchable(record.searchMail);
    return AonObj(texts, text(record.containerId));
}

bool CacheWriter::indexFieldsEqual(const CacheObj &row, const CacheRecord &record)
{
    // Compared as texts: an absent value of the row equals an empty one.
    const auto same = [](const QString &a, const QString &b) { return a == b || (a.isEmpty() && b.isEmpty()); };
    return same(row.company(), record.company) && same(row.firstName(), record.firstName)
           && same(row.lastName(), record.lastName) && same(row.nickname(), record.nickname)
           && same(row.department(), record.department) && same(row.labelPhone(), record.labelPhone)
           && same(row.valuePhone(), record.valuePhone) && same(row.labelMail(), record.labelMail)
           && same(row.valueMail(), record.valueMail);
}

namespace {

const char *const selectColumns =
    "select personId,containerId,displayName,company,firstName,lastName,nickname,department,profilePhoto,"
    "labelPhone,valuePhone,searchPhone,labelMail,valueMail,searchMail,notes,address,hash,contactType "
    "from tableCache2";

CacheObj rowOf(const SqlStatement &select)
{
    CacheObj row;
    row.setContactId(select.text(0));
    row.setContainerId(select.text(1));
    row.setDisplayName(select.text(2));
    row.setCompany(select.text(3));
    row.setFirstName(select.text(4));
    row.setLastName(select.text(5));
    row.setNickname(select.text(6));
    row.setDepartment(select.text(7));
    row.setProfilePhoto(select.integer(8));
    row.setLabelPhone(select.text(9));
    row.setValuePhone(select.text(10));
    row.setSearchPhone(select.text(11));
    row.setLabelMail(select.text(12));
    row.setValueMail(select.text(13));
    row.setSearchMail(select.text(14));
    row.setNotes(select.text(15));
    row.setAddress(select.text(16));
    row.setHash(select.text(17));
    row.setContactType(select.integer(18));
    return row;
}

// Room for every row at once: the lists are long and their rows large.
template<typename Row>
void reserveForRows(QList<Row> &rows, sqlite3 *db)
{
    SqlStatement count(db, QStringLiteral("select count(*) from tableCache2"));
    if (count.isPrepared() && count.step() == SQLITE_ROW)
        rows.reserve(qsizetype(count.integer(0)));
}

// The refresh walks these rows beside a list sorted in C++; should the
// database ever order differently (another collation), sorting here keeps
// the two walks in step.
template<typename Row>
void ensureKeyOrder(QList<Row> &rows)
{
    if (!std::is_sorted(rows.cbegin(), rows.cend(), CacheKeyOrder::lessThan<Row>))
        std::stable_sort(rows.begin(), rows.end(), CacheKeyOrder::lessThan<Row>);
}

// The key columns come first in both reads of keys.
const char *const keyColumns = "select personId,containerId,displayName,hash,contactType";
const char *const indexColumns = ",firstName,lastName,nickname,company,department,searchPhone,searchMail";
const char *const fromInKeyOrder = " from tableCache2 order by personId,containerId";

CacheKey keyOf(const SqlStatement &select)
{
    CacheKey row;
    row.setContactId(select.text(0));
    row.setContainerId(select.text(1));
    row.setDisplayName(select.text(2));
    row.setHash(select.text(3));
    row.setContactType(select.integer(4));
    return row;
}

// The index entry of a row read with keyColumns and indexColumns: the one
// the writes make of the same values.
AonObj indexEntryOf(const CacheKey &key, const SqlStatement &select)
{
    CacheRecord record;
    record.personId = key.contactId();
    // The index shares one copy of each container's identifier.
    record.containerId = key.containerId();
    record.displayName = key.displayName();
    record.firstName = select.text(5);
    record.lastName = select.text(6);
    record.nickname = select.text(7);
    record.company = select.text(8);
    record.department = select.text(9);
    record.searchPhone = select.text(10);
    record.searchMail = select.text(11);
    return CacheWriter::aonObjOfRecord(record);
}

// A key with the index entry of its row, if it has one, so that both sort
// together.
struct KeyedEntry
{
    CacheKey key;
    std::optional<AonObj> entry;

    const QString &contactId() const { return key.contactId(); }
    const QString &containerId() const { return key.containerId(); }
};

} // namespace

QList<CacheKey> CacheWriter::readCacheKeys() const
{
    QList<CacheKey> rows;
    SqlStatement select(m_database.database(), QString::fromLatin1(keyColumns) + QString::fromLatin1(fromInKeyOrder));
    if (!select.isPrepared()) {
        Database::reportFailure(QStringLiteral("select table cache failed: %s"), m_database.database());
        return rows;
    }
    reserveForRows(rows, m_database.database());
    while (select.step() == SQLITE_ROW)
        rows.append(keyOf(select));
    ensureKeyOrder(rows);
    return rows;
}

QList<CacheKey> CacheWriter::readCacheKeysAndIndex(QList<AonObj> *indexEntries) const
{
    QList<KeyedEntry> read;
    SqlStatement select(m_database.database(), QString::fromLatin1(keyColumns) + QString::fromLatin1(indexColumns)
                                                   + QString::fromLatin1(fromInKeyOrder));
    if (!select.isPrepared()) {
        Database::reportFailure(QStringLiteral("select table cache failed: %s"), m_database.database());
        return {};
    }
    reserveForRows(read, m_database.database());
    while (select.step() == SQLITE_ROW) {
        KeyedEntry row{keyOf(select), std::nullopt};
        if (row.key.contactType() != 2)
            row.entry = indexEntryOf(row.key, select);
        read.append(std::move(row));
    }
    ensureKeyOrder(read);
    QList<CacheKey> keys;
    keys.reserve(read.size());
    indexEntries->reserve(indexEntries->size() + read.size());
    for (KeyedEntry &row : read) {
        keys.append(std::move(row.key));
        // The index outlives the keys, which go at the refresh's end: made
        // between them, its entries would keep the pages of the freed keys
        // from being handed back (some 20 MB at 80,000 contacts).
        if (row.entry)
            indexEntries->append(row.entry->withOwnBlock());
    }
    return keys;
}

CacheWriter::TableStamp CacheWriter::tableStamp() const
{
    TableStamp stamp;
    sqlite3 *db = m_database.database();
    if (!db || !sqlite3_get_autocommit(db))
        return stamp;
    SqlStatement version(db, QStringLiteral("pragma data_version"));
    if (!version.isPrepared() || version.step() != SQLITE_ROW)
        return stamp;
    stamp.dataVersion = version.integer(0);
    stamp.changes = sqlite3_total_changes64(db);
    stamp.rolledBack = m_database.rolledBackTransactions();
    return stamp;
}

qint64 CacheWriter::totalChanges() const
{
    sqlite3 *db = m_database.database();
    return db ? sqlite3_total_changes64(db) : 0;
}

CacheWriter::RowRead::RowRead() = default;
CacheWriter::RowRead::~RowRead() = default;

std::optional<CacheObj> CacheWriter::readCacheRow(const QString &personId, const QString &containerId,
                                                  RowRead &read) const
{
    sqlite3 *db = m_database.database();
    if (!db)
        return std::nullopt;
    // A reopened connection has a statement of its own.
    if (read.preparedOn != db || !read.statement || !read.statement->isPrepared()) {
        read.statement = std::make_unique<SqlStatement>(
            db, QString::fromLatin1(selectColumns) + QStringLiteral(" where personId=? and containerId=?"));
        read.preparedOn = db;
    }
    SqlStatement &select = *read.statement;
    select.reset();
    select.bind(1, text(personId));
    select.bind(2, text(containerId));
    std::optional<CacheObj> row;
    if (select.step() == SQLITE_ROW)
        row = rowOf(select);
    // Reset at once, so that the statement holds no read open on the table
    // between rows.
    select.reset();
    return row;
}

qsizetype CacheWriter::deleteCacheRows(const QList<CacheKey> &rows)
{
    SqlStatement remove(m_database.database(),
                        QStringLiteral("delete from tableCache2 where personId=? and containerId=?"));
    if (!remove.isPrepared()) {
        Database::reportFailure(QStringLiteral("delete table cache failed: %s"), m_database.database());
        return 0;
    }
    qsizetype deleted = 0;
    for (const CacheKey &row : rows) {
        remove.bind(1, text(row.contactId()));
        remove.bind(2, text(row.containerId()));
        if (remove.step() != SQLITE_DONE) {
            Database::reportFailure(QStringLiteral("delete table cache failed: %s"), m_database.database());
            break;
        }
        remove.reset();
        ++deleted;
    }
    return deleted;
}

bool CacheWriter::deleteCacheRow(const QString &personId, const QString &containerId)
{
    SqlStatement remove(m_database.database(),
                        QStringLiteral("delete from tableCache2 where personId=? and containerId=?"));
    if (!remove.isPrepared()) {
        Database::reportFailure(QStringLiteral("delete table cache failed: %s"), m_database.database());
        return false;
    }
    remove.bind(1, text(personId));
    remove.bind(2, text(containerId));
    if (remove.step() != SQLITE_DONE) {
        Database::reportFailure(QStringLiteral("delete table cache failed: %s"), m_database.database());
        return false;
    }
    return true;
}
