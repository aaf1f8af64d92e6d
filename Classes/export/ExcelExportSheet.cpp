/*
 * Builds the single-sheet workbook that an Excel export fills, and turns values into cells. The
 * constructor registers the formats, and text, append and dateCell then write cells with them.
 * append remembers each column's text for the current row, so beginRow must run before a new row
 * uses it.
 */
#include "export/ExcelExportSheet.h"

#include "core/DateUtils.h"
#include "export/ExportRecord.h"

#include <QDate>

namespace {

constexpr int shortDateFormat = 14;
// Days from 1904-01-01 to 1970-01-01.
constexpr double daysBefore1970 = 24107.0;

} // namespace

ExcelExportSheet::ExcelExportSheet(const QString &sheetName)
{
    QString name = XlsWorkbook::cleanSheetName(sheetName);
    if (name.isEmpty())
        name = QStringLiteral("Vendaro");
    m_sheet = m_workbook.addWorksheet(name);
    const int verdana = m_workbook.addFont(XlsFont{QStringLiteral("Verdana"), 200, true});
    m_headerXf = m_workbook.addFormat(XlsFormat{verdana, 0, false});
    m_wrapXf = m_workbook.addFormat(XlsFormat{0, 0, true});
    m_dateXf = m_workbook.addFormat(XlsFormat{0, shortDateFormat, false});
}

void ExcelExportSheet::text(int row, int column, const QString &text, bool wrap)
{
    m_sheet->label(row, column, text, wrap ? m_wrapXf : XlsWorkbook::defaultXf);
}

void ExcelExportSheet::append(int row, int column, const QString &added)
{
    // The map is keyed by column alone, so without beginRow the previous row's text would be
    // joined in front of this one. The whole cell is rewritten with each added line.
    const auto existing = m_concat.constFind(column);
    if (existing != m_concat.constEnd()) {
        const QString joined = *existing + QLatin1Char('\n') + added;
        text(row, column, joined, true);
        m_concat.insert(column, joined);
        return;
    }
    text(row, column, added, added.contains(QLatin1Char('\n')));
    m_concat.insert(column, added);
}

double ExcelExportSheet::dayNumber1904(const QString &dateText)
{
    const QDate date = QDate::fromString(dateText.left(10), QStringLiteral("yyyy-MM-dd"));
    const QDateTime midnight(date, QTime(0, 0), Qt::UTC);
    // 1904-01-02 lies 24106 days before 1970, so -24106 + 24107 gives 1.
    return double(midnight.toSecsSinceEpoch()) / 86400.0 + daysBefore1970;
}

void ExcelExportSheet::dateCell(int row, int column, const QString &value)
{
    const QStringList parts = value.split(ExportRecord::entrySeparator);
    if (parts.size() != 2)
        return;
    const QString dateText = parts.at(0);
    // Dates without a year leave here, before their year could go into a number cell.
    if (DateUtils::isDateStringWithoutYear(dateText)) {
        const QDateTime noon =
            DateUtils::dateFromString(dateText.left(10) + QStringLiteral(" 12:00:00 ") + DateUtils::timeZone());
        text(row, column, DateUtils::stringFromDate(noon, 3));
        return;
    }
    const QDate date = QDate::fromString(dateText.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        return;
    // Such a date would come out as a negative day number.
    if (date < QDate(1904, 1, 1)) {
        text(row, column, dateText.left(10));
        return;
    }
    m_sheet->number(row, column, dayNumber1904(dateText), m_dateXf);
}
