#pragma once

#include <QString>

// The outcome of one operation of an SMTP session.
struct SmtpResult
{
    enum class Kind {
        Ok,
        Connection,   // the server could not be reached or dropped the connection
        Timeout,      // the server did not answer in time
        Certificate,  // the server's certificate was not trusted or names another host
        Login,        // the server refused the user name or password
        Refused,      // the server refused a command (sender, recipient, message)
        Message,      // the message itself was unusable (nothing was sent)
        Cancelled,    // the session was closed before the operation ran
    };

    Kind kind = Kind::Ok;
    // A text for the user; for refusals it carries the server's own words.
    QString errorText;
    // The server's reply code when the server refused something, else 0.
    int replyCode = 0;

    bool ok() const { return kind == Kind::Ok; }
    static SmtpResult success() { return {}; }
    static SmtpResult failure(Kind kind, const QString &text, int replyCode = 0)
    {
        return {kind, text, replyCode};
    }
};
