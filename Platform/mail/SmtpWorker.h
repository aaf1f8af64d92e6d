#pragma once

#include "mail/SmtpResult.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// The thread of one SmtpSession and the connection it keeps, as the mail
// module makes it (engine/SmtpSessionWorker). Jobs run in the order posted;
// the thread holds the worker alive until it has ended, so the session can
// let go of it at any time without waiting.
class SmtpWorker
{
public:
    using Logger = std::function<void(const QString &line)>;

    virtual ~SmtpWorker() = default;

    virtual void post(std::function<void()> job) = 0;
    // Drops queued jobs, cuts a running one short and lets the thread end.
    virtual void close() = 0;
    // Drops queued jobs and cuts a running one short; later jobs run.
    virtual void abortRunning() = 0;
    virtual void setLogger(Logger logger) = 0;

    // Run on the worker's thread by the jobs.
    virtual SmtpResult checkAccount() = 0;
    virtual SmtpResult sendMessage(const QString &envelopeSender, const QStringList &envelopeRecipients,
                                   const QByteArray &message, bool smtpUtf8) = 0;

    virtual bool isClosing() const = 0;
    // Whether the server offered SMTPUTF8 at the last connection: 1 yes,
    // 0 no, -1 not connected yet.
    virtual int offersSmtpUtf8() const = 0;
};
