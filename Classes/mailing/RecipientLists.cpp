/*
 * Turns the stored recipients of one mailing into To, Cc and Bcc address lists plus one combined
 * list, each sorted and free of repeats. load() reads the rows from the database and hands them to
 * fromRows(), which filters and distributes the addresses. sortedUnique() then finishes each list
 * and collects the dropped copies separately.
 */
#include "mailing/RecipientLists.h"

#include "core/Database.h"
#include "core/SqlStatement.h"
#include "core/ToolBox.h"
#include "mailing/MailingFormats.h"

#include <QCollator>
#include <QSet>

#include <sqlite3.h>

// Each extra copy goes to removed, which may be null: b, a, b gives a, b with one b removed. Texts
// that differ only in case are both kept, as the set compares exactly.
QStringList RecipientLists::sortedUnique(const QStringList &addresses, QStringList *removed)
{
    QStringList sorted = addresses;
    QCollator collator;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    QStringList kept;
    QSet<QString> seen;
    for (const QString &address : sorted) {
        // Equal texts may be apart after a collation that ignores some
        // differences, so every kept address counts, not only the last.
        if (seen.contains(address)) {
            if (removed)
                removed->append(address);
            continue;
        }
        seen.insert(address);
        kept.append(address);
    }
    return kept;
}

RecipientLists RecipientLists::fromRows(const QList<Row> &rows)
{
    RecipientLists lists;
    for (const Row &row : rows) {
        if (row.statePerson != 1 || row.aon.isEmpty())
            continue;
        const QList<MailingAonObj> entries = MailingFormats::aonFromString(row.aon);
        const bool anyMissing = std::any_of(entries.cbegin(), entries.cend(),
                                            [](const MailingAonObj &e) { return e.state() == 0; });
        // A recipient with several addresses is left out entirely if one of them has state 0. A
        // single such address is skipped by the state test below.
        if (entries.size() >= 2 && anyMissing)
            continue;
        for (const MailingAonObj &entry : entries) {
            if (entry.state() != 1)
                continue;
            if (entry.sendType() == 3)
                lists.bcc.append(entry.value());
            else if (entry.sendType() == 2)
                lists.cc.append(entry.value());
            else
                lists.to.append(entry.value());
        }
    }
    // Built before the separate lists lose their repeats. With To a, a and Cc a, duplicates[0]
    // gets two copies, duplicates[1] one and duplicates[2] none.
    lists.all = sortedUnique(lists.to + lists.cc + lists.bcc, &lists.duplicates[0]);
    lists.to = sortedUnique(lists.to, &lists.duplicates[1]);
    lists.cc = sortedUnique(lists.cc, &lists.duplicates[2]);
    lists.bcc = sortedUnique(lists.bcc, &lists.duplicates[3]);
    return lists;
}

RecipientLists RecipientLists::load(ToolBox &toolBox, qint64 runNr)
{
    QList<Row> rows;
    SqlStatement statement(toolBox.database(),
                           QStringLiteral("select aon, statePerson from tableMailDet where nrrun=?"));
    // A failed prepare is reported and gives empty lists, the same result as a mailing without
    // recipients.
    if (!statement.isPrepared()) {
        Database::reportFailure(QStringLiteral("select from table mailDet failed: %s"), toolBox.database());
        return {};
    }
    statement.bind(1, runNr);
    while (statement.step() == SQLITE_ROW)
        rows.append({statement.text(0), statement.integer(1)});
    return fromRows(rows);
}
