#pragma once

#include "mail/MailMessage.h"
#include "mail/SmtpAccount.h"
#include "mail/SmtpResult.h"

#include <QByteArray>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class MailModule;
class SmtpWorker;

// One SMTP account's session: a login check and sends of finished message
// bytes, over implicit TLS with the server's certificate and host name
// checked against the trusted roots (CertificateTrust).
//
// Operations run one after another on the session's own thread, so the
// caller never blocks. Each completion runs on the main thread, and only
// while its receiver still exists: a window that closed in the meantime is
// never called. Destroying the session never waits: queued operations are
// dropped, one under way is cut short at its next wait for the server,
// and no completion of a closed session is delivered.
class SmtpSession : public QObject
{
    Q_OBJECT
public:
    using Completion = std::function<void(const SmtpResult &result)>;
    // Receives the lines of the conversation worth keeping (SmtpLogFilter);
    // called on the session's thread.
    using Logger = std::function<void(const QString &line)>;

    // A session over the program's mail module (MailModule::shared).
    explicit SmtpSession(const SmtpAccount &account, QObject *parent = nullptr);
    // A session over the given module. Without one, every operation fails
    // with a connection failure that says why: unavailable.
    SmtpSession(const SmtpAccount &account, MailModule *module, const QString &unavailable,
                QObject *parent = nullptr);
    ~SmtpSession() override;

    void setLogger(Logger logger);

    // Connects and, when the account has a user name, logs in; then closes
    // the connection again.
    void checkAccount(QObject *receiver, Completion completion);

    // Sends the message bytes (a whole RFC 5322 message) with the envelope
    // sender and recipients. The connection is kept for the next send.
    // Recipients the server refuses are listed in the result; the message
    // goes to the others, and the send fails only when the server took
    // none of them or refused the message itself.
    void sendMessage(const QString &envelopeSender, const QStringList &envelopeRecipients,
                     const QByteArray &message, QObject *receiver, Completion completion);
    // The same for a built message; SMTPUTF8 is used when it needs it.
    void sendMessage(const BuiltMessage &message, QObject *receiver, Completion completion);

    // Ends the operation under way at once (its completion reports
    // Cancelled) and drops the queued ones, whose completions never come.
    // The session stays usable.
    void cancelRunning();

    // Whether the server offered SMTPUTF8 at the last connection (a login
    // check or a send); nothing before the first one.
    std::optional<bool> offersSmtpUtf8() const;

    const SmtpAccount &account() const { return m_account; }

private:
    void enqueue(std::function<SmtpResult()> work, QObject *receiver, Completion completion);

    SmtpAccount m_account;
    // None when the mail module could not be loaded.
    std::shared_ptr<SmtpWorker> m_worker;
    QString m_unavailable;
};
