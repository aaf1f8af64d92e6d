#pragma once

#include "export/ExportPlan.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

class ExportRecord;
class SeparatedLayout;
struct ExportAddress;
struct ExportRunCounters;

// The CSV text of an export: the separated layout as lines of cells. Cells
// are never quoted: the chosen separator inside a value becomes the other
// one ("," and ";" swap), and line breaks inside a value become blanks, so
// no value can split its row or its line. The header line joins its cells
// with the separator; every data cell is followed by one, so each data line
// ends in a separator the header line does not have. A cell that a
// spreadsheet would run as a formula gets a leading "'", so contact data
// stays data.
class CsvWriter
{
public:
    explicit CsvWriter(const ExportPlan &plan);

    void writeHeaderSeparated(const SeparatedLayout &layout);
    void writeToCSV(const ExportRecord &record, const ExportRunCounters &counters);

    const QString &stringOut() const { return m_stringOut; }
    // The text as the file holds it: UTF-8 without byte-order mark.
    QByteArray fileBytes() const { return m_stringOut.toUtf8(); }

    // A value made safe for a cell under the separator.
    static QString cellText(const QString &value, const QString &separator);
    // Whether a spreadsheet would read the cell as a formula: it begins with
    // "=" or "@", or with "+" or "-" unless the rest is a plain number or
    // phone number (digits, blanks and "()-./").
    static bool readAsFormula(QStringView cell);

private:
    using Item = ExportPlan::Item;

    // Data cells go straight into the text, each followed by the separator.
    void addCell(const QString &value);
    void addEmpty(qsizetype count);
    void addItem(const ExportRecord &record, const Item &item);
    void addAddress(const ExportAddress &address);
    void addOverflowTexts(const QString &text, qint64 counter);
    void addOverflowAddresses(const ExportRecord &record, qint64 counter);
    void addOverflowDates(const QString &text, qint64 counter);
    int addressColumns() const;

    const ExportPlan &m_plan;
    QList<Item> m_items;
    QChar m_chosen;
    QChar m_other;
    QString m_stringOut;
    qint64 m_maxMailing = 0;
};
