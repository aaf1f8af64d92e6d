#pragma once

#include <QList>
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
        Refused,      // the server refused a command (sender, message)
        Recipients,   // the server refused every recipient (refusedRecipients)
        Message,      // the message itself was unusable (nothing was sent)
        Cancelled,    // the session was closed before the operation ran
    };

    // A recipient the server would not take (or that could not be offered
    // to it); the message went to the others when the send succeeded.
    struct RecipientRefusal
    {
        QString address;
        // The server's reply code, 0 when the server was never asked.
        int replyCode = 0;
        // The server's reply, or why the recipient was not offered.
        QString text;

        bool isTemporary() const { return replyCode >= 400 && replyCode < 500; }
    };

    Kind kind = Kind::Ok;
    // A text for the user; for refusals it carries the server's own words.
    QString errorText;
    // The server's reply code when the server refused something, else 0.
    int replyCode = 0;
    // A send: the server's reply to the accepted message.
    QString reply;
    QList<RecipientRefusal> refusedRecipients;

    bool ok() const { return kind == Kind::Ok; }
    static SmtpResult success() { return {}; }
    static SmtpResult failure(Kind kind, const QString &text, int replyCode = 0)
    {
        SmtpResult result;
        result.kind = kind;
        result.errorText = text;
        result.replyCode = replyCode;
        return result;
    }
};
