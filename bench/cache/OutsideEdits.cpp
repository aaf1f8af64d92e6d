#include "OutsideEdits.h"

#include "AddressBookGenerator.h"

#include <QFile>
#include <QThread>

#include <algorithm>

#include <sqlite3.h>

namespace {

constexpr qint64 boundNs = 120000000000LL;
// Round numbers of the generator's changed phone numbers (+41 44 000 nnnn):
// the batch's and the measured card's never meet.
constexpr int batchMark = 5000;
constexpr int editMark = 9000;

} // namespace

OutsideEdits::OutsideEdits(QStringList cardPaths, QString databasePath)
    : m_cardPaths(std::move(cardPaths)), m_databasePath(std::move(databasePath))
{
}

OutsideEdits::~OutsideEdits()
{
    sqlite3_close_v2(m_db);
}

QString OutsideEdits::uidOfCard(const QString &path)
{
    QFile card(path);
    if (!card.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = card.readAll();
    const qsizetype at = bytes.indexOf("\nUID:");
    if (at < 0)
        return {};
    const qsizetype end = bytes.indexOf('\r', at);
    return QString::fromUtf8(bytes.mid(at + 5, end - at - 5));
}

// Whether any row of the contact (the UID, or UID@... for the cards of a
// linked contact) holds the marker among its phone numbers.
bool OutsideEdits::rowShowsMarker(const QString &uid, const QByteArray &marker)
{
    if (!m_db && sqlite3_open_v2(QFile::encodeName(m_databasePath).constData(), &m_db, SQLITE_OPEN_READONLY,
                                 nullptr) != SQLITE_OK)
        return false;
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(m_db,
                           "select valuePhone from tableCache2 where personId=?1 or "
                           "(personId>=?1||'@' and personId<?1||'A')",
                           -1, &statement, nullptr)
        != SQLITE_OK)
        return false;
    const QByteArray key = uid.toUtf8();
    sqlite3_bind_text(statement, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
    bool found = false;
    while (!found && sqlite3_step(statement) == SQLITE_ROW) {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, 0));
        found = text && QByteArray(text).contains(marker);
    }
    sqlite3_finalize(statement);
    return found;
}

OutsideEdits::Figures OutsideEdits::run(ProbeReader &probe, int rounds, int batch,
                                        const std::function<bool()> &running)
{
    Figures figures;
    QList<ProbeReader::Event> events;
    const auto readEvents = [&] {
        for (const ProbeReader::Event &event : probe.readNew()) {
            if (event.name == "mainLate")
                figures.mainLateMs = std::max(figures.mainLateMs, double(event.value) / 1e3);
            else
                events.append(event);
        }
    };
    // The first event of the name at or after the time; -1 when none yet.
    const auto firstAfter = [&events](const char *name, qint64 fromNs) {
        for (const ProbeReader::Event &event : std::as_const(events))
            if (event.name == name && event.ns >= fromNs)
                return event.ns;
        return qint64(-1);
    };
    // The last event of the name at or before the time; -1 when none.
    const auto lastBefore = [&events](const char *name, qint64 untilNs) {
        qint64 found = -1;
        for (const ProbeReader::Event &event : std::as_const(events))
            if (event.name == name && event.ns <= untilNs)
                found = event.ns;
        return found;
    };
    const qsizetype cards = m_cardPaths.size();
    for (int round = 0; round < rounds && figures.failure.isEmpty(); ++round) {
        // The batch, then the refresh it starts.
        const qint64 batchNs = ProbeReader::nowNs();
        for (int k = 0; k < batch; ++k)
            AddressBookGenerator::touchCard(m_cardPaths.at((qsizetype(round) * batch + k) * 7 % cards),
                                            batchMark + k % 1000);
        while (firstAfter("refreshStarted", batchNs) < 0 && running()
               && ProbeReader::nowNs() - batchNs < boundNs) {
            QThread::msleep(2);
            readEvents();
        }
        // The measured edit: a phone number no other card has.
        const QString path = m_cardPaths.at((qsizetype(round) * 7919 + 3) % cards);
        const QString uid = uidOfCard(path);
        const int mark = editMark + round;
        const QByteArray marker = "+41 44 000 " + QByteArray::number(mark);
        AddressBookGenerator::touchCard(path, mark);
        const qint64 editNs = ProbeReader::nowNs();
        qint64 seenNs = -1;
        qint64 shownNs = -1;
        while (shownNs < 0 && running() && ProbeReader::nowNs() - editNs < boundNs) {
            QThread::msleep(2);
            readEvents();
            if (seenNs < 0 && rowShowsMarker(uid, marker))
                seenNs = ProbeReader::nowNs();
            if (seenNs < 0)
                continue;
            // The refresh that wrote the row is the last one that started
            // before it was seen. No load starts while a refresh runs, so
            // the first load after that start shows the row.
            const qint64 refreshNs = lastBefore("refreshStarted", seenNs);
            const qint64 loadNs = refreshNs < 0 ? -1 : firstAfter("loadStarted", refreshNs);
            shownNs = loadNs < 0 ? -1 : firstAfter("listShown", loadNs);
        }
        if (shownNs < 0)
            figures.failure = QStringLiteral("an outside edit never reached the list");
        else
            figures.latenciesMs.append(double(shownNs - editNs) / 1e6);
        events.clear();
    }
    return figures;
}
