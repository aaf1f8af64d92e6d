#pragma once

#include "mail/MailAddress.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A message as a mailing builds it, before it becomes bytes.
struct MailMessage
{
    struct Attachment
    {
        QString path;
        // The name the recipient sees; the file's own name when empty.
        QString fileName;
    };

    MailAddress from;
    MailAddressList to;
    MailAddressList cc;
    // Receives the message without appearing in it.
    MailAddressList bcc;
    QString subject;
    QString body;
    bool bodyIsHtml = false;
    QList<Attachment> attachments;
    // The server takes addresses with letters beyond ASCII before the "@"
    // (SMTPUTF8); without it such an address is refused.
    bool utf8Addresses = false;
};

// The bytes to send and the envelope they travel in; error is set (and the
// rest empty) when the message could not be built.
struct BuiltMessage
{
    QByteArray data;
    QString envelopeSender;
    QStringList envelopeRecipients;
    // An address of the envelope or the headers needs SMTPUTF8.
    bool needsSmtpUtf8 = false;
    QString error;

    bool ok() const { return error.isEmpty(); }
};
