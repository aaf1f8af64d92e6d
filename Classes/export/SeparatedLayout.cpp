/*
 * Builds the header row once, in the constructor, from the plan's wished items and the largest
 * counts met in the run. Wished items come first, in plan order, followed by the overflow groups.
 * Both go through add(), which appends a title and notes whether its column is wide. The order and
 * number of titles fix the column positions, so code filling the rows has to follow the same
 * sequence.
 */
#include "export/SeparatedLayout.h"

#include "export/ExportFieldCatalogue.h"
#include "export/ExportWords.h"

// Plan and counters are kept by reference. The counters must be final before this runs, and the
// plan must outlive the layout, because formattedColumns() and mailingColumns() still read it.
SeparatedLayout::SeparatedLayout(const ExportPlan &plan, const ExportRunCounters &counters)
    : m_plan(plan), m_counters(counters)
{
    for (const QString &item : m_plan.itemsWished)
        addItem(item);
    addOverflow();
}

// The first of a group stays unnumbered: 1 gives an empty text, 2 gives " (2)".
QString SeparatedLayout::suffix(qint64 n)
{
    return n == 1 ? QString() : QStringLiteral(" (%1)").arg(n);
}

void SeparatedLayout::add(const QString &text, bool wide)
{
    // Taken before the append, the header size is the index the new column will have.
    if (wide)
        m_wide.insert(int(m_header.size()));
    m_header.append(text);
}

void SeparatedLayout::addItem(const QString &item)
{
    const QString name = ExportFieldCatalogue::exportFieldName(item);
    if (m_plan.isMailingItem(item)) {
        // Each round adds as many columns as mailingColumns() says: with maxMailing 2, an email
        // mailing gets 6 columns and another mailing 4. A count of 0 adds none.
        for (qint64 n = 1; n <= m_counters.maxMailing; ++n) {
            if (m_plan.isEmailMailing())
                add(QStringLiteral("%1/%2").arg(ExportWords::text("person-to"), ExportWords::text("person-cc"))
                    + QLatin1Char('/') + ExportWords::bccWord() + suffix(n));
            add(name + suffix(n));
            add(ExportWords::text("export-type") + suffix(n));
        }
        return;
    }
    if (item.contains(QLatin1String("address-"))) {
        const QString address = ExportWords::text("address");
        for (const QString &part : m_plan.itemsAddrFields) {
            if (part != QLatin1String("formatted")) {
                // The address word inside the item's name is swapped for the part's name; a name
                // without that word stays as it is.
                add(QString(name).replace(address, ExportFieldCatalogue::exportFieldName(part)));
            } else if (m_plan.isExcel()) {
                add(name, true);
            } else {
                // Five lines here must match the 5 in formattedColumns().
                for (int line = 1; line <= 5; ++line)
                    add(QStringLiteral("%1 (%2)").arg(name).arg(line));
            }
        }
        return;
    }
    if (item.contains(QLatin1String("date-"))) {
        // One column for each planned date, all under the same title.
        for (qsizetype i = 0; i < m_plan.itemsDates.size(); ++i)
            add(name);
        return;
    }
    add(name, item == QLatin1String("notes"));
}

void SeparatedLayout::addOverflow()
{
    const QString type = ExportWords::text("export-type");
    // For a word W, type word T and count 2 this adds W, "W T", "W (2)" and "W T (2)".
    auto pairs = [&](const char *kind, qint64 count) {
        const QString word = ExportWords::text(kind);
        for (qint64 n = 1; n <= count; ++n) {
            add(word + suffix(n));
            add(QStringLiteral("%1 %2").arg(word, type) + suffix(n));
        }
    };
    pairs("phone", m_counters.maxPhoneExtended);
    pairs("mail", m_counters.maxMailExtended);

    const QString address = ExportWords::text("address");
    for (qint64 n = 1; n <= m_counters.maxAddressExtended; ++n) {
        for (const QString &part : m_plan.itemsAddrFields) {
            if (part != QLatin1String("formatted")) {
                const QString partName = ExportFieldCatalogue::exportFieldName(part);
                add(n > 1 ? QStringLiteral("%1 (%2)").arg(partName).arg(n) : partName);
            } else if (m_plan.isExcel()) {
                add(address + suffix(n), true);
            } else {
                // The first address gives "(1)" to "(5)"; the second puts its own number in front,
                // "(2,1)" to "(2,5)".
                const QString open = n == 1 ? QStringLiteral(" (") : QStringLiteral(" (%1,").arg(n);
                for (int line = 1; line <= 5; ++line)
                    add(address + open + QString::number(line) + QLatin1Char(')'));
            }
        }
        // One type column closes each address group, whatever parts the plan has.
        add(n > 1 ? QStringLiteral("%1 %2 (%3)").arg(address, type).arg(n) : QStringLiteral("%1 %2").arg(address, type));
    }

    pairs("url", m_counters.maxUrlExtended);
    pairs("im", m_counters.maxImExtended);

    const QString date = ExportWords::text("date");
    // Each round takes one column per planned date plus one for the type: 3 dates and a maximum of
    // 2 make 8 columns.
    for (qint64 n = 1; n <= m_counters.maxDateExtended; ++n) {
        for (qsizetype i = 0; i < m_plan.itemsDates.size(); ++i)
            add(date + suffix(n));
        add(QStringLiteral("%1 %2").arg(date, type) + suffix(n));
    }
}
