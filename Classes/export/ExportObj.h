#pragma once

#include <QString>

class ToolBox;

// One export profile: a named, stored set of export settings (a row of
// tableExport). Number 0 means no stored profile.
class ExportObj
{
public:
    static constexpr qint64 fileTypeExcel = 0;
    static constexpr qint64 fileTypeCsvComma = 1;
    static constexpr qint64 fileTypeCsvSemicolon = 2;
    static constexpr qint64 outputSeparated = 0;
    static constexpr qint64 outputCompact1 = 1;
    static constexpr qint64 outputCompact2 = 2;

    ToolBox *toolBox() const { return m_toolBox; }
    void setToolBox(ToolBox *toolBox) { m_toolBox = toolBox; }
    qint64 nrExport() const { return m_nrExport; }
    void setNrExport(qint64 nrExport) { m_nrExport = nrExport; }
    QString fileName() const { return m_fileName; }
    void setFileName(const QString &fileName) { m_fileName = fileName; }
    qint64 fileType() const { return m_fileType; }
    void setFileType(qint64 fileType) { m_fileType = fileType; }
    qint64 outputFormat() const { return m_outputFormat; }
    void setOutputFormat(qint64 outputFormat) { m_outputFormat = outputFormat; }
    QString fields() const { return m_fields; }
    void setFields(const QString &fields) { m_fields = fields; }
    QString addressFields() const { return m_addressFields; }
    void setAddressFields(const QString &addressFields) { m_addressFields = addressFields; }
    QString csvDates() const { return m_csvDates; }
    void setCsvDates(const QString &csvDates) { m_csvDates = csvDates; }

    // The name with ".xls" for Excel, ".csv" otherwise.
    QString fileNameWithExtension() const;
    // "," or ";" for CSV, empty for Excel.
    QString separator() const;
    bool isExcel() const { return m_fileType == fileTypeExcel; }
    // Separated output: every CSV, and Excel with output format 0.
    bool isSeparated() const { return !isExcel() || m_outputFormat == outputSeparated; }

private:
    ToolBox *m_toolBox = nullptr;
    qint64 m_nrExport = 0;
    QString m_fileName = QStringLiteral("Wimarel");
    qint64 m_fileType = fileTypeExcel;
    qint64 m_outputFormat = outputSeparated;
    QString m_fields;
    QString m_addressFields = QStringLiteral("formatted");
    QString m_csvDates = QStringLiteral("YYYY-MM-DD");
};
