#pragma once

#include "export/ExportObj.h"

#include <QList>
#include <QString>
#include <optional>

class ToolBox;

// Every statement on tableExport, the table of export profiles. Values are
// always bound. A statement that SQLite rejects is reported as a database
// failure ("... table export failed: <message>") and the call answers false
// or nothing, so the caller goes no further. Main thread only.
class ExportProfileTable
{
public:
    explicit ExportProfileTable(ToolBox &toolBox);

    // The profiles of a mode (0 normal, 1 text message, 2 e-mail), newest
    // creation or rename first. The stored times are texts of two forms
    // (local time with its offset, and UTC), so they are ordered by the time
    // they stand for, not as texts. Rows carry only number and name.
    std::optional<QList<ExportObj>> loadProfiles(qint64 mailingType) const;

    // The whole profile, or nothing when there is no such row (or the query
    // failed). Address parts of older versions ("Region") are dropped.
    std::optional<ExportObj> loadProfile(qint64 nrExport) const;

    bool insertProfile(const ExportObj &profile, qint64 mailingType, const QString &timestamp);
    // The name and the time of the rename.
    bool renameProfile(qint64 nrExport, const QString &fileName, const QString &timestamp);
    bool deleteProfile(qint64 nrExport);
    bool updateFileType(qint64 nrExport, qint64 fileType, qint64 outputFormat);
    bool updateOutputFormat(qint64 nrExport, qint64 outputFormat);
    bool updateFields(qint64 nrExport, const QString &fields);
    bool updateAddressFields(qint64 nrExport, const QString &addressFields);

    // The time text a rename stores: now in UTC, "yyyy-MM-dd HH:mm:ss +0000".
    static QString renameTimestamp();
    // Removes every "Region" entry from an address part list.
    static QString withoutRegion(const QString &addressFields);

private:
    bool run(const QString &sql, const QVariantList &values, const char *failureText);

    ToolBox &m_toolBox;
};
