#include "mailing/DispatchRun.h"

#include "core/GlobalLoc.h"
#include "mail/MailProgram.h"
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
        m_first = m_setup.rangeActive ? std::max<qint64>(1, m_setup.rangeFrom) : 1;
        m_toSend = std::max<qint64>(0, lastEmail() - m_first + 1);
    }
    m_setup.mailStep = std::max<qint64>(1, m_setup.mailStep);
}

DispatchRun::~DispatchRun() = default;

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
    return QStringLiteral("%1/%2 %3").arg(m_numberOfSent).arg(m_toSend).arg(textEmail(m_toSend));
}

void DispatchRun::start()
{
    if (m_running)
        return;
    m_running = true;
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
    if (!m_running || m_inFlight || m_waiting)
        return;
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

void DispatchRun::sendSmtp(qint64 k)
{
    const MailingSplit::Email email = emailAt(k);
    QStringList parts;
    if (!email.to.isEmpty())
        parts << QStringLiteral("%1: %2").arg(localized("person-to")).arg(email.to.size());
    if (!email.cc.isEmpty())
        parts << QStringLiteral("%1: %2").arg(localized("person-cc")).arg(email.cc.size());
    if (!email.bcc.isEmpty())
        parts << QStringLiteral("%1: %2").arg(localized("person-bcc")).arg(email.bcc.size());
    m_log->addToLog(QStringLiteral("#%1 %2# %3").arg(localized("Email")).arg(k).arg(parts.join(QStringLiteral(", "))));

    if (!m_session || m_setup.sender.address.isEmpty()) {
        // Without an account no e-mail can go; the run says so.
        fail(k, localized("mailing-no-account"));
        return;
    }
    MailMessage message;
    message.from = m_setup.sender;
    message.to = mailboxes(email.to);
    message.cc = mailboxes(email.cc);
    message.bcc = mailboxes(email.bcc);
    message.subject = m_setup.subject;
    if (!m_setup.message.isEmpty()) {
        message.body = m_setup.message;
        message.bodyIsHtml = m_setup.isHtml;
    }
    message.attachments = m_setup.files;
    const BuiltMessage built = MessageBuilder::build(message);
    if (!built.ok()) {
        fail(k, built.error);
        return;
    }
    m_inFlight = true;
    QPointer<DispatchRun> self(this);
    m_session->sendMessage(built.envelopeSender, built.envelopeRecipients, built.data, this,
                           [self, k](const SmtpResult &result) {
                               if (self)
                                   self->emailDone(k, result.ok() ? QString() : result.errorText);
                           });
}

void DispatchRun::openInMailProgram(qint64 k)
{
    const MailingSplit::Email email = emailAt(k);
    // The compose window gets the To addresses only (the confirmation said
    // so); with every recipient as Bcc it opens without recipients.
    m_log->addToLog(QStringLiteral("#%1 %2# %3 %4").arg(localized("Email")).arg(k).arg(email.to.size()).arg(localized("compose-recipients")));
    if (!m_program)
        m_program = new MailProgram(this);
    MailProgram::Compose compose;
    compose.to = email.to;
    compose.subject = m_setup.subject;
    MailMessage text;
    text.body = m_setup.message;
    text.bodyIsHtml = m_setup.isHtml;
    compose.body = m_setup.message.isEmpty() ? QString() : MessageBuilder::plainTextOf(text);
    for (const MailMessage::Attachment &file : m_setup.files)
        compose.attachments.append(file.path);
    m_inFlight = true;
    m_program->compose(compose, this, [this, k](const QString &error) { emailDone(k, error); });
}

void DispatchRun::emailDone(qint64 k, const QString &error)
{
    m_inFlight = false;
    if (!error.isEmpty()) {
        fail(k, error);
        return;
    }
    ++m_numberOfSent;
    Q_EMIT progress();
    if (m_setup.path == Path::Smtp) {
        m_log->writeLog();
        m_pause.start(m_toSend < 100 ? 100 : (m_toSend < 250 ? 50 : 0));
    } else {
        m_pause.start(m_setup.mailStep < 50 ? 400 : 200);
    }
}

void DispatchRun::fail(qint64 k, const QString &error)
{
    m_log->addToLog(QStringLiteral("%1 %2 %3: %4").arg(localized("Error"), localized("Email")).arg(k).arg(error));
    m_hasError = true;
    next();
}

void DispatchRun::pauseAfter()
{
    m_waiting = true;
    const qint64 first = m_currentMail + 1;
    const qint64 last = std::min(m_setup.mailStep + m_mailTill, lastEmail());
    Q_EMIT pauseRequested(first, last);
}

void DispatchRun::goOn(bool all)
{
    if (!m_waiting)
        return;
    m_waiting = false;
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
    // An e-mail under way still reports; the run ends with it.
    if (!m_inFlight)
        finishRun();
}

QString DispatchRun::composeStatus() const
{
    QString status;
    if (m_numberOfSent > 0) {
        if (m_setup.test)
            status = m_hasError ? localized("compose-test") : QStringLiteral("✔︎ %1").arg(localized("compose-test"));
        else if (m_setup.path == Path::MailProgram)
            status = GlobalLoc::localized(QStringLiteral("mailing-handed-over"))
                         .arg(m_numberOfSent)
                         .arg(m_toSend)
                         .arg(textEmail(m_toSend));
        else if (m_hasError)
            // The tick says every e-mail went; a run with a failure shows
            // only how many did.
            status = QStringLiteral("%1/%2 %3").arg(m_numberOfSent).arg(m_toSend).arg(textEmail(m_toSend));
        else
            status = QStringLiteral("✔︎ %1/%2 %3").arg(m_numberOfSent).arg(m_toSend).arg(textEmail(m_toSend));
    }
    const auto append = [&status](const QString &text, const QString &alone) {
        status = status.isEmpty() ? alone : status + text;
    };
    if (m_canceled)
        append(QStringLiteral(", %1").arg(localized("cancelled")), localized("cancelled"));
    if (m_hasError)
        append(QStringLiteral(", %1!").arg(localized("Error")), QStringLiteral("%1!").arg(localized("Error")));
    return status;
}

void DispatchRun::finishRun()
{
    if (!m_running)
        return;
    m_running = false;
    m_waiting = false;
    m_pause.stop();
    m_status = composeStatus();
    m_log->writeLog();
    Q_EMIT finished();
}
