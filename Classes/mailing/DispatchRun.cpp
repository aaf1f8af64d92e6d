/*
 * Sends a mailing one e-mail at a time, over an SMTP session or through the mail program, and logs
 * how each one went. start sets the position and next takes the following e-mail; its outcome goes
 * to emailDone or fail, and emailDone starts a timer that leads back to next. next ends the run
 * after an error, a cancel or the last e-mail, though cancel may also end it directly. The
 * running, in-flight and waiting flags keep a second e-mail from starting too early. With the mail
 * program the run also stops after each full batch until goOn or cancel is called.
 */
#include "mailing/DispatchRun.h"

#include "core/GlobalLoc.h"
#include "mail/HeaderWriter.h"
#include "mail/MailProgram.h"
#include "mail/MailboxCheck.h"
#include "mail/MessageBuilder.h"
#include "mail/SmtpSession.h"
#include "mailing/SendLog.h"

namespace {

QString localized(const char *key)
{
    return GlobalLoc::localized(QString::fromLatin1(key));
}

MailAddressList mailboxes(const QStringList &addresses)
{
    MailAddressList out;
    for (const QString &address : addresses)
        out.append(MailAddress{QString(), address});
    return out;
}

// Empty fields are left out, so two To and one Bcc addresses give two parts, and an e-mail without
// recipients gives an empty string.
QString recipientCounts(const MailingSplit::Email &email)
{
    QStringList parts;
    if (!email.to.isEmpty())
        parts << QStringLiteral("%1: %2").arg(localized("person-to")).arg(email.to.size());
    if (!email.cc.isEmpty())
        parts << QStringLiteral("%1: %2").arg(localized("person-cc")).arg(email.cc.size());
    if (!email.bcc.isEmpty())
        parts << QStringLiteral("%1: %2").arg(localized("person-bcc")).arg(email.bcc.size());
    return parts.join(QStringLiteral(", "));
}

QString errorLine(qint64 k, const QString &error)
{
    // The error text goes in last, so a "%1" inside a server's reply is not taken for a
    // placeholder.
    return QStringLiteral("%1 %2 %3: %4").arg(localized("Error"), localized("Email")).arg(k).arg(error);
}

} // namespace

DispatchRun::DispatchRun(const Setup &setup, std::shared_ptr<SendLog> log, QObject *parent)
    : QObject(parent)
    , m_setup(setup)
    , m_log(std::move(log))
{
    m_pause.setSingleShot(true);
    connect(&m_pause, &QTimer::timeout, this, &DispatchRun::next);
    m_numberOfEmails = MailingSplit::numberOfEmails(m_setup.lists, m_setup.split);
    if (m_setup.test) {
        m_first = 1;
        m_toSend = 1;
    } else {
        // A range is cut to the e-mails that exist: 3 to 10 with 8 e-mails gives first 3, last 8
        // and 6 to send. A range that starts after the last e-mail gives 0, and the run then ends
        // as soon as it starts.
        m_first = m_setup.rangeActive ? std::max<qint64>(1, m_setup.rangeFrom) : 1;
        m_toSend = std::max<qint64>(0, lastEmail() - m_first + 1);
    }
    // With a step of 0 the batch limit would equal the current position from the start, and goOn
    // could never move it: the run would pause forever.
    m_setup.mailStep = std::max<qint64>(1, m_setup.mailStep);
}

DispatchRun::~DispatchRun() = default;

// A program set before the first e-mail is used instead of the one openInMailProgram creates. No
// parent is set here, so its lifetime stays with the caller.
void DispatchRun::setMailProgram(MailProgram *program)
{
    m_program = program;
}

qint64 DispatchRun::lastEmail() const
{
    if (m_setup.test)
        return 1;
    return m_setup.rangeActive ? std::min(m_setup.rangeTo, m_numberOfEmails) : m_numberOfEmails;
}

// The suggested batch grows with the mailing: 19 e-mails go one by one, 20 in steps of 5, 120 in
// steps of 25 and 300 in steps of 100.
qint64 DispatchRun::mailStepFor(qint64 numberOfEmails)
{
    if (numberOfEmails > 299)
        return 100;
    if (numberOfEmails > 149)
        return 50;
    if (numberOfEmails > 49)
        return 25;
    if (numberOfEmails > 19)
        return 5;
    return 1;
}

QString DispatchRun::textEmail(qint64 count)
{
    return localized(count == 1 ? "compose-email" : "compose-emails");
}

// A test ignores the recipient lists and the split: its one e-mail goes to the test address alone.
// Otherwise k counts from 1 over the whole mailing, not from the start of the range.
MailingSplit::Email DispatchRun::emailAt(qint64 k) const
{
    if (m_setup.test) {
        MailingSplit::Email email;
        email.to = QStringList{m_setup.testAddress};
        return email;
    }
    return MailingSplit::email(m_setup.lists, m_setup.split, k);
}

QString DispatchRun::progressText() const
{
    // Only e-mails handed over count, so one skipped for want of a usable recipient leaves the
    // final figure below the total, such as 9/10.
    return QStringLiteral("%1/%2 %3").arg(m_numberOfSent).arg(m_toSend).arg(textEmail(m_toSend));
}

void DispatchRun::start()
{
    if (m_running)
        return;
    m_running = true;
    // The position is the last e-mail already dealt with, hence one before the first. Starting at
    // 11 with a step of 5 gives position 10 and limit 15, so 11 to 15 go before the first pause.
    m_currentMail = m_first - 1;
    m_mailTill = m_setup.mailStep + m_currentMail;
    logStart();
    next();
}

void DispatchRun::logStart()
{
    m_log->addToLog(QString(55, QLatin1Char('*')));
    m_log->addToLog(m_setup.mailingName);
    m_log->addToLog(m_setup.subject);
    const RecipientLists &lists = m_setup.lists;
    if (m_setup.split.allAsBcc) {
        m_log->addToLog(QStringLiteral("%1: %2 (%3)").arg(localized("person-bcc")).arg(lists.all.size()).arg(localized("compose-all-bcc")));
    } else {
        m_log->addToLog(QStringLiteral("%1: %2, %3: %4, %5: %6")
                            .arg(localized("person-to"))
                            .arg(lists.to.size())
                            .arg(localized("person-cc"))
                            .arg(lists.cc.size())
                            .arg(localized("person-bcc"))
                            .arg(lists.bcc.size()));
    }
    if (m_setup.path == Path::Smtp && !m_setup.accountDescription.isEmpty())
        m_log->addToLog(m_setup.accountDescription);
    else if (m_setup.path == Path::MailProgram)
        m_log->addToLog(localized("mailing-mail-app"));
    for (const QString &warning : m_setup.warnings)
        m_log->addToLog(warning);
    m_log->addToLog(QStringLiteral("%1: %2, %3: %4")
                        .arg(localized("compose-attachments"))
                        .arg(m_setup.attachmentCount)
                        .arg(localized("compose-photos"))
                        .arg(m_setup.photoCount));
    if (m_setup.test)
        m_log->addToLog(QStringLiteral("%1: %2").arg(localized("compose-test"), m_setup.testAddress));
}

void DispatchRun::next()
{
    // A timer or a call that comes while an e-mail is under way or the user is being asked does
    // nothing; whoever clears the flag must see to it that next is called again.
    if (!m_running || m_inFlight || m_waiting)
        return;
    // This test comes before the batch test, so a batch that ends exactly on the last e-mail
    // finishes the run instead of asking for an empty next batch.
    if (m_canceled || m_hasError || m_currentMail >= lastEmail()) {
        finishRun();
        return;
    }
    // The mail program's batch is full: the user releases the next one.
    if (m_setup.path == Path::MailProgram && !m_setup.test && m_currentMail == m_mailTill) {
        pauseAfter();
        return;
    }
    const qint64 k = ++m_currentMail;
    if (m_setup.path == Path::Smtp)
        sendSmtp(k);
    else
        openInMailProgram(k);
}

void DispatchRun::logNow(const QString &text)
{
    m_log->addToLog(text);
    // Written at once: after a crash the log still says what went out.
    m_log->writeLog();
}

// Returns the trimmed addresses that can be used and adds a reason for each other one to refusals,
// which is not cleared, so To, Cc and Bcc can share one list.
QStringList DispatchRun::usableAddresses(const QStringList &addresses, bool forLink, QStringList &refusals) const
{
    // As long as the session does not know whether the server takes UTF-8 addresses, the answer
    // counts as no, and addresses that need it are refused here.
    const bool smtpUtf8 = !forLink && m_session && m_session->offersSmtpUtf8().value_or(false);
    QStringList usable;
    for (const QString &raw : addresses) {
        const QString address = raw.trimmed();
        QString why = forLink ? MailboxCheck::problemForLink(address) : MailboxCheck::problem(address);
        if (why.isEmpty() && !forLink && !smtpUtf8 && HeaderWriter::needsSmtpUtf8(address))
            why = MessageBuilder::utf8AddressRefusal(address);
        if (why.isEmpty())
            usable.append(address);
        else
            refusals.append(why);
    }
    return usable;
}

void DispatchRun::logEmailStart(qint64 k, const QString &recipients, const QStringList &refusals)
{
    m_log->addToLog(QStringLiteral("#%1 %2# %3").arg(localized("Email")).arg(k).arg(recipients));
    // Each address that cannot be used is an error of its recipient only.
    for (const QString &why : refusals)
        m_log->addToLog(errorLine(k, why));
    m_refusedRecipients += refusals.size();
}

void DispatchRun::sendSmtp(qint64 k)
{
    MailingSplit::Email email = emailAt(k);
    if (!m_session || m_setup.sender.address.isEmpty()) {
        m_log->addToLog(QStringLiteral("#%1 %2# %3").arg(localized("Email")).arg(k).arg(recipientCounts(email)));
        // Without an account no e-mail can go; the run says so.
        fail(k, localized("mailing-no-account"));
        return;
    }
    QStringList refusals;
    email.to = usableAddresses(email.to, false, refusals);
    email.cc = usableAddresses(email.cc, false, refusals);
    email.bcc = usableAddresses(email.bcc, false, refusals);
    logEmailStart(k, recipientCounts(email), refusals);
    if (email.to.isEmpty() && email.cc.isEmpty() && email.bcc.isEmpty()) {
        // Nobody of this e-mail can get it; the others still do.
        logNow(errorLine(k, localized("mailing-no-usable-recipient")));
        emailDone(k, QString(), false);
        return;
    }
    MailMessage message;
    message.from = m_setup.sender;
    message.to = mailboxes(email.to);
    message.cc = mailboxes(email.cc);
    message.bcc = mailboxes(email.bcc);
    message.subject = m_setup.subject;
    message.utf8Addresses = m_session->offersSmtpUtf8().value_or(false);
    if (!m_setup.message.isEmpty()) {
        message.body = m_setup.message;
        message.bodyIsHtml = m_setup.isHtml;
    }
    message.attachments = m_setup.files;
    const BuiltMessage built = MessageBuilder::build(message);
    // A message that cannot be built ends the whole run, unlike an unusable address, which costs
    // only its recipient.
    if (!built.ok()) {
        fail(k, built.error);
        return;
    }
    m_log->writeLog();
    // Set before the call, because the callback takes a result for a late one when the flag is not
    // set.
    m_inFlight = true;
    Q_EMIT progress();
    // The callback may outlive the run: the guarded pointer tells whether the run still exists,
    // and the shared log stays alive for the late entry.
    QPointer<DispatchRun> self(this);
    std::shared_ptr<SendLog> log = m_log;
    // The outcome is logged even when it arrives after the run ended (a
    // cancel does not wait for the server), so the log stays true.
    m_session->sendMessage(built, nullptr, [self, log, k](const SmtpResult &result) {
        for (const SmtpResult::RecipientRefusal &refusal : result.refusedRecipients)
            log->addToLog(errorLine(k, QStringLiteral("%1: %2").arg(refusal.address, refusal.text)));
        if (result.ok()) {
            log->addToLog(QStringLiteral("%1 %2: %3")
                              .arg(localized("Email"))
                              .arg(k)
                              .arg(GlobalLoc::localized(QStringLiteral("mailing-email-accepted")).arg(result.reply)));
        }
        // A server that took none of the recipients refused them, not the
        // e-mail: the run goes on.
        const bool recipientsOnly = result.kind == SmtpResult::Kind::Recipients;
        // Only the e-mail the run still waits for may move it on. After a cancel the flag is
        // already cleared, so the other branch just logs the error, which fail would otherwise
        // have done.
        if (self && self->m_inFlight && self->m_currentMail == k) {
            self->m_refusedRecipients += result.refusedRecipients.size();
            self->emailDone(k, result.ok() || recipientsOnly ? QString() : result.errorText, result.ok());
        } else if (!result.ok() && !recipientsOnly) {
            log->addToLog(errorLine(k, result.errorText));
        }
        log->writeLog();
    });
}

void DispatchRun::openInMailProgram(qint64 k)
{
    MailingSplit::Email email = emailAt(k);
    QStringList refusals;
    email.to = usableAddresses(email.to, true, refusals);
    email.cc = usableAddresses(email.cc, true, refusals);
    email.bcc = usableAddresses(email.bcc, true, refusals);
    const qint64 recipients = email.to.size() + email.cc.size() + email.bcc.size();
    logEmailStart(k, QStringLiteral("%1 %2").arg(recipients).arg(localized("compose-recipients")), refusals);
    if (recipients == 0) {
        // A compose window without a recipient is never opened.
        logNow(errorLine(k, localized("mailing-no-usable-recipient")));
        emailDone(k, QString(), false);
        return;
    }
    if (!m_program)
        m_program = new MailProgram(this);
    MailProgram::Compose compose;
    compose.to = email.to;
    compose.cc = email.cc;
    compose.bcc = email.bcc;
    compose.subject = m_setup.subject;
    MailMessage text;
    text.body = m_setup.message;
    text.bodyIsHtml = m_setup.isHtml;
    // The compose window gets plain text, even when the mailing's message is HTML.
    compose.body = m_setup.message.isEmpty() ? QString() : MessageBuilder::plainTextOf(text);
    for (const MailMessage::Attachment &file : m_setup.files)
        compose.attachments.append(file.path);
    // Set before the call, so that a callback arriving at once can clear it. Set afterwards it
    // would stay on, and next would return without doing anything.
    m_inFlight = true;
    m_program->compose(compose, this, [this, k](const QString &error) { emailDone(k, error, error.isEmpty()); });
}

// Closes e-mail k. An error ends the run through fail; no error with handedOver false means nobody
// could get this e-mail, so it is not counted and the run goes on.
void DispatchRun::emailDone(qint64 k, const QString &error, bool handedOver)
{
    m_inFlight = false;
    if (!error.isEmpty()) {
        fail(k, error);
        return;
    }
    if (handedOver)
        ++m_numberOfSent;
    m_log->writeLog();
    Q_EMIT progress();
    if (m_setup.path == Path::Smtp)
        m_pause.start(m_toSend < 100 ? 100 : (m_toSend < 250 ? 50 : 0));
    else
        m_pause.start(m_setup.mailStep < 50 ? 400 : 200);
}

// The in-flight flag must be clear by now, or the call to next would return early and the run
// would never finish.
void DispatchRun::fail(qint64 k, const QString &error)
{
    logNow(errorLine(k, error));
    m_hasError = true;
    // The first e-mail that did not go is where a later run resumes; a number already set by
    // cancel is kept.
    if (m_resumeFrom == 0)
        m_resumeFrom = k;
    next();
}

void DispatchRun::pauseAfter()
{
    m_waiting = true;
    const qint64 first = m_currentMail + 1;
    // The limit still marks the batch just done. With a step of 25 and the limit at 25 this offers
    // 26 to 50, or 26 to 40 when the last e-mail is 40.
    const qint64 last = std::min(m_setup.mailStep + m_mailTill, lastEmail());
    Q_EMIT pauseRequested(first, last);
}

void DispatchRun::goOn(bool all)
{
    if (!m_waiting)
        return;
    m_waiting = false;
    // A step as large as the whole mailing puts the limit beyond the last e-mail, so no further
    // pause comes.
    if (all)
        m_setup.mailStep = std::max<qint64>(1, m_numberOfEmails);
    m_mailTill += m_setup.mailStep;
    next();
}

void DispatchRun::cancel()
{
    if (!m_running || m_canceled)
        return;
    m_log->addToLog(QStringLiteral("%1 !!!").arg(localized("cancelled")));
    m_canceled = true;
    m_waiting = false;
    m_pause.stop();
    // An e-mail under way counts as not sent, so resuming starts with it; between two e-mails it
    // starts with the following one.
    if (m_resumeFrom == 0)
        m_resumeFrom = m_inFlight ? m_currentMail : m_currentMail + 1;
    if (m_inFlight && m_setup.path == Path::Smtp && m_session) {
        // The server may take minutes to answer: the run ends now, and the
        // e-mail under way logs its outcome when the session reports it.
        m_inFlight = false;
        m_session->cancelRunning();
    }
    // The mail program's window under way reports at once; the run ends
    // with it.
    if (!m_inFlight)
        finishRun();
}

QString DispatchRun::composeStatus() const
{
    QString status;
    if (m_numberOfSent > 0) {
        if (m_setup.test)
            status = hasError() ? localized("compose-test") : QStringLiteral("✔︎ %1").arg(localized("compose-test"));
        else if (m_setup.path == Path::MailProgram)
            status = GlobalLoc::localized(QStringLiteral("mailing-handed-over"))
                         .arg(m_numberOfSent)
                         .arg(m_toSend)
                         .arg(textEmail(m_toSend));
        else if (hasError())
            // The tick says every e-mail went; a run with a failure shows
            // only how many did.
            status = QStringLiteral("%1/%2 %3").arg(m_numberOfSent).arg(m_toSend).arg(textEmail(m_toSend));
        else
            status = QStringLiteral("✔︎ %1/%2 %3").arg(m_numberOfSent).arg(m_toSend).arg(textEmail(m_toSend));
    }
    // The comma form follows a count, as in "3/10 ..., cancelled"; when nothing was sent the word
    // stands alone. A run both cancelled and failed shows both.
    const auto append = [&status](const QString &text, const QString &alone) {
        status = status.isEmpty() ? alone : status + text;
    };
    if (m_canceled)
        append(QStringLiteral(", %1").arg(localized("cancelled")), localized("cancelled"));
    if (hasError())
        append(QStringLiteral(", %1!").arg(localized("Error")), QStringLiteral("%1!").arg(localized("Error")));
    return status;
}

void DispatchRun::finishRun()
{
    if (!m_running)
        return;
    // Only the server's acceptance says what went out; the mail program's
    // windows may still be sent or not.
    if (m_resumeFrom > lastEmail() || m_setup.test || m_setup.path != Path::Smtp)
        m_resumeFrom = 0;
    m_running = false;
    m_waiting = false;
    m_pause.stop();
    m_status = composeStatus();
    m_log->writeLog();
    // Emitted last, so that receivers find the final status, the resume point and a run that is no
    // longer running.
    Q_EMIT finished();
}
