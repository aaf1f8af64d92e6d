#pragma once

#include "ProbeReader.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

struct sqlite3;

// Outside edits while the program runs, as a sync tool makes them. Each
// round rewrites a batch of cards, waits until the program's refresh has
// started on them, then changes one more card and times how long until the
// list shows that change: its row in the cache table carries it, the
// refresh that wrote it has ended, and a list load that started after that
// end has shown the list.
class OutsideEdits
{
public:
    struct Figures
    {
        QList<double> latenciesMs;  // one per round
        double mainLateMs = 0;      // the main thread's worst lateness meanwhile
        QString failure;
    };

    // cardPaths: every card of the tree; databasePath: the program's
    // database, read beside it.
    OutsideEdits(QStringList cardPaths, QString databasePath);
    ~OutsideEdits();

    // running answers whether the program still runs.
    Figures run(ProbeReader &probe, int rounds, int batch, const std::function<bool()> &running);

private:
    bool rowShowsMarker(const QString &uid, const QByteArray &marker);
    static QString uidOfCard(const QString &path);

    QStringList m_cardPaths;
    QString m_databasePath;
    sqlite3 *m_db = nullptr;
};
