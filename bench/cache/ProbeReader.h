#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <time.h>

// The lines the program's start probe (VENDARO_PROBE) has appended since the
// last read: "<event> <value> <monotonic clock in ns>".
class ProbeReader
{
public:
    struct Event
    {
        QByteArray name;
        qint64 value = 0;
        qint64 ns = 0;
    };

    explicit ProbeReader(const QString &path) : m_file(path) {}

    QList<Event> readNew()
    {
        QList<Event> events;
        if (!m_file.isOpen() && !m_file.open(QIODevice::ReadOnly))
            return events;
        m_pending += m_file.readAll();
        qsizetype end;
        while ((end = m_pending.indexOf('\n')) >= 0) {
            const QList<QByteArray> parts = m_pending.left(end).split(' ');
            m_pending.remove(0, end + 1);
            if (parts.size() == 3)
                events.append({parts.at(0), parts.at(1).toLongLong(), parts.at(2).toLongLong()});
        }
        return events;
    }

    // The clock of the probe's lines.
    static qint64 nowNs()
    {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
    }

private:
    QFile m_file;
    QByteArray m_pending;
};
