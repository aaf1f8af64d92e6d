#include "export/CsvWriter.h"

#include "core/SharedBox.h"
#include "export/ExportRecord.h"
#include "export/ExportRunCounters.h"
#include "export/ExportWords.h"
#include "export/SeparatedLayout.h"

#include <algorithm>

namespace {

constexpr int formattedLines = 5;

} // namespace

CsvWriter::CsvWriter(const ExportPlan &plan)
    : m_plan(plan)
{
}

QString CsvWriter::cellText(const QString &value, const QString &separator)
{
    const QChar chosen = separator.isEmpty() ? QChar() : separator.at(0);
    const QChar other = chosen == QLatin1Char(',') ? QLatin1Char(';') : QLatin1Char(',');
    auto needsChange = [chosen](QChar c) {
        return (c == chosen && !chosen.isNull()) || c == QLatin1Char('\n') || c == QLatin1Char('\r');
    };
    if (std::none_of(value.cbegin(), value.cend(), needsChange))
        return value;
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == chosen && !chosen.isNull()) {
            out.append(other);
        } else if (c == QLatin1Char('\r')) {
            // CR, LF and CRLF alike end a line of text: one blank each.
            out.append(QLatin1Char(' '));
            if (i + 1 < value.size() && value.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\n')) {
            out.append(QLatin1Char(' '));
        } else {
            out.append(c);
        }
    }
    return out;
}

void CsvWriter::writeHeaderSeparated(const SeparatedLayout &layout)
{
    QStringList cells;
    for (const QString &text : layout.header())
        cells.append(cellText(text, m_plan.separator));
    m_stringOut = cells.join(m_plan.separator) + QLatin1Char('\n');
}

void CsvWriter::writeToCSV(const ExportRecord &record, const ExportRunCounters &counters)
{
    m_maxMailing = counters.maxMailing;
    QStringList cells;
    for (const QString &item : m_plan.itemsWished)
        addItem(record, item, cells);
    addOverflowTexts(record.text(QStringLiteral("extended-phone")), counters.maxPhoneExtended, cells);
    addOverflowTexts(record.text(QStringLiteral("extended-mail")), counters.maxMailExtended, cells);
    addOverflowAddresses(record, counters.maxAddressExtended, cells);
    addOverflowTexts(record.text(QStringLiteral("extended-url")), counters.maxUrlExtended, cells);
    addOverflowTexts(record.text(QStringLiteral("extended-im")), counters.maxImExtended, cells);
    addOverflowDates(record.text(QStringLiteral("extended-date")), counters.maxDateExtended, cells);

    for (const QString &cell : cells) {
        m_stringOut += cellText(cell, m_plan.separator);
        m_stringOut += m_plan.separator;
    }
    m_stringOut += QLatin1Char('\n');
}

void CsvWriter::addEmpty(QStringList &cells, qsizetype count) const
{
    for (qsizetype i = 0; i < count; ++i)
        cells.append(QString());
}

int CsvWriter::addressColumns() const
{
    int columns = 0;
    for (const QString &part : m_plan.itemsAddrFields)
        columns += part == QLatin1String("formatted") ? formattedLines : 1;
    return columns;
}

void CsvWriter::addAddress(const ExportAddress &address, QStringList &cells) const
{
    for (const QString &part : m_plan.itemsAddrFields) {
        if (part != QLatin1String("formatted")) {
            cells.append(address.part(part));
            continue;
        }
        const QStringList lines = address.formatted.split(QLatin1Char('\n'));
        for (int line = 0; line < formattedLines; ++line)
            cells.append(lines.value(line));
    }
}

void CsvWriter::addItem(const ExportRecord &record, const QString &item, QStringList &cells) const
{
    const bool mailing = m_plan.isMailingItem(item);
    const bool address = item.contains(QLatin1String("address-"));
    const bool date = item.contains(QLatin1String("date-"));
    const int mailingWidth = m_plan.isEmailMailing() ? 3 : 2;
    if (!record.has(item)) {
        if (mailing)
            addEmpty(cells, m_maxMailing * mailingWidth);
        else if (address)
            addEmpty(cells, addressColumns());
        else if (date)
            addEmpty(cells, m_plan.itemsDates.size());
        else
            addEmpty(cells, 1);
        return;
    }
    if (item == QLatin1String("source")) {
        cells.append(m_plan.sourceName(record.text(item)));
    } else if (mailing) {
        for (const ExportMailingObj &recipient : record.mailing) {
            if (m_plan.isEmailMailing())
                cells.append(ExportWords::sendTypeWord(recipient.sendType()));
            cells.append(recipient.value());
            cells.append(recipient.label());
        }
        addEmpty(cells, (m_maxMailing - record.mailing.size()) * mailingWidth);
    } else if (address) {
        addAddress(record.addresses.value(item).value(0), cells);
    } else if (date) {
        const QStringList parts = record.text(item).split(ExportRecord::entrySeparator);
        for (const QString &style : m_plan.itemsDates)
            cells.append(style == QLatin1String("formatted") ? parts.value(1) : parts.value(0));
    } else if (item == QLatin1String("socialProf")) {
        QStringList profiles;
        for (const ExportSocial &profile : record.socialProfiles)
            profiles.append(QStringLiteral("%1: %2").arg(profile.service, profile.username));
        cells.append(profiles.join(QStringLiteral(", ")));
    } else {
        cells.append(record.text(item));
    }
}

void CsvWriter::addOverflowTexts(const QString &text, qint64 counter, QStringList &cells) const
{
    if (counter <= 0)
        return;
    qint64 written = 0;
    if (!text.isEmpty()) {
        for (const QString &entry : text.split(ExportRecord::overflowSeparator)) {
            const QStringList parts = entry.split(ExportRecord::entrySeparator);
            if (parts.size() == 2) {
                cells.append(parts.at(1));
                cells.append(SharedBox::textLabel(parts.at(0)));
            } else {
                addEmpty(cells, 2);
            }
            ++written;
        }
    }
    addEmpty(cells, (counter - written) * 2);
}

void CsvWriter::addOverflowAddresses(const ExportRecord &record, qint64 counter, QStringList &cells) const
{
    if (counter <= 0)
        return;
    for (const ExportAddress &address : record.extendedAddresses) {
        addAddress(address, cells);
        cells.append(SharedBox::textLabel(address.label));
    }
    addEmpty(cells, (counter - record.extendedAddresses.size()) * (addressColumns() + 1));
}

void CsvWriter::addOverflowDates(const QString &text, qint64 counter, QStringList &cells) const
{
    if (counter <= 0)
        return;
    qint64 written = 0;
    if (!text.isEmpty()) {
        for (const QString &entry : text.split(ExportRecord::overflowSeparator)) {
            const QStringList parts = entry.split(ExportRecord::entrySeparator);
            if (parts.size() == 3) {
                for (const QString &style : m_plan.itemsDates)
                    cells.append(style == QLatin1String("formatted") ? parts.at(2) : parts.at(1));
                cells.append(SharedBox::textLabel(parts.at(0)));
            } else {
                addEmpty(cells, m_plan.itemsDates.size() + 1);
            }
            ++written;
        }
    }
    addEmpty(cells, (counter - written) * (m_plan.itemsDates.size() + 1));
}
