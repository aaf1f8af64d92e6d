/*
 * Turns an .xls file into JSON by running a Python script in a child process, keeps the parsed
 * root object, and answers questions about sheets, cells, widths and heights from it. The lookups
 * depend on read() having filled the root; otherwise they fall through to their defaults.
 */
#include "XlsReadBack.h"

#include "TestEnvironment.h"

#include <QFile>
#include <QJsonDocument>
#include <QProcess>

QByteArray XlsReadBack::runPython(const QString &script, const QStringList &arguments, QString *error)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), QStringList{script} + arguments);
    // A start failure, 60 seconds without an end, a crash and a non-zero exit code all take this
    // branch, so output is returned only from a completed run.
    if (!python.waitForFinished(60000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
        if (error)
            *error = QString::fromUtf8(python.readAllStandardError()) + python.errorString();
        return QByteArray();
    }
    return python.readAllStandardOutput();
}

XlsReadBack XlsReadBack::read(const QString &path)
{
    XlsReadBack result;
    const QByteArray json = runPython(vendaro::test::fixturePath(QStringLiteral("xls/xls_dump.py")),
                                      QStringList{path}, &result.m_error);
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    // On failure the root stays empty, which is what ok() tests. A reason already set by
    // runPython() is kept, since the parse error for empty output would say less.
    if (!json.isEmpty() && document.isObject())
        result.m_root = document.object();
    else if (result.m_error.isEmpty())
        result.m_error = parseError.errorString();
    return result;
}

QJsonObject XlsReadBack::sheet(int index) const
{
    // An index past the end gives an undefined value and so an empty object, which lets callers
    // chain lookups without a bounds check.
    return m_root.value(QStringLiteral("sheets")).toArray().at(index).toObject();
}

QJsonObject XlsReadBack::cell(int row, int column, int sheetIndex) const
{
    const QJsonArray cells = sheet(sheetIndex).value(QStringLiteral("cells")).toArray();
    for (const QJsonValue &value : cells) {
        const QJsonObject cell = value.toObject();
        if (cell.value(QStringLiteral("row")).toInt() == row && cell.value(QStringLiteral("col")).toInt() == column)
            return cell;
    }
    return QJsonObject();
}

QString XlsReadBack::text(int row, int column, int sheetIndex) const
{
    return cell(row, column, sheetIndex).value(QStringLiteral("value")).toString();
}

int XlsReadBack::columnWidth(int column, int sheetIndex) const
{
    // JSON object keys are strings, so column 1 is looked up as "1". A column without an entry
    // gives -1.
    return sheet(sheetIndex).value(QStringLiteral("colWidths")).toObject().value(QString::number(column)).toInt(-1);
}

int XlsReadBack::rowHeight(int row, int sheetIndex) const
{
    const QJsonObject info =
        sheet(sheetIndex).value(QStringLiteral("rowHeights")).toObject().value(QString::number(row)).toObject();
    return info.isEmpty() ? -1 : info.value(QStringLiteral("height")).toInt();
}

bool XlsReadBack::rowHasDefaultHeight(int row, int sheetIndex) const
{
    // A row without an entry counts as default height, so true doesn't prove that the row was
    // recorded.
    return sheet(sheetIndex)
        .value(QStringLiteral("rowHeights"))
        .toObject()
        .value(QString::number(row))
        .toObject()
        .value(QStringLiteral("default"))
        .toBool(true);
}
