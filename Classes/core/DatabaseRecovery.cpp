#include "core/DatabaseRecovery.h"

#include "foundation/DamagedFile.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <sqlite3.h>

Q_LOGGING_CATEGORY(lcRecovery, "vendaro.database")

namespace {

// What SQLite answers for a file that is no database, or one whose pages
// make no sense. Anything else (a lock, a missing file) is no damage.
bool isDamage(int code)
{
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// The error of reading the schema, which every use of the file does first.
int schemaReadError(const QString &path)
{
    sqlite3 *db = nullptr;
    const QByteArray name = QFile::encodeName(path);
    // Read only: a connection that may write would copy the log into the
    // file or remove it when it closes, and the damaged file is kept as found.
    int code = sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (code == SQLITE_OK) {
        sqlite3_busy_timeout(db, 5000);
        code = sqlite3_exec(db, "select count(*) from sqlite_master", nullptr, nullptr, nullptr);
        if (code != SQLITE_OK)
            code = sqlite3_extended_errcode(db);
    }
    sqlite3_close_v2(db);
    return code;
}

} // namespace

QString DatabaseRecovery::setAsideIfDamaged(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return QString();
    const int code = schemaReadError(path);
    if (!isDamage(code))
        return QString();
    const QString copy = DamagedFile::setAsideName(path);
    if (!QFile::rename(path, copy)) {
        qCWarning(lcRecovery).noquote() << "the damaged database" << path << "cannot be set aside";
        return QString();
    }
    // The log and the journal belong to the damaged file and go with it; the
    // shared-memory index is made again by whoever opens the copy.
    for (const char *suffix : {"-wal", "-journal"}) {
        if (QFileInfo::exists(path + QLatin1String(suffix)))
            QFile::rename(path + QLatin1String(suffix), copy + QLatin1String(suffix));
    }
    QFile::remove(path + QStringLiteral("-shm"));
    qCWarning(lcRecovery).noquote() << "the damaged database" << path << "(" << sqlite3_errstr(code) << ") was kept as"
                                    << copy;
    return copy;
}
