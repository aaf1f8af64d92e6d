/*
 * Stores and loads export profiles, each call preparing its own statement on the database of the
 * ToolBox. Changes go through run, which binds the values, steps once and reports a failure. The
 * two loaders step for themselves: loadProfiles reads number and name for a list, loadProfile the
 * settings of one number.
 */
#include "export/ExportProfileTable.h"

#include "core/DateUtils.h"
#include "core/SqlStatement.h"
#include "core/ToolBox.h"
#include "export/ExportFieldCatalogue.h"

#include <algorithm>

#include <sqlite3.h>

namespace {

const char *const selectFailed = "select from table export failed: %s";
const char *const updateFailed = "update table export failed: %s";

} // namespace

ExportProfileTable::ExportProfileTable(ToolBox &toolBox)
    : m_toolBox(toolBox)
{
}

// True means that the statement ran to its end, not that a row changed: an update or delete for an
// unknown number also ends with SQLITE_DONE.
bool ExportProfileTable::run(const QString &sql, const QVariantList &values, const char *failureText)
{
    sqlite3 *db = m_toolBox.database();
    SqlStatement statement(db, sql);
    if (statement.isPrepared()) {
        statement.bindAll(values);
        if (statement.step() == SQLITE_DONE)
            return true;
    }
    Database::reportFailure(QString::fromLatin1(failureText), db);
    return false;
}

std::optional<QList<ExportObj>> ExportProfileTable::loadProfiles(qint64 mailingType) const
{
    sqlite3 *db = m_toolBox.database();
    SqlStatement statement(db, QStringLiteral("select nrExport, fileName, txtimestamp from tableExport where mailingType=?"));
    if (!statement.isPrepared()) {
        Database::reportFailure(QString::fromLatin1(selectFailed), db);
        return std::nullopt;
    }
    // Parameters are numbered from 1, the result columns read below from 0.
    statement.bind(1, mailingType);
    struct Row
    {
        // ExportObj has no member for the time, so it travels beside the profile until the rows
        // are sorted.
        ExportObj profile;
        QDateTime time;
    };
    QList<Row> rows;
    int step = SQLITE_ROW;
    // The last result is kept after the loop, because the end of the rows and an error both stop
    // it.
    while ((step = statement.step()) == SQLITE_ROW) {
        Row row;
        row.profile.setToolBox(&m_toolBox);
        row.profile.setNrExport(statement.integer(0));
        row.profile.setFileName(statement.text(1));
        row.time = DateUtils::dateFromString(statement.text(2));
        rows.append(row);
    }
    // An error after some rows drops those already read, so a caller cannot take a partial list
    // for the whole.
    if (step != SQLITE_DONE) {
        Database::reportFailure(QString::fromLatin1(selectFailed), db);
        return std::nullopt;
    }
    // Newest first; a time that cannot be read counts as oldest.
    std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) {
        // Validity is compared first, so the times are compared only when both are readable or
        // neither is.
        if (a.time.isValid() != b.time.isValid())
            return a.time.isValid();
        // QDateTime compares moments: 12:00 at +02:00 equals 10:00 UTC, and such a pair is ordered
        // by number below.
        if (a.time != b.time)
            return a.time > b.time;
        // With equal times the larger number comes first, so the order does not depend on how
        // SQLite returns the rows.
        return a.profile.nrExport() > b.profile.nrExport();
    });
    QList<ExportObj> out;
    out.reserve(rows.size());
    for (const Row &row : rows)
        out.append(row.profile);
    return out;
}

std::optional<ExportObj> ExportProfileTable::loadProfile(qint64 nrExport) const
{
    sqlite3 *db = m_toolBox.database();
    SqlStatement statement(db, QStringLiteral("select fileName,fileType,outputFormat,fields,addressFields,csvDates "
                                              "from tableExport where nrExport=?"));
    if (!statement.isPrepared()) {
        Database::reportFailure(QString::fromLatin1(selectFailed), db);
        return std::nullopt;
    }
    statement.bind(1, nrExport);
    const int step = statement.step();
    // SQLITE_DONE on the first step means that no row has this number; that is answered with
    // nothing but not reported as a failure.
    if (step != SQLITE_ROW) {
        if (step != SQLITE_DONE)
            Database::reportFailure(QString::fromLatin1(selectFailed), db);
        return std::nullopt;
    }
    ExportObj profile;
    profile.setToolBox(&m_toolBox);
    profile.setNrExport(nrExport);
    profile.setFileName(statement.text(0));
    profile.setFileType(statement.integer(1));
    profile.setOutputFormat(statement.integer(2));
    profile.setFields(statement.text(3));
    // The list is cleaned in the loaded profile; this call does not write it back to the row.
    profile.setAddressFields(withoutRegion(statement.text(4)));
    profile.setCsvDates(statement.text(5));
    return profile;
}

QString ExportProfileTable::withoutRegion(const QString &addressFields)
{
    // "Street£§-Region£§-City" becomes "Street£§-City". A list holding just "Region" becomes
    // empty, which ExportPlan::fromProfile replaces with "formatted".
    QStringList parts = addressFields.split(ExportFieldCatalogue::listSeparator);
    parts.removeAll(QStringLiteral("Region"));
    parts.removeAll(QString());
    return parts.join(ExportFieldCatalogue::listSeparator);
}

bool ExportProfileTable::insertProfile(const ExportObj &profile, qint64 mailingType, const QString &timestamp)
{
    // The values are bound by position, so their order must match the column list. The number
    // comes from the profile and must be set before the call.
    return run(QStringLiteral("insert into tableExport (nrExport,mailingType,txtimestamp,fileName,fileType,"
                              "outputFormat,fields,addressFields,csvDates) values(?,?,?,?,?,?,?,?,?)"),
               {profile.nrExport(), mailingType, timestamp, profile.fileName(), profile.fileType(),
                profile.outputFormat(), profile.fields(), profile.addressFields(), profile.csvDates()},
               "insert table export failed: %s");
}

bool ExportProfileTable::renameProfile(qint64 nrExport, const QString &fileName, const QString &timestamp)
{
    // The new time also moves the profile up in loadProfiles; the other updates leave txtimestamp
    // alone and so keep its place.
    return run(QStringLiteral("update tableExport set fileName=?, txtimestamp=? where nrExport=?"),
               {fileName, timestamp, nrExport}, updateFailed);
}

bool ExportProfileTable::deleteProfile(qint64 nrExport)
{
    return run(QStringLiteral("delete from tableExport where nrExport=?"), {nrExport},
               "delete table export failed: %s");
}

bool ExportProfileTable::updateFileType(qint64 nrExport, qint64 fileType, qint64 outputFormat)
{
    // Both columns change in one statement, so a failure cannot leave the new type beside the old
    // format.
    return run(QStringLiteral("update tableExport set fileType=?,outputFormat=? where nrExport=?"),
               {fileType, outputFormat, nrExport}, updateFailed);
}

bool ExportProfileTable::updateOutputFormat(qint64 nrExport, qint64 outputFormat)
{
    return run(QStringLiteral("update tableExport set outputFormat=? where nrExport=?"), {outputFormat, nrExport},
               updateFailed);
}

bool ExportProfileTable::updateFields(qint64 nrExport, const QString &fields)
{
    return run(QStringLiteral("update tableExport set fields=? where nrExport=?"), {fields, nrExport}, updateFailed);
}

bool ExportProfileTable::updateAddressFields(qint64 nrExport, const QString &addressFields)
{
    return run(QStringLiteral("update tableExport set addressFields=? where nrExport=?"), {addressFields, nrExport},
               updateFailed);
}

QString ExportProfileTable::renameTimestamp()
{
    // The time is taken in UTC because the offset is appended as fixed text; a local time would be
    // wrong by its own offset.
    return QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" +0000");
}
