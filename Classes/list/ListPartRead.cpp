#include "list/ListPartRead.h"

#include "list/ContactRuns.h"

#include "core/Database.h"
#include "core/SqlStatement.h"

#include <QThreadPool>

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <string>

namespace {

// Identifiers sampled per part to place the bounds: enough that the parts
// come out within a few percent of each other.
constexpr int samplesPerPart = 16;

// Checked between rows: a cancelled load stops its parts soon.
constexpr qsizetype stopCheckEvery = 256;

QString errorText(sqlite3 *db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

bool keepsWriteAheadLog(sqlite3 *shared)
{
    SqlStatement mode(shared, QStringLiteral("PRAGMA journal_mode"));
    return mode.isPrepared() && mode.step() == SQLITE_ROW
           && mode.text(0).compare(QStringLiteral("wal"), Qt::CaseInsensitive) == 0;
}

// A row without an identifier would fall outside every part's bounds.
bool everyRowHasAnIdentifier(sqlite3 *shared)
{
    SqlStatement missing(shared, QStringLiteral("select exists(select 1 from tableCache2 where personId is null)"));
    return missing.isPrepared() && missing.step() == SQLITE_ROW && missing.integer(0) == 0;
}

// The parts are read by threads kept for them: the heap each thread
// allocates its copies of the rows from stays its own, where a thread
// started per load would leave it to whichever thread comes next.
QThreadPool &partReaders(int threads)
{
    static QThreadPool pool;
    static const bool configured = [threads] {
        pool.setMaxThreadCount(threads);
        pool.setExpiryTimeout(-1);
        return true;
    }();
    Q_UNUSED(configured);
    return pool;
}

} // namespace

ListPartRead::ListPartRead(QString statementColumns, QStringList hiddenSources, int columnCount,
                           std::uint64_t integerColumns, qsizetype runContacts, const std::atomic<bool> *cancel)
    : m_columns(std::move(statementColumns))
    , m_hiddenSources(std::move(hiddenSources))
    , m_columnCount(columnCount)
    , m_integerColumns(integerColumns)
    , m_runContacts(runContacts)
    , m_cancel(cancel)
{
}

ListPartRead::~ListPartRead()
{
    stop();
}

QString ListPartRead::partStatementText(const QString &columns, bool hasFrom, bool hasTo, qsizetype hiddenCount)
{
    QStringList conditions;
    if (hasFrom)
        conditions.append(QStringLiteral("personId>=?"));
    if (hasTo)
        conditions.append(QStringLiteral("personId<?"));
    if (hiddenCount > 0) {
        const QStringList marks(hiddenCount, QStringLiteral("?"));
        conditions.append(QStringLiteral("containerId not in (") + marks.join(QLatin1Char(',')) + QLatin1Char(')'));
    }
    QString sql = columns;
    if (!conditions.isEmpty())
        sql += QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "));
    return sql + QStringLiteral(" order by personId,containerId");
}

bool ListPartRead::start(sqlite3 *shared, qsizetype rows)
{
    const int parts = int(std::min<qsizetype>(mostParts, rows / leastPartRows));
    if (parts < 2 || !m_parts.empty())
        return false;
    const char *file = sqlite3_db_filename(shared, "main");
    if (!file || !*file || !keepsWriteAheadLog(shared) || !everyRowHasAnIdentifier(shared))
        return false;
    const QList<QByteArray> splits = bounds(shared, parts);
    if (splits.isEmpty())
        return false;

    m_parts.resize(std::size_t(splits.size() + 1));
    for (qsizetype i = 0; i < splits.size(); ++i) {
        m_parts[std::size_t(i)].to = splits.at(i);
        m_parts[std::size_t(i + 1)].from = splits.at(i);
    }
    m_partsReading = int(m_parts.size());
    m_partsRunning = int(m_parts.size());
    QThreadPool &readers = partReaders(mostParts);
    const QByteArray path(file);
    for (int i = 0; i < int(m_parts.size()); ++i) {
        readers.start([this, i, path] {
            readPart(i, path);
            const std::lock_guard lock(m_mutex);
            --m_partsRunning;
            m_changed.notify_all();
        });
    }

    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] {
        return std::all_of(m_parts.cbegin(), m_parts.cend(),
                           [](const Part &part) { return part.contacts >= 0 || part.failedToBegin; });
    });
    qsizetype base = 0;
    bool begun = true;
    for (Part &part : m_parts) {
        begun = begun && !part.failedToBegin;
        part.base = qint32(std::min<qsizetype>(base, std::numeric_limits<qint32>::max()));
        base += std::max<qsizetype>(part.contacts, 0);
    }
    if (!begun || base > std::numeric_limits<qint32>::max()) {
        lock.unlock();
        stop();
        return false;
    }
    m_contacts = base;
    return true;
}

// Identifiers at evenly spaced places of a sample of rows, which lie about
// evenly among all rows: finding them exactly would step through most of
// the table's index first. In ascending order, each once.
QList<QByteArray> ListPartRead::bounds(sqlite3 *shared, int parts)
{
    SqlStatement range(shared, QStringLiteral("select min(rowid),max(rowid) from tableCache2"));
    if (!range.isPrepared() || range.step() != SQLITE_ROW)
        return {};
    const qint64 first = range.integer(0);
    const qint64 last = range.integer(1);
    SqlStatement sample(shared,
                        QStringLiteral("select personId from tableCache2 where rowid>=? order by rowid limit 1"));
    if (!sample.isPrepared())
        return {};
    const int samples = parts * samplesPerPart;
    std::vector<QByteArray> sampled;
    sampled.reserve(std::size_t(samples));
    for (int i = 0; i < samples; ++i) {
        sample.reset();
        sample.bind(1, first + qint64(double(last - first) * i / samples));
        if (sample.step() != SQLITE_ROW)
            continue;
        const QByteArrayView id = sample.utf8(0);
        if (!id.isEmpty())
            sampled.emplace_back(id.data(), id.size());
    }
    // Byte order is the order of the index the parts read by.
    std::sort(sampled.begin(), sampled.end());
    QList<QByteArray> splits;
    for (int k = 1; k < parts && !sampled.empty(); ++k) {
        const QByteArray &split = sampled[sampled.size() * std::size_t(k) / std::size_t(parts)];
        if (splits.isEmpty() || splits.last() < split)
            splits.append(split);
    }
    return splits;
}

void ListPartRead::readPart(int index, const QByteArray &path)
{
    sqlite3 *db = nullptr;
    const int opened = sqlite3_open_v2(path.constData(), &db,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_PRIVATECACHE, nullptr);
    qsizetype contacts = -1;
    if (opened == SQLITE_OK) {
        // Its closing must neither copy the log into the file nor remove it
        // while the program's connection is open.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_busy_timeout(db, Database::defaultBusyTimeoutMs);
        // A part steps through its rows once: a page cache of the usual
        // size is only memory to give back afterwards.
        sqlite3_exec(db, "PRAGMA cache_size=-256", nullptr, nullptr, nullptr);
        // The count and the rows from one state of the table.
        if (sqlite3_exec(db, "begin", nullptr, nullptr, nullptr) == SQLITE_OK)
            contacts = countContacts(index, db);
    }
    counted(index, contacts);
    if (contacts >= 0)
        readRows(index, db);
    else
        partEnded(QString());
    if (opened == SQLITE_OK)
        sqlite3_exec(db, "rollback", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db);
}

qsizetype ListPartRead::countContacts(int index, sqlite3 *db) const
{
    const QString columns = QStringLiteral("select count(distinct personId) from tableCache2");
    const Part &part = m_parts[std::size_t(index)];
    SqlStatement count(db, partStatementText(columns, !part.from.isEmpty(), !part.to.isEmpty(),
                                             m_hiddenSources.size()));
    if (!count.isPrepared())
        return -1;
    bindConditions(count, index);
    return count.step() == SQLITE_ROW ? qsizetype(count.integer(0)) : -1;
}

void ListPartRead::bindConditions(SqlStatement &statement, int index) const
{
    const Part &part = m_parts[std::size_t(index)];
    int parameter = 1;
    if (!part.from.isEmpty())
        statement.bind(parameter++, QString::fromUtf8(part.from));
    if (!part.to.isEmpty())
        statement.bind(parameter++, QString::fromUtf8(part.to));
    for (const QString &hidden : m_hiddenSources)
        statement.bind(parameter++, hidden);
}

void ListPartRead::readRows(int index, sqlite3 *db)
{
    const Part &part = m_parts[std::size_t(index)];
    SqlStatement statement(db, partStatementText(m_columns, !part.from.isEmpty(), !part.to.isEmpty(),
                                                 m_hiddenSources.size()));
    if (!statement.isPrepared()) {
        partEnded(errorText(db));
        return;
    }
    bindConditions(statement, index);
    ContactRuns runs(m_columnCount, m_integerColumns, m_runContacts);
    const auto hand = [&](ContactRuns::Run run) {
        PartRun part{keptAhead(std::move(run.rows)), index, run.from, run.to};
        {
            const std::lock_guard lock(m_mutex);
            m_runs.push_back(std::move(part));
        }
        m_changed.notify_all();
    };
    // The records of the part's contacts have exactly their counted places.
    const qsizetype counted = part.contacts;
    int result = SQLITE_ROW;
    bool overran = false;
    for (qsizetype read = 1;; ++read) {
        if (read % stopCheckEvery == 0 && stopping())
            break;
        result = statement.step();
        if (result != SQLITE_ROW)
            break;
        overran = runs.contacts() >= counted && runs.beginsContact(statement);
        if (overran)
            break;
        if (runs.add(statement))
            hand(runs.takeComplete());
    }
    if (runs.hasRest())
        hand(runs.takeRest());
    QString failure;
    if (result != SQLITE_ROW && result != SQLITE_DONE)
        failure = errorText(db);
    else if (overran || (result == SQLITE_DONE && runs.contacts() != counted))
        failure = QStringLiteral("the rows of a part changed while it was read");
    partEnded(failure);
}

// Waits while too many runs are read ahead of the records made of them:
// the rows' copies are made on the part's thread, in memory of that thread
// which, once it held a whole part's worth, stays divided up after the
// copies are gone.
std::shared_ptr<const ListRows> ListPartRead::keptAhead(ListRows rows)
{
    const std::shared_ptr<Ahead> ahead = m_ahead;
    {
        std::unique_lock lock(ahead->mutex);
        ahead->changed.wait(lock, [this, &ahead] { return ahead->runs < mostRunsAhead || stopping(); });
        ++ahead->runs;
    }
    return std::shared_ptr<const ListRows>(new ListRows(std::move(rows)), [ahead](const ListRows *made) {
        delete made;
        {
            const std::lock_guard lock(ahead->mutex);
            --ahead->runs;
        }
        ahead->changed.notify_all();
    });
}

void ListPartRead::counted(int index, qsizetype contacts)
{
    {
        const std::lock_guard lock(m_mutex);
        Part &part = m_parts[std::size_t(index)];
        part.contacts = contacts;
        part.failedToBegin = contacts < 0;
    }
    m_changed.notify_all();
}

void ListPartRead::partEnded(const QString &failure)
{
    {
        const std::lock_guard lock(m_mutex);
        --m_partsReading;
        if (m_failure.isEmpty())
            m_failure = failure;
    }
    m_changed.notify_all();
}

bool ListPartRead::next(Run &run)
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_runs.empty() || m_partsReading == 0; });
    if (m_runs.empty())
        return false;
    PartRun taken = std::move(m_runs.front());
    m_runs.pop_front();
    const qint32 base = m_parts[std::size_t(taken.part)].base;
    run = Run{std::move(taken.rows), base, base + taken.from, base + taken.to};
    return true;
}

QString ListPartRead::failure() const
{
    const std::lock_guard lock(m_mutex);
    return m_failure;
}

void ListPartRead::stop()
{
    m_stop.store(true);
    {
        const std::lock_guard lock(m_ahead->mutex);
        m_ahead->changed.notify_all();
    }
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_partsRunning == 0; });
}

bool ListPartRead::stopping() const
{
    return m_stop.load(std::memory_order_relaxed) || (m_cancel && m_cancel->load(std::memory_order_relaxed));
}
