/*
 * Writes records into a sheet, gathering related values in one cell. The constructor fixes a
 * column for each wished item, and the header, the rows and most overflow values take their
 * columns from that table. In the first layout an item has its own column; in the second, items of
 * one value kind such as phone or mail share a column and their values carry a label. Each row
 * writes its wished items first and then appends overflow values to the matching columns, while
 * overflow dates get columns of their own at the right.
 */
#include "export/ExcelCompactWriter.h"

#include "core/SharedBox.h"
#include "export/ExcelExportSheet.h"
#include "export/ExportFieldCatalogue.h"
#include "export/ExportLabels.h"
#include "export/ExportRecord.h"
#include "export/ExportRunCounters.h"
#include "export/ExportWords.h"

namespace {

constexpr int wideWidth = 7000;
constexpr int kindWidth = 6840;
constexpr int plainWidth1 = 4000;
constexpr int plainWidth2 = 5000;

bool isValueKind(const QString &kind)
{
    static const QStringList kinds = {QStringLiteral("phone"), QStringLiteral("fax"), QStringLiteral("mail"),
                                      QStringLiteral("address"), QStringLiteral("im"), QStringLiteral("url")};
    return kinds.contains(kind);
}

bool containsValueKind(const QString &key)
{
    static const QStringList parts = {QStringLiteral("phone-"), QStringLiteral("fax-"), QStringLiteral("mail-"),
                                      QStringLiteral("address-"), QStringLiteral("im-"), QStringLiteral("url-")};
    for (const QString &part : parts) {
        if (key.contains(part))
            return true;
    }
    return false;
}

// Cuts at the first hyphen: "phone-work" gives "work", and a key without a hyphen gives an empty
// text.
QString secondPart(const QString &key)
{
    const qsizetype hyphen = key.indexOf(QLatin1Char('-'));
    return hyphen < 0 ? QString() : key.mid(hyphen + 1);
}

} // namespace

// m_itemColumns runs parallel to itemsWished: the same index gives an item and its column. The
// wished items of the plan must therefore stay the same for as long as the writer is in use.
ExcelCompactWriter::ExcelCompactWriter(const ExportPlan &plan, ExcelExportSheet &sheet)
    : m_plan(plan), m_sheet(sheet)
{
    const QStringList &items = m_plan.itemsWished;
    if (!isLayout2()) {
        const qsizetype mailing = m_plan.mailingMode > 0 ? items.indexOf(m_plan.mailingItem()) : -1;
        // The e-mail mailing item covers three columns: To, Cc and Bcc.
        const bool threeColumns = mailing >= 0 && m_plan.isEmailMailing();
        // Items behind the e-mail mailing move two columns to the right. With the mailing as
        // second of three items the columns are 0, 1 and 4, and m_fieldColumns is 3 + 2 = 5.
        for (qsizetype i = 0; i < items.size(); ++i)
            m_itemColumns.append(int(threeColumns && i > mailing ? i + 2 : i));
        m_fieldColumns = int(items.size()) + (threeColumns ? 2 : 0);
        return;
    }
    QHash<QString, int> kindColumns;
    int next = 0;
    for (const QString &item : items) {
        const QString kind = ExportPlan::kindOf(item);
        if (item.contains(QLatin1Char('-')) && isValueKind(kind)) {
            // The first item of a kind opens the column and later ones reuse it: a name, a phone,
            // a mail and another phone get columns 0, 1, 2 and 1, which makes 3 field columns.
            if (!kindColumns.contains(kind))
                kindColumns.insert(kind, next++);
            m_itemColumns.append(kindColumns.value(kind));
        } else {
            m_itemColumns.append(next++);
        }
    }
    m_fieldColumns = next;
}

int ExcelCompactWriter::columnOfKey(const QString &key) const
{
    const qsizetype index = m_plan.itemsWished.indexOf(key);
    return index < 0 ? -1 : m_itemColumns.at(index);
}

void ExcelCompactWriter::writeHeaderCompact()
{
    const QStringList &items = m_plan.itemsWished;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString &item = items.at(i);
        const int column = m_itemColumns.at(i);
        if (isLayout2()) {
            const QString kind = ExportPlan::kindOf(item);
            QString title = ExportFieldCatalogue::exportFieldName(item);
            int width = plainWidth2;
            if (m_plan.isMailingItem(item) || item == QLatin1String("notes")) {
                width = wideWidth;
            } else if (item.contains(QLatin1Char('-')) && isValueKind(kind)) {
                // A shared column is set again for each of its items. Title and width depend on
                // the kind alone, so each pass sets the same ones.
                title = ExportFieldCatalogue::exportFieldName(kind);
                width = kindWidth;
            }
            m_sheet.header(column, title);
            m_sheet.columnWidth(column, width);
            continue;
        }
        if (m_plan.isMailingItem(item)) {
            // The titles stand in the order of send types 1, 2 and 3, from which writeMailing
            // works out its column offset.
            const QStringList titles = m_plan.isEmailMailing()
                                           ? QStringList{ExportWords::text("person-to"), ExportWords::text("person-cc"),
                                                         ExportWords::bccWord()}
                                           : QStringList{ExportWords::text("person-to")};
            for (qsizetype t = 0; t < titles.size(); ++t) {
                m_sheet.header(column + int(t), titles.at(t));
                m_sheet.columnWidth(column + int(t), wideWidth);
            }
            continue;
        }
        const int width = item == QLatin1String("notes") ? wideWidth
                          : containsValueKind(item)      ? kindWidth
                                                         : plainWidth1;
        m_sheet.header(column, ExportFieldCatalogue::exportFieldName(item));
        m_sheet.columnWidth(column, width);
    }
}

void ExcelCompactWriter::writeToExcelCompact(const ExportRecord &record, int row, const ExportRunCounters &counters)
{
    m_sheet.beginRow();
    const QStringList &items = m_plan.itemsWished;
    for (qsizetype i = 0; i < items.size(); ++i)
        writeItem(record, items.at(i), m_itemColumns.at(i), row);
    // Comes after the wished items, because overflow values are appended to the same cells and
    // belong behind the regular ones.
    writeOverflow(record, row, counters);
}

// The tests run from special to general: source, mailing and social profiles are taken out first,
// then hyphenated items by their kind, and what is left is written as plain text. A new special
// item has to be tested before that last step.
void ExcelCompactWriter::writeItem(const ExportRecord &record, const QString &item, int column, int row)
{
    if (!record.has(item))
        return;
    if (item == QLatin1String("source")) {
        m_sheet.text(row, column, m_plan.sourceName(record.text(item)));
        return;
    }
    if (m_plan.isMailingItem(item)) {
        writeMailing(record, column, row);
        return;
    }
    if (item == QLatin1String("socialProf")) {
        for (const ExportSocial &profile : record.socialProfiles)
            m_sheet.append(row, column, QStringLiteral("%1: %2").arg(profile.service, profile.username));
        return;
    }
    const QString kind = ExportPlan::kindOf(item);
    const QString title = ExportFieldCatalogue::exportFieldName(secondPart(item));
    if (kind == QLatin1String("address") && item.contains(QLatin1Char('-'))) {
        const QString formatted = record.addresses.value(item).value(0).formatted;
        if (!isLayout2()) {
            m_sheet.append(row, column, formatted);
            return;
        }
        // An empty entry sets this address apart from what the cell already holds; the first one
        // in a cell needs none.
        if (m_sheet.holdsText(column))
            m_sheet.append(row, column, QString());
        m_sheet.append(row, column, QStringLiteral("%1:\n%2").arg(title, formatted));
        return;
    }
    if (item.contains(QLatin1Char('-')) && isValueKind(kind)) {
        const QString value = record.text(item);
        if (!isLayout2())
            m_sheet.append(row, column, value);
        else
            m_sheet.append(row, column, (title.isEmpty() ? QString() : title + QStringLiteral(": ")) + value);
        return;
    }
    if (kind == QLatin1String("date") && item.contains(QLatin1Char('-'))) {
        m_sheet.dateCell(row, column, record.text(item));
        return;
    }
    m_sheet.text(row, column, record.text(item), item == QLatin1String("notes"));
}

void ExcelCompactWriter::writeMailing(const ExportRecord &record, int column, int row)
{
    for (const ExportMailingObj &address : record.mailing) {
        if (!m_plan.isEmailMailing()) {
            m_sheet.append(row, column, QStringLiteral("%1, %2").arg(address.label(), address.value()));
        } else if (!isLayout2()) {
            // Send types 1 to 3 land at offsets 0 to 2, so type 3 goes to column + 2. Another type
            // is left out, as its offset would hit the column of a neighbouring item.
            if (address.sendType() >= 1 && address.sendType() <= 3)
                m_sheet.append(row, column + int(address.sendType()) - 1,
                               QStringLiteral("%1: %2").arg(address.label(), address.value()));
        } else {
            m_sheet.append(row, column,
                           QStringLiteral("%1: %2, %3")
                               .arg(ExportWords::sendTypeWord(address.sendType()), address.label(), address.value()));
        }
    }
}

void ExcelCompactWriter::writeOverflow(const ExportRecord &record, int row, const ExportRunCounters &counters)
{
    if (counters.maxPhoneExtended > 0 && record.has(QStringLiteral("extended-phone")))
        writeOverflowTexts(record.text(QStringLiteral("extended-phone")), QStringLiteral("phone"), row);
    if (counters.maxMailExtended > 0 && record.has(QStringLiteral("extended-mail")))
        writeOverflowTexts(record.text(QStringLiteral("extended-mail")), QStringLiteral("mail"), row);
    if (counters.maxAddressExtended > 0 && !record.extendedAddresses.isEmpty())
        writeOverflowAddresses(record, row);
    if (counters.maxUrlExtended > 0 && record.has(QStringLiteral("extended-url")))
        writeOverflowTexts(record.text(QStringLiteral("extended-url")), QStringLiteral("url"), row);
    if (counters.maxImExtended > 0 && record.has(QStringLiteral("extended-im")))
        writeOverflowTexts(record.text(QStringLiteral("extended-im")), QStringLiteral("im"), row);
    if (counters.maxDateExtended > 0 && record.has(QStringLiteral("extended-date")))
        writeOverflowDates(record.text(QStringLiteral("extended-date")), row);
}

// Each label is turned into the key of an item, so that the value joins the regular ones in that
// item's column. Phones keep the key that phoneKey finds; the other kinds keep "-work" and "-home"
// and send the rest to "-other". If the plan does not wish for that item, the value is left out.
void ExcelCompactWriter::writeOverflowTexts(const QString &text, const QString &kind, int row)
{
    for (const QStringList &parts : ExportRecord::overflowEntries(text)) {
        if (parts.size() != 2)
            continue;
        const QString &label = parts.at(0);
        const QString &value = parts.at(1);
        QString key;
        if (kind == QLatin1String("phone")) {
            key = ExportLabels::phoneKey(label);
            if (key.isEmpty() || key == QLatin1String("phone-other"))
                key = QStringLiteral("phone-other");
        } else {
            key = ExportLabels::kindKey(kind, label);
            if (!key.endsWith(QLatin1String("-work")) && !key.endsWith(QLatin1String("-home")))
                key = kind + QStringLiteral("-other");
        }
        const int column = columnOfKey(key);
        if (column < 0)
            continue;
        // In the first layout a column such as work or home already says what its values are. The
        // "-other" column mixes labels, so there each value names its own.
        const bool labelled = isLayout2() || key.endsWith(QLatin1String("-other"));
        const QString labelText = SharedBox::textLabel(label);
        // An im entry without a label is written bare, even in a column whose values are labelled.
        if (!labelled || (kind == QLatin1String("im") && label.isEmpty()))
            m_sheet.append(row, column, value);
        else
            m_sheet.append(row, column, QStringLiteral("%1: %2").arg(labelText, value));
    }
}

void ExcelCompactWriter::writeOverflowAddresses(const ExportRecord &record, int row)
{
    for (const ExportAddress &address : record.extendedAddresses) {
        // The key rule is that of writeOverflowTexts for kinds other than phone: work and home
        // keep their columns, and any other label goes to "address-other".
        QString key = ExportLabels::kindKey(QStringLiteral("address"), address.label);
        if (!key.endsWith(QLatin1String("-work")) && !key.endsWith(QLatin1String("-home")))
            key = QStringLiteral("address-other");
        const int column = columnOfKey(key);
        if (column < 0)
            continue;
        if (isLayout2() || key == QLatin1String("address-other")) {
            if (m_sheet.holdsText(column))
                m_sheet.append(row, column, QString());
            m_sheet.append(row, column,
                           QStringLiteral("%1:\n%2").arg(SharedBox::textLabel(address.label), address.formatted));
        } else {
            m_sheet.append(row, column, QString());
            m_sheet.append(row, column, address.formatted);
        }
    }
}

// Overflow dates stay out of the field columns. One column is left free after the fields, then
// each date takes two, for the date and its label: with 5 field columns the first date sits in
// columns 6 and 7, the second in 8 and 9.
void ExcelCompactWriter::writeOverflowDates(const QString &text, int row)
{
    const QString date = ExportWords::text("date");
    const QString dateType = date + QLatin1Char(' ') + ExportWords::text("export-type");
    int column = m_fieldColumns + 1;
    int n = 0;
    for (const QStringList &parts : ExportRecord::overflowEntries(text)) {
        if (parts.size() != 3)
            continue;
        // Joins the two forms of the date again, in the shape that a wished date item passes to
        // dateCell.
        m_sheet.dateCell(row, column, parts.at(1) + ExportRecord::entrySeparator + parts.at(2));
        m_sheet.text(row, column + 1, SharedBox::textLabel(parts.at(0)));
        const QString suffix = n == 0 ? QString() : QStringLiteral(" (%1)").arg(n);
        // writeHeaderCompact sets no titles for these columns, so they are written to row 0 along
        // with the dates, and later records repeat the same text. The first pair has no number and
        // the second gets " (1)". Skipped entries are not counted and leave no gap.
        m_sheet.sheet().label(0, column, date + suffix, XlsWorkbook::defaultXf);
        m_sheet.sheet().label(0, column + 1, dateType + suffix, XlsWorkbook::defaultXf);
        column += 2;
        ++n;
    }
}
