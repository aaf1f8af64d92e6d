#pragma once

#include <QString>

// What an SMTP session needs to reach and log in to a server. The
// connection always speaks TLS from the first byte (implicit TLS).
struct SmtpAccount
{
    QString hostname;
    int port = 465;
    QString username;
    QString password;
    // How long the session waits for a reply before it gives up: RFC 5321
    // section 4.5.3.2 asks for at least 5 minutes for each command and 10
    // for the reply to the end of a message, which the server may be
    // processing all that time; a slow reply is not a failed send.
    int timeoutMilliseconds = 5 * 60 * 1000;
    int dataTimeoutMilliseconds = 10 * 60 * 1000;
};
