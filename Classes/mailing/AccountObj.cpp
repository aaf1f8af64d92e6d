/*
 * Derives display text, the sender's mailbox and the login data from an account's fields without
 * changing them.
 */
#include "mailing/AccountObj.h"

QString AccountObj::description() const
{
    if (!m_fullname.isEmpty() && !m_emailAddress.isEmpty())
        return QStringLiteral("%1 <%2>").arg(m_fullname, m_emailAddress);
    for (const QString &text : {m_emailAddress, m_username, m_fullname}) {
        if (!text.isEmpty())
            return text;
    }
    return QStringLiteral("");
}

QString AccountObj::senderMailbox() const
{
    // Blanks alone count as empty here, while description() tests the untrimmed text.
    return m_emailAddress.trimmed().isEmpty() ? m_username.trimmed() : m_emailAddress.trimmed();
}

SmtpAccount AccountObj::smtpAccount(const QString &password) const
{
    SmtpAccount smtp;
    smtp.hostname = m_hostname;
    // applyEdit lets no port above 65535 through, so the narrowing keeps its value.
    smtp.port = int(m_port);
    smtp.username = m_username;
    smtp.password = password;
    return smtp;
}
