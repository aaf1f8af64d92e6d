#pragma once

#include <QString>

#include <optional>

// Decides which lines of an SMTP conversation a session log may keep. The
// log is for finding out why a mailing failed, so it keeps the commands and
// replies that say what happened, but never the login exchange (user name,
// password, challenges) and never message content: sent lines are kept only
// when they are one of the envelope commands, and nothing is kept while a
// login is under way.
//
// One filter per connection; it follows the conversation line by line.
class SmtpLogFilter
{
public:
    // The line to log for a line the program sent, or nothing.
    std::optional<QString> sent(const QString &line);
    // The line to log for a line the server sent, or nothing.
    std::optional<QString> received(const QString &line);

    // What the log shows in place of the whole login exchange.
    static QString loginMarker();

private:
    bool m_inLogin = false;
};
