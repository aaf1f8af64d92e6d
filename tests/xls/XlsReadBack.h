#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// Reads an .xls file back through the independent reader (python3-xlrd, run
// as /usr/bin/python3) and answers what it saw.
class XlsReadBack
{
public:
    // Empty (and the reason in error()) when the reader failed.
    static XlsReadBack read(const QString &path);

    bool ok() const { return !m_root.isEmpty(); }
    QString error() const { return m_error; }
    int datemode() const { return m_root.value(QStringLiteral("datemode")).toInt(-1); }
    int codepage() const { return m_root.value(QStringLiteral("codepage")).toInt(-1); }
    int sheetCount() const { return m_root.value(QStringLiteral("sheets")).toArray().size(); }
    QJsonObject sheet(int index = 0) const;
    QString sheetName(int index = 0) const { return sheet(index).value(QStringLiteral("name")).toString(); }
    // The cell's entry (type, value, font, bold, wrap, format, ...); empty
    // when the cell is empty.
    QJsonObject cell(int row, int column, int sheetIndex = 0) const;
    QString text(int row, int column, int sheetIndex = 0) const;
    int columnWidth(int column, int sheetIndex = 0) const;
    // Height in twips; -1 when the row has no ROW record.
    int rowHeight(int row, int sheetIndex = 0) const;
    bool rowHasDefaultHeight(int row, int sheetIndex = 0) const;
    int rowCount(int sheetIndex = 0) const { return sheet(sheetIndex).value(QStringLiteral("nrows")).toInt(); }
    int columnCount(int sheetIndex = 0) const { return sheet(sheetIndex).value(QStringLiteral("ncols")).toInt(); }

    // Runs a Python snippet with the file's path as sys.argv[1]; its
    // standard output, or empty with the reason in *error.
    static QByteArray runPython(const QString &script, const QStringList &arguments, QString *error);

private:
    QJsonObject m_root;
    QString m_error;
};
