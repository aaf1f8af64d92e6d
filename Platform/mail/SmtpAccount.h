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
    // How long the session waits for the server before it gives up.
    int timeoutMilliseconds = 10000;
};
