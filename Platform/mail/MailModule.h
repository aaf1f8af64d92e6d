#pragma once

#include "mail/SmtpAccount.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class SmtpWorker;

// What the module makes a message of: its body and its attachments, read.
struct MimeContent
{
    struct Attachment
    {
        QString name;
        QString mimeType;
        QByteArray content;
    };

    QString body;
    bool bodyIsHtml = false;
    // The body as plain text: the other part of an HTML body.
    QString plainText;
    QList<Attachment> attachments;
};

// The part of the mail layer built on vmime, a shared module loaded on
// first use: vmime and the libraries it pulls in (TLS, SASL, ...) are more
// than a dozen libraries to map and relocate at every start, while most
// runs of the program send no mail.
//
// The module exports one function, entryPoint, that returns its MailModule.
// The interface is defined in headers only, since the module cannot call
// back into code of the program.
class MailModule
{
public:
    // The module's exported function; its name carries the interface's
    // version, so a module of another build is refused rather than misused.
    static constexpr const char *entryPoint = "vendaroMailModule1";
    using EntryFunction = MailModule *(*)();

    virtual ~MailModule() = default;

    // The bytes of a MIME message of the content, with stand-ins for the
    // sender and the recipients (MessageBuilder writes those fields). The
    // empty text, or why the message cannot be built.
    virtual QString generate(const MimeContent &content, QByteArray *bytes) = 0;
    // The running thread of a new session with the account.
    virtual std::shared_ptr<SmtpWorker> startWorker(const SmtpAccount &account) = 0;

    // The program's module, loaded on the first call (from any thread). None
    // when it cannot be loaded; error then tells why.
    static MailModule *shared(QString *error = nullptr);
    // Loads the module from the first of paths that holds one.
    static MailModule *loadFrom(const QStringList &paths, QString *error);
    // Where the program looks for its module: beside the program, then where
    // the build put it.
    static QStringList defaultPaths();
};
