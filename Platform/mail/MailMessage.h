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
};

// The bytes to send and the envelope they travel in; error is set (and the
// rest empty) when the message could not be built.
struct BuiltMessage
{
    QByteArray data;
    QString envelopeSender;
    QStringList envelopeRecipients;
    QString error;

    bool ok() const { return error.isEmpty(); }
};
