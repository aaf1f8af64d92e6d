#include "mail/engine/SmtpLogFilter.h"

#include <QStringList>

namespace {

// Commands whose line says nothing secret. Everything else that the program
// sends (login data, message lines, anything unexpected) stays out.
bool isEnvelopeCommand(const QString &line)
{
    static const QStringList verbs = {QStringLiteral("EHLO"), QStringLiteral("HELO"), QStringLiteral("MAIL"),
                                      QStringLiteral("RCPT"), QStringLiteral("DATA"), QStringLiteral("RSET"),
                                      QStringLiteral("NOOP"), QStringLiteral("QUIT"), QStringLiteral("STARTTLS")};
    const QString verb = line.section(QLatin1Char(' '), 0, 0).toUpper();
    return verbs.contains(verb);
}

bool isLoginCommand(const QString &line)
{
    return line.section(QLatin1Char(' '), 0, 0).toUpper() == QLatin1String("AUTH");
}

} // namespace

QString SmtpLogFilter::loginMarker()
{
    return QStringLiteral("(login exchange not logged)");
}

std::optional<QString> SmtpLogFilter::sent(const QString &line)
{
    if (isLoginCommand(line)) {
        m_inLogin = true;
        return loginMarker();
    }
    if (m_inLogin || !isEnvelopeCommand(line))
        return std::nullopt;
    return line;
}

std::optional<QString> SmtpLogFilter::received(const QString &line)
{
    if (m_inLogin) {
        // Challenges (334) belong to the exchange; the first other reply
        // ends it and tells whether the login worked.
        if (line.startsWith(QLatin1String("334")))
            return std::nullopt;
        m_inLogin = false;
    }
    return line;
}
