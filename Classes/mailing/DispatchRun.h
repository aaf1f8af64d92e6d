#pragma once

#include "mail/MailMessage.h"
#include "mailing/MailingSplit.h"
#include "mailing/RecipientLists.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>

class MailProgram;
class SendLog;
class SmtpSession;

// One run of a mailing's dispatch: the e-mails of the split (or of the send
// range, or one test e-mail) go one after another through an SMTP session,
// or each as a compose window of the user's mail program in batches the
// user releases. Each e-mail's recipients come from MailingSplit, so what
// the recipients tab shows is what is sent.
//
// The run waits for each e-mail's completion before the next one starts.
// Every address is checked first (MailboxCheck): one that is not a single
// mailbox, or that the server cannot take, is an error of that recipient
// and is left out, like a recipient the server refuses; the e-mail goes to
// the others and the run goes on. A failure of the e-mail itself (refused
// message, lost connection, no answer in time) stops the run; the sent
// count is what the server accepted. The send log gets a line per e-mail
// before it goes and one with its outcome as it happens, each written to
// disk at once, so even after a crash the log tells who got the mailing.
// A run that stopped early says from which e-mail to continue.
// Everything happens on the main thread without blocking it; the network
// work is the session's. A run keeps its session and log alive, so it
// outlives the window that started it; closing the window cancels it.
class DispatchRun : public QObject
{
    Q_OBJECT
public:
    enum class Path { Smtp, MailProgram };

    struct Setup
    {
        Path path = Path::Smtp;
        QString mailingName;
        QString subject;
        QString message;
        bool isHtml = false;
        RecipientLists lists;
        MailingSplit::Settings split;
        // 1-based e-mail numbers.
        bool rangeActive = false;
        qint64 rangeFrom = 1;
        qint64 rangeTo = 1;
        // One e-mail to testAddress only.
        bool test = false;
        QString testAddress;
        // E-mails per batch of the mail program (no pause with the SMTP path).
        qint64 mailStep = 1;
        // SMTP: the sender and the account's description; no sender means
        // there is no account, and no e-mail can go.
        MailAddress sender;
        QString accountDescription;
        // Photos first, then attachments (SMTP: the pool files; mail
        // program: photos written to temporary files).
        QList<MailMessage::Attachment> files;
        qint64 attachmentCount = 0;
        qint64 photoCount = 0;
        // Lines for pool entries left out (file missing or unreadable).
        QStringList warnings;
    };

    DispatchRun(const Setup &setup, std::shared_ptr<SendLog> log, QObject *parent = nullptr);
    ~DispatchRun() override;

    // The session for the SMTP path (kept by the window for later runs).
    void setSession(std::shared_ptr<SmtpSession> session) { m_session = std::move(session); }
    // The mail program for its path; made on demand when not set.
    void setMailProgram(MailProgram *program);

    void start();
    // The user released the next batch; all: no more pauses.
    void goOn(bool all);
    // Stops the run: no further e-mail starts; logged.
    void cancel();

    bool isRunning() const { return m_running; }
    bool isCanceled() const { return m_canceled; }
    // An e-mail failed, or a recipient was refused.
    bool hasError() const { return m_hasError || m_refusedRecipients > 0; }
    qint64 refusedRecipients() const { return m_refusedRecipients; }
    // After an SMTP run that stopped early: the first e-mail the server
    // did not accept, else 0.
    qint64 resumeFrom() const { return m_resumeFrom; }
    qint64 lastEmail() const;
    bool isWaiting() const { return m_waiting; }
    qint64 numberOfSent() const { return m_numberOfSent; }
    qint64 toSendEmails() const { return m_toSend; }
    qint64 currentMail() const { return m_currentMail; }
    qint64 mailStep() const { return m_setup.mailStep; }
    const Setup &setup() const { return m_setup; }
    // The final status (send-log button title); empty until the run ended.
    QString statusText() const { return m_status; }
    // The send-log button's title while the run goes on.
    QString progressText() const;

    // E-mails of a mail-program batch for a mailing of that many e-mails.
    static qint64 mailStepFor(qint64 numberOfEmails);
    // The recipients of e-mail k of this run.
    MailingSplit::Email emailAt(qint64 k) const;
    // "compose-email" or "compose-emails".
    static QString textEmail(qint64 count);

Q_SIGNALS:
    void progress();
    // The mail program's batch is done: the user releases e-mails first to
    // last (goOn) or cancels.
    void pauseRequested(qint64 first, qint64 last);
    void finished();

private:
    void logStart();
    void next();
    void sendSmtp(qint64 k);
    void openInMailProgram(qint64 k);
    // handedOver: the server accepted it, or the mail program opened it.
    void emailDone(qint64 k, const QString &error, bool handedOver);
    void fail(qint64 k, const QString &error);
    // The addresses that can be used; why each other one cannot goes to
    // refusals.
    QStringList usableAddresses(const QStringList &addresses, bool forLink, QStringList &refusals) const;
    // The e-mail's line in the log, then the errors of its refused
    // recipients.
    void logEmailStart(qint64 k, const QString &recipients, const QStringList &refusals);
    void logNow(const QString &text);
    void pauseAfter();
    void finishRun();
    QString composeStatus() const;

    Setup m_setup;
    std::shared_ptr<SendLog> m_log;
    std::shared_ptr<SmtpSession> m_session;
    QPointer<MailProgram> m_program;
    QTimer m_pause;
    qint64 m_numberOfEmails = 0;
    qint64 m_first = 1;
    qint64 m_toSend = 0;
    qint64 m_currentMail = 0;
    qint64 m_mailTill = 0;
    qint64 m_numberOfSent = 0;
    qint64 m_refusedRecipients = 0;
    qint64 m_resumeFrom = 0;
    bool m_running = false;
    bool m_inFlight = false;
    bool m_waiting = false;
    bool m_canceled = false;
    bool m_hasError = false;
    QString m_status;
};
