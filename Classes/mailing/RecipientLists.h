#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class ToolBox;

// The addresses a mailing goes to, by send type, as the recipients tab and
// the dispatch take them from the stored recipients: each list sorted and
// without duplicates, and the duplicates that were removed.
struct RecipientLists
{
    QStringList to;
    QStringList cc;
    QStringList bcc;
    // To, Cc and Bcc together.
    QStringList all;
    // The removed duplicates of all, To, Cc and Bcc, in that order.
    QList<QStringList> duplicates = {{}, {}, {}, {}};

    qsizetype longest() const { return std::max({to.size(), cc.size(), bcc.size()}); }
    qsizetype total() const { return to.size() + cc.size() + bcc.size(); }

    // From stored recipient rows: only selected recipients (statePerson 1)
    // count, and one whose address was not found among several addresses
    // is left out entirely.
    struct Row
    {
        QString aon;
        qint64 statePerson = 0;
    };
    static RecipientLists fromRows(const QList<Row> &rows);
    // The rows of a mailing in tableMailDet.
    static RecipientLists load(ToolBox &toolBox, qint64 runNr);

    // Sorts by the locale's collation and drops exact repeats, which go to
    // `removed`.
    static QStringList sortedUnique(const QStringList &addresses, QStringList *removed);
};
