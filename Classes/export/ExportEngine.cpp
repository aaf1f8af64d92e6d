/*
 * Runs an export from the contact list to finished bytes in memory. run first asks
 * refusalBeforeRun and then hands over to one of two paths. The compact path writes each batch to
 * the sheet as soon as it is built; the separated path first collects all records, because its
 * columns depend on the highest counts of the whole run. Both look for a cancel before each batch.
 * A Result starts out as Cancelled, so an early return needs no status of its own, and Completed
 * is set only after the bytes have been taken.
 */
#include "export/ExportEngine.h"

#include "core/GlobalLoc.h"
#include "export/CsvWriter.h"
#include "export/ExcelCompactWriter.h"
#include "export/ExcelExportSheet.h"
#include "export/ExcelSeparatedWriter.h"
#include "export/ExportPlan.h"
#include "export/ExportRecordBuilder.h"
#include "export/SeparatedLayout.h"
#include "xls/XlsWorksheet.h"

#include <QLocale>



namespace {

// Contacts fetched and built together (ExportRecordBuilder::recordsOfPersons):
// large enough to spread over the cores, small enough that a cancel is seen
// soon.
constexpr qsizetype batchSize = ExportRecordBuilder::batchSize;

// The workbook's rows less the header row.
constexpr qsizetype maxExcelContacts = XlsWorksheet::maxRows - 1;

QString columnRefusal(qsizetype columns)
{
    return GlobalLoc::localized(QStringLiteral("export-limit-columns"))
        .arg(QLocale().toString(qint64(columns)), QLocale().toString(qint64(XlsWorksheet::maxColumns)));
}

ExportRecordBuilder builderFor(const ExportEngine::Input &input, const ExportPlan &plan)
{
    ExportRecordBuilder::Settings settings;
    settings.purpose = ExportRecordBuilder::Purpose::Export;
    settings.mailingType = input.mailingMode;
    settings.separator = input.profile.separator();
    // The formatted text is asked for only when the plan lists it, so the plan must be made before
    // the builder.
    settings.datesFormatted = plan.itemsDates.contains(QStringLiteral("formatted"));
    settings.flags = ExportFieldFlags::fromFieldList(input.profile.fields());
    settings.names = input.names;
    return ExportRecordBuilder(input.store, settings);
}

ExportPlan planFor(const ExportEngine::Input &input)
{
    ExportPlan plan = ExportPlan::fromProfile(input.profile, input.mailingMode);
    plan.sourceNames = input.sourceNames;
    return plan;
}

void takeSheetCounts(ExportEngine::Result &result, const ExcelExportSheet &sheet)
{
    result.truncatedTexts = sheet.workbook().truncatedTexts();
    result.refusedCells = sheet.workbook().refusedCells();
}

} // namespace

qint64 ExportEngine::totalProgress(qsizetype contacts, const ExportObj &profile)
{
    // 10 contacts give 11 steps in a compact layout and 21 in the separated one.
    return qint64(contacts) + 1 + (profile.isSeparated() ? qint64(contacts) : 0);
}

QString ExportEngine::refusalBeforeRun(qsizetype contacts, const ExportObj &profile, qint64 mailingMode)
{
    if (!profile.isExcel())
        return QString();
    if (contacts > maxExcelContacts)
        return GlobalLoc::localized(QStringLiteral("export-limit-rows"))
            .arg(QLocale().toString(qint64(contacts)), QLocale().toString(qint64(maxExcelContacts)));
    if (profile.isSeparated())
        return QString(); // its columns are known once the records are built
    ExportPlan plan = ExportPlan::fromProfile(profile, mailingMode);
    // This sheet is thrown away: the compact writer needs one to be constructed, and just its
    // column count is read.
    ExcelExportSheet sheet{QString()};
    const ExcelCompactWriter writer(plan, sheet);
    // The fields and the empty column after them must fit.
    if (writer.fieldColumns() + 1 > XlsWorksheet::maxColumns)
        return columnRefusal(writer.fieldColumns() + 1);
    return QString();
}

ExportEngine::Result ExportEngine::run(const Input &input, Progress &progress)
{
    progress.total = totalProgress(input.persons.size(), input.profile);
    progress.current = 0;
    const QString refusal = refusalBeforeRun(input.persons.size(), input.profile, input.mailingMode);
    if (!refusal.isEmpty()) {
        Result result;
        result.status = Status::Refused;
        result.refusal = refusal;
        return result;
    }
    progress.step();
    return input.profile.isSeparated() ? runSeparated(input, progress) : runCompact(input, progress);
}

ExportEngine::Result ExportEngine::runCompact(const Input &input, Progress &progress)
{
    const ExportPlan plan = planFor(input);
    ExportRecordBuilder builder = builderFor(input, plan);
    ExcelExportSheet sheet(plan.sheetName());
    // The writer keeps references to the plan and the sheet, so both are declared before it and
    // outlive it.
    ExcelCompactWriter writer(plan, sheet);
    if (!plan.itemsWished.isEmpty())
        writer.writeHeaderCompact();

    Result result;
    int row = 0;
    for (qsizetype from = 0; from < input.persons.size(); from += batchSize) {
        // Stopping here leaves the bytes empty, as the workbook is turned into bytes only after
        // the last batch.
        if (progress.cancelled)
            return result;
        const qsizetype to = std::min(input.persons.size(), from + batchSize);
        for (const std::optional<ExportRecord> &record : builder.recordsOfPersons(input.persons, from, to)) {
            // Counts every contact, so the row follows the position in the list, below the header
            // in row 0; a missing contact or an empty record leaves its row blank.
            ++row;
            if (!record)
                ++result.missingContacts;
            else if (!record->isEmpty())
                writer.writeToExcelCompact(*record, row, builder.counters());
            progress.step();
        }
    }
    result.bytes = sheet.workbook().fileBytes();
    takeSheetCounts(result, sheet);
    result.status = Status::Completed;
    return result;
}

ExportEngine::Result ExportEngine::runSeparated(const Input &input, Progress &progress)
{
    const ExportPlan plan = planFor(input);
    ExportRecordBuilder builder = builderFor(input, plan);

    Result result;
    QList<ExportRecord> records;
    records.reserve(input.persons.size());
    for (qsizetype from = 0; from < input.persons.size(); from += batchSize) {
        if (progress.cancelled)
            return result;
        const qsizetype to = std::min(input.persons.size(), from + batchSize);
        // Taken by non-const reference so that a record can be moved into the list instead of
        // copied.
        for (std::optional<ExportRecord> &record : builder.recordsOfPersons(input.persons, from, to)) {
            if (!record)
                ++result.missingContacts;
            else if (!record->isEmpty())
                records.append(std::move(*record));
            progress.step();
        }
    }
    // Contacts without a record get no writing step: with 10 contacts and 8 records the total
    // falls from 21 to 19, which is 1 + 10 + 8.
    progress.total -= input.persons.size() - records.size();

    // Read after the last batch, when the maxima are final; the layout and every row use the same
    // counters, which keeps values under their headings.
    const ExportRunCounters &counters = builder.counters();
    const SeparatedLayout layout(plan, counters);
    if (plan.isExcel()) {
        // The column count rests on the built records, so this refusal can come only after all
        // contacts have been read; the result still carries missingContacts.
        if (layout.header().size() > XlsWorksheet::maxColumns) {
            result.status = Status::Refused;
            result.refusal = columnRefusal(layout.header().size());
            return result;
        }
        ExcelExportSheet sheet(plan.sheetName());
        ExcelSeparatedWriter writer(plan, sheet);
        writer.writeHeaderSeparated(layout);
        int row = 0;
        for (const ExportRecord &record : std::as_const(records)) {
            if (progress.cancelled)
                return result;
            // The row is raised before use because row 0 holds the header; unlike in runCompact,
            // the rows follow each other without gaps.
            writer.writeToExcelSeparated(record, ++row, counters);
            progress.step();
        }
        result.bytes = sheet.workbook().fileBytes();
        takeSheetCounts(result, sheet);
    } else {
        CsvWriter writer(plan);
        writer.writeHeaderSeparated(layout);
        for (const ExportRecord &record : std::as_const(records)) {
            if (progress.cancelled)
                return result;
            writer.writeToCSV(record, counters);
            progress.step();
        }
        result.bytes = writer.fileBytes();
    }
    result.status = Status::Completed;
    return result;
}
