/*
 * Writes the header and then the contact rows of the separated Excel layout. A running column
 * number is passed by reference through the item and overflow writers, and each moves it past the
 * columns it is responsible for, filled or not. The widths of the mailing and overflow blocks come
 * from the run's counters, so these must be final before the first row and be the ones the header
 * layout was built from. Otherwise values would stand under the wrong headings.
 */
#include "export/ExcelSeparatedWriter.h"

#include "core/SharedBox.h"
#include "export/ExcelExportSheet.h"
#include "export/ExportRecord.h"
#include "export/ExportRunCounters.h"
#include "export/ExportWords.h"
#include "export/SeparatedLayout.h"

namespace {

constexpr int wideWidth = 6840;
constexpr int plainWidth = 4000;

} // namespace

ExcelSeparatedWriter::ExcelSeparatedWriter(const ExportPlan &plan, ExcelExportSheet &sheet)
    : m_plan(plan), m_items(plan.wishedItems()), m_sheet(sheet)
{
}

void ExcelSeparatedWriter::writeHeaderSeparated(const SeparatedLayout &layout)
{
    const QStringList &header = layout.header();
    for (int column = 0; column < header.size(); ++column) {
        m_sheet.header(column, header.at(column));
        m_sheet.columnWidth(column, layout.isWide(column) ? wideWidth : plainWidth);
    }
}

void ExcelSeparatedWriter::writeToExcelSeparated(const ExportRecord &record, int row,
                                                 const ExportRunCounters &counters)
{
    // writeItem needs this width for present and missing recipients alike, so it is set before the
    // item loop.
    m_maxMailing = counters.maxMailing;
    // Clears the texts gathered for the previous row; writeItem appends social profiles and would
    // otherwise carry over the last contact's.
    m_sheet.beginRow();
    int column = 0;
    for (const ExportPlan::Item &item : std::as_const(m_items))
        writeItem(record, item, row, column);

    writeOverflowTexts(record.text(QStringLiteral("extended-phone")), counters.maxPhoneExtended, row, column);
    writeOverflowTexts(record.text(QStringLiteral("extended-mail")), counters.maxMailExtended, row, column);
    writeOverflowAddresses(record, counters.maxAddressExtended, row, column);
    writeOverflowTexts(record.text(QStringLiteral("extended-url")), counters.maxUrlExtended, row, column);
    writeOverflowTexts(record.text(QStringLiteral("extended-im")), counters.maxImExtended, row, column);
    writeOverflowDates(record.text(QStringLiteral("extended-date")), counters.maxDateExtended, row, column);
}

void ExcelSeparatedWriter::writeAddressParts(const ExportAddress &address, int row, int &column)
{
    for (const QString &part : m_plan.itemsAddrFields) {
        if (part == QLatin1String("formatted"))
            m_sheet.text(row, column++, address.formatted, true);
        else
            m_sheet.text(row, column++, address.part(part));
    }
}

void ExcelSeparatedWriter::writeItem(const ExportRecord &record, const ExportPlan::Item &item, int row, int &column)
{
    // A missing value still skips the width its present form takes: with at most 4 recipients, an
    // e-mail mailing skips 4 * 3 = 12 columns and a text-message mailing 4 * 2 = 8.
    if (!record.has(item.key)) {
        if (item.mailing)
            column += int(m_maxMailing) * (m_plan.isEmailMailing() ? 3 : 2);
        else if (item.address)
            column += int(m_plan.itemsAddrFields.size());
        else if (item.date)
            column += int(m_plan.itemsDates.size());
        else
            column += 1;
        return;
    }
    if (item.source) {
        m_sheet.text(row, column++, m_plan.sourceName(record.text(item.key)));
    } else if (item.mailing) {
        const int width = m_plan.isEmailMailing() ? 3 : 2;
        const int end = column + int(m_maxMailing) * width;
        for (const ExportMailingObj &recipient : record.mailing) {
            if (m_plan.isEmailMailing())
                m_sheet.text(row, column++, ExportWords::sendTypeWord(recipient.sendType()));
            m_sheet.text(row, column++, recipient.value());
            m_sheet.text(row, column++, recipient.label());
        }
        // With room for 3 recipients of 3 columns from column 5, end is 14; a contact with one
        // recipient stops at 8 and is moved on to 14.
        column = std::max(column, end);
    } else if (item.address) {
        writeAddressParts(record.addresses.value(item.key).value(0), row, column);
    } else if (item.date) {
        for (qsizetype i = 0; i < m_plan.itemsDates.size(); ++i)
            m_sheet.dateCell(row, column++, record.text(item.key));
    } else if (item.social) {
        // All profiles share one cell, one per line, so the column moves on just once, after the
        // loop.
        for (const ExportSocial &profile : record.socialProfiles)
            m_sheet.append(row, column, QStringLiteral("%1: %2").arg(profile.service, profile.username));
        ++column;
    } else {
        m_sheet.text(row, column++, record.text(item.key), item.notes);
    }
}

void ExcelSeparatedWriter::writeOverflowTexts(const QString &text, qint64 counter, int row, int &column)
{
    if (counter <= 0)
        return;
    const int end = column + int(counter) * 2;
    for (const QStringList &parts : ExportRecord::overflowEntries(text)) {
        // An entry that does not split into label and value leaves its pair of columns empty but
        // still uses it up, so the entries after it keep their places.
        if (parts.size() == 2) {
            m_sheet.text(row, column, parts.at(1));
            m_sheet.text(row, column + 1, SharedBox::textLabel(parts.at(0)));
        }
        column += 2;
    }
    column = end;
}

void ExcelSeparatedWriter::writeOverflowAddresses(const ExportRecord &record, qint64 counter, int row, int &column)
{
    if (counter <= 0)
        return;
    // Each address takes its parts plus one label column: 2 addresses of 5 parts reserve 12
    // columns.
    const int end = column + int(counter) * int(m_plan.itemsAddrFields.size() + 1);
    for (const ExportAddress &address : record.extendedAddresses) {
        writeAddressParts(address, row, column);
        m_sheet.text(row, column++, SharedBox::textLabel(address.label));
    }
    column = end;
}

void ExcelSeparatedWriter::writeOverflowDates(const QString &text, qint64 counter, int row, int &column)
{
    if (counter <= 0)
        return;
    const int end = column + int(counter) * 2;
    for (const QStringList &parts : ExportRecord::overflowEntries(text)) {
        if (parts.size() == 3) {
            // The label is split off and the other two parts are joined again, since dateCell
            // accepts exactly two parts.
            m_sheet.dateCell(row, column, parts.at(1) + ExportRecord::entrySeparator + parts.at(2));
            m_sheet.text(row, column + 1, SharedBox::textLabel(parts.at(0)));
        }
        column += 2;
    }
    column = end;
}
