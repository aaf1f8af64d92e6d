#pragma once

#include <QByteArray>

#include "foundation/DateFormatter.h"

// Runs a check under another system time zone and puts the old one back.
class ZoneScope
{
public:
    explicit ZoneScope(const char *zone)
        : m_had(qEnvironmentVariableIsSet("TZ"))
        , m_old(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        DateFormatter::resetSystemTimeZone();
    }
    ~ZoneScope()
    {
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        DateFormatter::resetSystemTimeZone();
    }
    ZoneScope(const ZoneScope &) = delete;
    ZoneScope &operator=(const ZoneScope &) = delete;

private:
    bool m_had;
    QByteArray m_old;
};
