/*
 * Builds the separated text in one growing string: writeHeaderSeparated sets it to the header
 * line, so it has to come first, and each writeToCSV call appends one record as a line. A row
 * takes the wished items in plan order and then the overflow values. What a record lacks is filled
 * with empty cells up to the width given by the plan and the run counters, so the rows of one
 * export need the same counters to stay aligned.
 */
#include "export/CsvWriter.h"

#include "core/SharedBox.h"
#include "export/ExportRecord.h"
#include "export/ExportRunCounters.h"
#include "export/ExportWords.h"
#include "export/SeparatedLayout.h"

#include <algorithm>

namespace {

// The "formatted" part of an address takes this many columns, one for each line; a shorter address
// leaves the rest empty and further lines are left out.
constexpr int formattedLines = 5;

bool isPlainDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// What may follow a leading sign in a plain number or phone number.
bool isNumberCharacter(QChar c)
{
    return isPlainDigit(c) || c == QLatin1Char(' ') || c == QLatin1Char('(') || c == QLatin1Char(')')
           || c == QLatin1Char('-') || c == QLatin1Char('.') || c == QLatin1Char('/');
}

} // namespace

// After a sign the rest decides: "+49 (30) 12-3" holds just number characters and is no formula,
// while "-2+3" is one because of its second sign. A lone "+" or "-" has an empty rest and is no
// formula.
bool CsvWriter::readAsFormula(QStringView cell)
{
    if (cell.isEmpty())
        return false;
    const QChar first = cell.front();
    if (first == QLatin1Char('=') || first == QLatin1Char('@'))
        return true;
    if (first != QLatin1Char('+') && first != QLatin1Char('-'))
        return false;
    const QStringView rest = cell.mid(1);
    return !std::all_of(rest.cbegin(), rest.cend(), isNumberCharacter);
}

// The plan is kept by reference and must outlive the writer. An empty separator gives a null
// chosen character, for which the cell code replaces nothing.
CsvWriter::CsvWriter(const ExportPlan &plan)
    : m_plan(plan),
      m_items(plan.wishedItems()),
      m_chosen(plan.separator.isEmpty() ? QChar() : plan.separator.at(0)),
      m_other(m_chosen == QLatin1Char(',') ? QLatin1Char(';') : QLatin1Char(','))
{
}

// Serves the header cells. addCell repeats these rules for data, so a change here belongs there
// too. With "," as separator, "a,b" followed by CRLF and "c" becomes "a;b c".
QString CsvWriter::cellText(const QString &value, const QString &separator)
{
    const QChar chosen = separator.isEmpty() ? QChar() : separator.at(0);
    const QChar other = chosen == QLatin1Char(',') ? QLatin1Char(';') : QLatin1Char(',');
    auto needsChange = [chosen](QChar c) {
        return (c == chosen && !chosen.isNull()) || c == QLatin1Char('\n') || c == QLatin1Char('\r');
    };
    if (std::none_of(value.cbegin(), value.cend(), needsChange))
        return readAsFormula(value) ? QLatin1Char('\'') + value : value;
    QString out;
    out.reserve(value.size() + 1);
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
    // The test needs the changed text: "+1" and "2" on two lines become "+1 2", a plain number,
    // and get no apostrophe.
    if (readAsFormula(out))
        out.prepend(QLatin1Char('\''));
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
    for (const Item &item : std::as_const(m_items))
        addItem(record, item);
    addOverflowTexts(record.text(QStringLiteral("extended-phone")), counters.maxPhoneExtended);
    addOverflowTexts(record.text(QStringLiteral("extended-mail")), counters.maxMailExtended);
    addOverflowAddresses(record, counters.maxAddressExtended);
    addOverflowTexts(record.text(QStringLiteral("extended-url")), counters.maxUrlExtended);
    addOverflowTexts(record.text(QStringLiteral("extended-im")), counters.maxImExtended);
    addOverflowDates(record.text(QStringLiteral("extended-date")), counters.maxDateExtended);
    m_stringOut += QLatin1Char('\n');
}

void CsvWriter::addCell(const QString &value)
{
    // The same text as cellText(value, separator), without a copy of the
    // value in between.
    const auto needsChange = [this](QChar c) {
        return (c == m_chosen && !m_chosen.isNull()) || c == QLatin1Char('\n') || c == QLatin1Char('\r');
    };
    const qsizetype start = m_stringOut.size();
    if (std::none_of(value.cbegin(), value.cend(), needsChange)) {
        if (readAsFormula(value))
            m_stringOut += QLatin1Char('\'');
        m_stringOut += value;
    } else {
        for (qsizetype i = 0; i < value.size(); ++i) {
            const QChar c = value.at(i);
            if (c == m_chosen && !m_chosen.isNull()) {
                m_stringOut += m_other;
            } else if (c == QLatin1Char('\r')) {
                m_stringOut += QLatin1Char(' ');
                if (i + 1 < value.size() && value.at(i + 1) == QLatin1Char('\n'))
                    ++i;
            } else if (c == QLatin1Char('\n')) {
                m_stringOut += QLatin1Char(' ');
            } else {
                m_stringOut += c;
            }
        }
        if (readAsFormula(QStringView(m_stringOut).mid(start)))
            m_stringOut.insert(start, QLatin1Char('\''));
    }
    m_stringOut += m_plan.separator;
}

void CsvWriter::addEmpty(qsizetype count)
{
    // A count of zero or less writes nothing, so callers can pass a plain difference.
    for (qsizetype i = 0; i < count; ++i)
        m_stringOut += m_plan.separator;
}

// Must match the number of cells that addAddress writes, as it sizes the padding for missing
// addresses: two plain parts and "formatted" make 2 + 5 = 7.
int CsvWriter::addressColumns() const
{
    int columns = 0;
    for (const QString &part : m_plan.itemsAddrFields)
        columns += part == QLatin1String("formatted") ? formattedLines : 1;
    return columns;
}

void CsvWriter::addAddress(const ExportAddress &address)
{
    for (const QString &part : m_plan.itemsAddrFields) {
        if (part != QLatin1String("formatted")) {
            addCell(address.part(part));
            continue;
        }
        const QStringList lines = address.formatted.split(QLatin1Char('\n'));
        for (int line = 0; line < formattedLines; ++line)
            addCell(lines.value(line));
    }
}

void CsvWriter::addItem(const ExportRecord &record, const Item &item)
{
    // A recipient takes three cells in an e-mail mailing (send type, value, label) and two
    // otherwise.
    const int mailingWidth = m_plan.isEmailMailing() ? 3 : 2;
    // A missing item still writes its full width; with fewer cells the later values of the row
    // would slip to the left.
    if (!record.has(item.key)) {
        if (item.mailing)
            addEmpty(m_maxMailing * mailingWidth);
        else if (item.address)
            addEmpty(addressColumns());
        else if (item.date)
            addEmpty(m_plan.itemsDates.size());
        else
            addEmpty(1);
        return;
    }
    if (item.source) {
        addCell(m_plan.sourceName(record.text(item.key)));
    } else if (item.mailing) {
        for (const ExportMailingObj &recipient : record.mailing) {
            if (m_plan.isEmailMailing())
                addCell(ExportWords::sendTypeWord(recipient.sendType()));
            addCell(recipient.value());
            addCell(recipient.label());
        }
        // With a maximum of 4 recipients and 1 in this record, an e-mail mailing leaves (4 - 1) *
        // 3 = 9 empty cells.
        addEmpty((m_maxMailing - record.mailing.size()) * mailingWidth);
    } else if (item.address) {
        addAddress(record.addresses.value(item.key).value(0));
    } else if (item.date) {
        // The second part goes to the "formatted" style and the first to any other; a missing part
        // gives an empty cell.
        const QStringList parts = record.text(item.key).split(ExportRecord::entrySeparator);
        for (const QString &style : m_plan.itemsDates)
            addCell(style == QLatin1String("formatted") ? parts.value(1) : parts.value(0));
    } else if (item.social) {
        QStringList profiles;
        for (const ExportSocial &profile : record.socialProfiles)
            profiles.append(QStringLiteral("%1: %2").arg(profile.service, profile.username));
        addCell(profiles.join(QStringLiteral(", ")));
    } else {
        addCell(record.text(item.key));
    }
}

// An entry holds label and value, written here as value and then label. One with another number of
// parts still counts and takes two empty cells, so the padding stays right: counter 3 with 1 entry
// leaves (3 - 1) * 2 = 4 empty cells.
void CsvWriter::addOverflowTexts(const QString &text, qint64 counter)
{
    if (counter <= 0)
        return;
    qint64 written = 0;
    for (const QStringList &parts : ExportRecord::overflowEntries(text)) {
        if (parts.size() == 2) {
            addCell(parts.at(1));
            addCell(SharedBox::textLabel(parts.at(0)));
        } else {
            addEmpty(2);
        }
        ++written;
    }
    addEmpty((counter - written) * 2);
}

void CsvWriter::addOverflowAddresses(const ExportRecord &record, qint64 counter)
{
    if (counter <= 0)
        return;
    for (const ExportAddress &address : record.extendedAddresses) {
        addAddress(address);
        addCell(SharedBox::textLabel(address.label));
    }
    addEmpty((counter - record.extendedAddresses.size()) * (addressColumns() + 1));
}

// An entry holds label, date and formatted date. Its width is one cell for each date style of the
// plan plus one for the label, which comes last.
void CsvWriter::addOverflowDates(const QString &text, qint64 counter)
{
    if (counter <= 0)
        return;
    qint64 written = 0;
    for (const QStringList &parts : ExportRecord::overflowEntries(text)) {
        if (parts.size() == 3) {
            for (const QString &style : m_plan.itemsDates)
                addCell(style == QLatin1String("formatted") ? parts.at(2) : parts.at(1));
            addCell(SharedBox::textLabel(parts.at(0)));
        } else {
            addEmpty(m_plan.itemsDates.size() + 1);
        }
        ++written;
    }
    addEmpty((counter - written) * (m_plan.itemsDates.size() + 1));
}
