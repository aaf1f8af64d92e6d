/*
 * Runs the jobs of an SMTP session on a thread of its own and talks to the server through vmime.
 * post() queues a job with the current generation number, and run() takes the jobs one at a time.
 * The jobs call checkAccount() or sendMessage(), which open or reuse the connection through
 * connectIfNeeded(); transfer() then sends the envelope and the message. A server's refusal in
 * transfer() comes back as a result, while a broken connection arrives as an exception that is
 * turned into one. The queue and the logger are shared between threads under m_mutex; the
 * connection belongs to the worker's thread and has no lock.
 */
#include "mail/engine/SmtpSessionWorker.h"

#include "mail/engine/CertificateTrust.h"
#include "mail/engine/SmtpLogFilter.h"
#include "mail/engine/SmtpSocket.h"
#include "mail/engine/SmtpTimeoutHandler.h"
#include "mail/engine/VmimePlatform.h"

#include <QElapsedTimer>

#include <vmime/net/smtp/SMTPCommand.hpp>
#include <vmime/net/smtp/SMTPExceptions.hpp>
#include <vmime/net/smtp/SMTPResponse.hpp>
#include <vmime/net/smtp/SMTPTransport.hpp>
#include <vmime/security/cert/certificateException.hpp>
#include <vmime/security/cert/defaultCertificateVerifier.hpp>
#include <vmime/security/sasl/defaultSASLAuthenticator.hpp>
#include <vmime/vmime.hpp>

#include <chrono>
#include <thread>

namespace {

// A connection left idle longer than this is opened anew before the next
// send; servers close idle connections on their side after a while.
constexpr int idleReconnectMilliseconds = 20000;

std::string utf8(const QString &text)
{
    return text.toStdString();
}

QString fromUtf8(const std::string &text)
{
    // Trimmed so that a reply's line end does not land in the middle of an error text.
    return QString::fromStdString(text).trimmed();
}

// Passes the conversation through the log filter to the session's logger.
// It also keeps the server's last refusal: the library reports a failed
// login without the server's words.
class FilteringTracer : public vmime::net::tracer
{
public:
    FilteringTracer(std::weak_ptr<SmtpSessionWorker> worker, std::shared_ptr<QString> lastRefusal)
        : m_worker(std::move(worker))
        , m_lastRefusal(std::move(lastRefusal))
    {
    }
    // Each sent line goes through the filter even if it is not logged, because a login command
    // changes what the filter does with the lines after it.
    void traceSend(const vmime::string &line) override { forward(m_filter.sent(QString::fromStdString(line))); }
    void traceReceive(const vmime::string &line) override
    {
        const QString text = QString::fromStdString(line).trimmed();
        // Reply codes that begin with 4 or 5 are refusals: "535 Login failed" is kept, "250 OK" is
        // not. A later refusal replaces an earlier one.
        if (text.startsWith(QLatin1Char('4')) || text.startsWith(QLatin1Char('5')))
            *m_lastRefusal = text;
        forward(m_filter.received(text));
    }

private:
    void forward(const std::optional<QString> &line)
    {
        if (!line)
            return;
        // The worker owns the connection and with it this tracer, so a strong reference here would
        // keep the worker alive through itself.
        if (const auto worker = m_worker.lock())
            worker->log(*line);
    }

    std::weak_ptr<SmtpSessionWorker> m_worker;
    std::shared_ptr<QString> m_lastRefusal;
    SmtpLogFilter m_filter;
};

// Gives each tracer a fresh filter, so login state does not carry over, while all of them write to
// the same last refusal.
class FilteringTracerFactory : public vmime::net::tracerFactory
{
public:
    FilteringTracerFactory(std::weak_ptr<SmtpSessionWorker> worker, std::shared_ptr<QString> lastRefusal)
        : m_worker(std::move(worker))
        , m_lastRefusal(std::move(lastRefusal))
    {
    }
    vmime::shared_ptr<vmime::net::tracer> create(vmime::shared_ptr<vmime::net::service>, const int) override
    {
        return vmime::make_shared<FilteringTracer>(m_worker, m_lastRefusal);
    }

private:
    std::weak_ptr<SmtpSessionWorker> m_worker;
    std::shared_ptr<QString> m_lastRefusal;
};

// Reads the trust files anew at each call, so a changed file counts from the next connection on. A
// block that import() gives no certificate for is skipped.
vmime::shared_ptr<vmime::security::cert::defaultCertificateVerifier> trustingVerifier()
{
    std::vector<vmime::shared_ptr<vmime::security::cert::X509Certificate>> roots;
    for (const QByteArray &pem : CertificateTrust::rootCertificatesPem()) {
        auto certificate = vmime::security::cert::X509Certificate::import(
            reinterpret_cast<const vmime::byte_t *>(pem.constData()), size_t(pem.size()));
        if (certificate)
            roots.push_back(certificate);
    }
    auto verifier = vmime::make_shared<vmime::security::cert::defaultCertificateVerifier>();
    verifier->setX509RootCAs(roots);
    return verifier;
}

// Reads the first three characters as the code: "535 Login failed" gives 535, "Login failed" gives
// 0 for no code.
int replyCodeOf(const QString &response)
{
    bool ok = false;
    const int code = response.left(3).toInt(&ok);
    return ok ? code : 0;
}

// What happened on the connection beside the exception.
struct ConnectionFacts
{
    bool aborted = false;
    bool peerClosed = false;
    bool timedOut = false;
    bool plainText = false;
    QString lastRefusal;
};

// Turns an exception into a result for the user. The facts come before the exception's type,
// because the exception may be a mere consequence of them: a cancelled wait, for example, also
// ends in an exception. Cancellation comes first of all, so that it is not shown as a server
// failure.
SmtpResult resultOfException(const vmime::exception &error, const ConnectionFacts &facts)
{
    using Kind = SmtpResult::Kind;
    if (facts.aborted)
        return SmtpResult::failure(Kind::Cancelled, QStringLiteral("The sending was cancelled."));
    if (facts.plainText) {
        return SmtpResult::failure(Kind::Connection,
                                   QStringLiteral("The server did not start TLS on this port: it answered in plain text. "
                                                  "The account needs a port with implicit TLS, usually port 465."));
    }
    if (facts.peerClosed)
        return SmtpResult::failure(Kind::Connection, QStringLiteral("The server closed the connection."));
    if (facts.timedOut)
        return SmtpResult::failure(Kind::Timeout, QStringLiteral("The server did not answer in time."));
    if (dynamic_cast<const vmime::security::cert::certificateException *>(&error)) {
        return SmtpResult::failure(Kind::Certificate,
                                   QStringLiteral("The server's certificate was not accepted: %1")
                                       .arg(QString::fromStdString(error.what())));
    }
    if (const auto *login = dynamic_cast<const vmime::exceptions::authentication_error *>(&error)) {
        // The library's own text only says that no login method worked.
        QString response = facts.lastRefusal;
        // The traced refusal goes first; the exception's own response is used when no refusal was
        // seen on this connection.
        if (response.isEmpty())
            response = fromUtf8(login->response());
        return SmtpResult::failure(Kind::Login,
                                   response.isEmpty() ? QString::fromStdString(error.what()) : response,
                                   replyCodeOf(response));
    }
    if (const auto *command = dynamic_cast<const vmime::exceptions::command_error *>(&error)) {
        QString response = fromUtf8(command->response());
        int code = replyCodeOf(response);
        // The library keeps the reply code apart from the reply's text.
        if (const auto *smtp = dynamic_cast<const vmime::net::smtp::SMTPCommandError *>(&error);
            smtp && smtp->statusCode() > 0 && code == 0) {
            // With status 554 and the response "Rejected", the text gives code 0, so the result is
            // code 554 and "554 Rejected". A response that already begins with its code is left as
            // it is.
            code = smtp->statusCode();
            response = QStringLiteral("%1 %2").arg(code).arg(response);
        }
        QString text = response.isEmpty() ? QString::fromStdString(error.what()) : response;
        // Puts the command in front, as in "DATA: 554 Rejected".
        if (!command->command().empty())
            text = QStringLiteral("%1: %2").arg(fromUtf8(command->command()), text);
        return SmtpResult::failure(Kind::Refused, text, code);
    }
    QString text = QString::fromStdString(error.what());
    // The nested exception often names the real cause; it is added when it says something else
    // than the outer one.
    if (const vmime::exception *cause = error.other(); cause && std::string(cause->what()) != error.what())
        text += QStringLiteral(" (%1)").arg(QString::fromStdString(cause->what()));
    return SmtpResult::failure(Kind::Connection, text);
}

} // namespace

// One connection with what was learned about it. The verdict and the last refusal are shared with
// the timeout handlers and tracers that the library holds. Each connection gets new ones, so a
// timeout on an old connection is not blamed on the next.
struct SmtpSessionWorker::Connection
{
    explicit Connection(int timeoutMilliseconds)
        : verdict(std::make_shared<SmtpTimeoutHandler::Verdict>(timeoutMilliseconds))
    {
    }
    std::shared_ptr<SmtpTimeoutHandler::Verdict> verdict;
    std::shared_ptr<QString> lastRefusal = std::make_shared<QString>();

    // Takes a copy of the facts, to be used while the connection still exists. The caller passes
    // aborted, since the connection does not know its worker.
    ConnectionFacts facts(bool aborted) const
    {
        return {aborted, verdict->peerClosed.load(), verdict->timedOut.load(), verdict->plainText.load(), *lastRefusal};
    }
    vmime::shared_ptr<vmime::net::session> session;
    vmime::shared_ptr<vmime::net::transport> transport;
    // Time since the connection was opened or last finished a transfer; connectIfNeeded() compares
    // it with the idle limit.
    QElapsedTimer idle;
};

std::shared_ptr<SmtpSessionWorker> SmtpSessionWorker::start(const SmtpAccount &account)
{
    // The shared pointer must exist before the thread starts, because connectIfNeeded() calls
    // weak_from_this() on that thread.
    std::shared_ptr<SmtpSessionWorker> worker(new SmtpSessionWorker(account));
    // The thread owns a reference: the session may let go at any time.
    std::thread([worker]() { worker->run(); }).detach();
    return worker;
}

SmtpSessionWorker::SmtpSessionWorker(const SmtpAccount &account)
    : m_account(account)
{
}

// Defined here, where Connection is a complete type, as destroying its owning pointer requires.
SmtpSessionWorker::~SmtpSessionWorker() = default;

void SmtpSessionWorker::post(std::function<void()> job)
{
    {
        std::lock_guard lock(m_mutex);
        // A job posted after close() is dropped without notice, so its completion never comes.
        if (m_closing)
            return;
        // Tagged under the same lock that abortRunning() takes: a job is either cleared by it or
        // carries the new number.
        m_jobs.emplace_back(m_generation.load(), std::move(job));
    }
    m_wake.notify_one();
}

// Raises the generation and empties the queue in one step, so jobs posted afterwards are told
// apart from the one under way. It does not wait for that job, which notices at its next wait for
// the server. The thread needs no wake-up, as there is nothing new to run.
void SmtpSessionWorker::abortRunning()
{
    std::lock_guard lock(m_mutex);
    ++m_generation;
    m_jobs.clear();
}

void SmtpSessionWorker::close()
{
    {
        std::lock_guard lock(m_mutex);
        // Set under the mutex although it can be read without it; otherwise run() could test the
        // flag, miss the notification and sleep on.
        m_closing = true;
        m_jobs.clear();
        // Lines logged from now on find no logger.
        m_logger = nullptr;
    }
    m_wake.notify_one();
}

void SmtpSessionWorker::setLogger(Logger logger)
{
    std::lock_guard lock(m_mutex);
    m_logger = std::move(logger);
}

void SmtpSessionWorker::log(const QString &line) const
{
    // The logger is copied under the lock and called outside it, so a logger that calls back into
    // the worker does not deadlock.
    Logger logger;
    {
        std::lock_guard lock(m_mutex);
        logger = m_logger;
    }
    if (logger)
        logger(line);
}

// The thread's loop: sleeps until there is a job or the worker closes, and runs each job without
// holding the lock, so that posting and cancelling stay possible meanwhile.
void SmtpSessionWorker::run()
{
    VmimePlatform::ensureInstalled();
    while (true) {
        std::function<void()> job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this]() { return m_closing || !m_jobs.empty(); });
            // Tested before the queue is touched: close() wins over waiting jobs.
            if (m_closing)
                break;
            // Recorded before the lock is released, so an abortRunning() that comes right after
            // still concerns this job.
            m_runningGeneration = m_jobs.front().first;
            job = std::move(m_jobs.front().second);
            m_jobs.pop_front();
        }
        // Asked again because the job may have been cancelled since the lock was released; it is
        // then skipped and reports nothing.
        if (!isAborted())
            job();
    }
    // Done on this thread, the one that has used the connection all along.
    disconnect();
}

// Ends the connection politely if it is still up and forgets it in any case. Without a connection
// it does nothing, so callers need not check.
void SmtpSessionWorker::disconnect()
{
    if (!m_connection)
        return;
    try {
        if (m_connection->transport && m_connection->transport->isConnected())
            m_connection->transport->disconnect();
    } catch (const vmime::exception &) {
        // The connection is given up either way.
    } catch (const std::exception &) {
    }
    m_connection.reset();
}

// Leaves a usable connection in m_connection or returns why there is none. An open connection is
// kept while it has been idle for less than the limit: at 19999 ms it is reused, at 20000 ms it is
// replaced.
SmtpResult SmtpSessionWorker::connectIfNeeded()
{
    if (m_connection && m_connection->transport && m_connection->transport->isConnected()
        && m_connection->idle.elapsed() < idleReconnectMilliseconds)
        return SmtpResult::success();
    disconnect();
    if (m_account.hostname.trimmed().isEmpty())
        return SmtpResult::failure(SmtpResult::Kind::Connection, QStringLiteral("No server name is set."));
    // Ports 1 and 65535 pass, 0 and 65536 are refused before anything is opened.
    if (m_account.port < 1 || m_account.port > 65535)
        return SmtpResult::failure(SmtpResult::Kind::Connection,
                                   QStringLiteral("The port %1 is not a valid port.").arg(m_account.port));

    // Held in a local until connect() has succeeded; a failed attempt is destroyed on return and
    // m_connection stays empty.
    auto connection = std::make_unique<Connection>(m_account.timeoutMilliseconds);
    try {
        connection->session = vmime::net::session::create();
        // The "smtps" scheme selects the transport that speaks TLS from the first byte.
        const vmime::utility::url url("smtps", utf8(m_account.hostname.trimmed()), m_account.port);
        auto authenticator = vmime::make_shared<vmime::security::sasl::defaultSASLAuthenticator>();
        connection->transport = connection->session->getTransport(url, authenticator);
        auto &transport = *connection->transport;
        // An account without a user name connects without logging in.
        const bool login = !m_account.username.isEmpty();
        transport.setProperty("options.need-authentication", login);
        transport.setProperty("auth.username", utf8(m_account.username));
        transport.setProperty("auth.password", utf8(m_account.password));
        transport.setCertificateVerifier(trustingVerifier());
        // Weak, because the handlers and tracers below belong to a connection that the worker
        // itself owns.
        const std::weak_ptr<SmtpSessionWorker> self = weak_from_this();
        transport.setSocketFactory(SmtpSocket::factory());
        transport.setTimeoutHandlerFactory(SmtpTimeoutHandler::factory(
            [self]() {
                const auto worker = self.lock();
                // A worker that is gone counts as aborted, so a wait does not go on for nobody.
                return !worker || worker->isAborted();
            },
            connection->verdict));
        transport.setTracerFactory(vmime::make_shared<FilteringTracerFactory>(self, connection->lastRefusal));
        // Everything set above takes effect in this call, so new settings belong before it.
        transport.connect();
        const auto smtp = vmime::dynamicCast<vmime::net::smtp::SMTPTransport>(connection->transport);
        // Stays set after the connection is closed, so the answer is still there after a login
        // check. A failed attempt leaves the earlier value.
        m_offersSmtpUtf8 = smtp && smtp->getConnection()->hasExtension("SMTPUTF8") ? 1 : 0;
    } catch (const vmime::exception &error) {
        // The facts are taken now, as the local connection ends with this return.
        return resultOfException(error, connection->facts(isAborted()));
    } catch (const std::exception &error) {
        return SmtpResult::failure(SmtpResult::Kind::Connection, QString::fromStdString(error.what()));
    }
    // The timer must run before the connection is kept, since the next connectIfNeeded() reads it.
    connection->idle.start();
    m_connection = std::move(connection);
    return SmtpResult::success();
}

SmtpResult SmtpSessionWorker::checkAccount()
{
    // Drops a kept connection first; reusing it would report success without trying the login
    // again.
    disconnect();
    SmtpResult result = connectIfNeeded();
    disconnect();
    return result;
}

// Sends one message over the kept or a new connection. An exception during the transfer ends the
// connection, because it is unknown how far the dialogue got; a plain refusal keeps it for the
// next send.
SmtpResult SmtpSessionWorker::sendMessage(const QString &envelopeSender, const QStringList &envelopeRecipients,
                                          const QByteArray &message, bool smtpUtf8)
{
    // Checked before connecting; transfer() relies on a list that is not empty.
    if (envelopeRecipients.isEmpty())
        return SmtpResult::failure(SmtpResult::Kind::Message, QStringLiteral("The message has no recipient."));
    SmtpResult result = connectIfNeeded();
    if (!result.ok())
        return result;
    try {
        const auto smtp = vmime::dynamicCast<vmime::net::smtp::SMTPTransport>(m_connection->transport);
        if (!smtp)
            return SmtpResult::failure(SmtpResult::Kind::Connection, QStringLiteral("No SMTP connection."));
        result = transfer(*smtp->getConnection(), envelopeSender, envelopeRecipients, message, smtpUtf8);
        // Restarted after refusals too, since the server has just answered and the connection
        // stays in use.
        m_connection->idle.restart();
    } catch (const vmime::exception &error) {
        // The facts must be read before disconnect(), which destroys the connection that holds
        // them.
        result = resultOfException(error, m_connection->facts(isAborted()));
        disconnect();
    } catch (const std::exception &error) {
        result = SmtpResult::failure(SmtpResult::Kind::Connection, QString::fromStdString(error.what()));
        disconnect();
    }
    return result;
}

// Runs one mail transaction and returns the server's refusals as results; exceptions are left to
// sendMessage(). Where the server refuses before the message data, RSET clears the begun
// transaction so that the kept connection can start another.
SmtpResult SmtpSessionWorker::transfer(vmime::net::smtp::SMTPConnection &connection, const QString &envelopeSender,
                                       const QStringList &envelopeRecipients, const QByteArray &message, bool smtpUtf8)
{
    using Kind = SmtpResult::Kind;
    if (smtpUtf8 && !connection.hasExtension("SMTPUTF8")) {
        return SmtpResult::failure(Kind::Message, QStringLiteral("The server does not take addresses with letters beyond "
                                                                 "ASCII (it offers no SMTPUTF8); nothing was sent."));
    }
    // The envelope goes command by command, so that a recipient the server
    // refuses is that recipient's error and the others still get the
    // message.
    QString mail = QStringLiteral("MAIL FROM:<%1>").arg(envelopeSender);
    if (smtpUtf8)
        mail += QStringLiteral(" SMTPUTF8");
    // Lets the server refuse a message that is too large before it is sent. The size does not
    // count the dots that sendData() adds.
    if (connection.hasExtension("SIZE"))
        mail += QStringLiteral(" SIZE=%1").arg(message.size());
    Reply reply = command(connection, mail);
    // Dividing by 100 leaves the reply's class: 250 gives 2 and goes on, 452 gives 4 and 550 gives
    // 5, which are refusals.
    if (reply.code / 100 != 2) {
        command(connection, QStringLiteral("RSET"));
        return SmtpResult::failure(Kind::Refused, QStringLiteral("MAIL FROM: %1").arg(reply.text), reply.code);
    }
    QList<SmtpResult::RecipientRefusal> refused;
    for (const QString &recipient : envelopeRecipients) {
        reply = command(connection, QStringLiteral("RCPT TO:<%1>").arg(recipient));
        if (reply.code / 100 != 2)
            refused.append({recipient, reply.code, reply.text});
    }
    // With three recipients, three refusals end the send, while two let the message go to the
    // third. The list has at least one entry here, so first() exists.
    if (refused.size() == envelopeRecipients.size()) {
        command(connection, QStringLiteral("RSET"));
        SmtpResult result = SmtpResult::failure(
            Kind::Recipients, QStringLiteral("The server took none of the recipients: %1").arg(refused.first().text),
            refused.first().replyCode);
        result.refusedRecipients = refused;
        return result;
    }
    reply = command(connection, QStringLiteral("DATA"));
    // 354 is the one reply that invites the message; even a 250 would not mean that data may
    // follow.
    if (reply.code != 354) {
        command(connection, QStringLiteral("RSET"));
        return SmtpResult::failure(Kind::Refused, QStringLiteral("DATA: %1").arg(reply.text), reply.code);
    }
    sendData(connection, message);
    // The server may check the whole message before it answers.
    m_connection->verdict->limitMilliseconds = m_account.dataTimeoutMilliseconds;
    const vmime::shared_ptr<vmime::net::smtp::SMTPResponse> response = connection.readResponse();
    // Back to the shorter limit for the next commands. If reading the reply throws, this line is
    // skipped, but sendMessage() then drops the connection together with its verdict.
    m_connection->verdict->limitMilliseconds = m_account.timeoutMilliseconds;
    reply = replyOf(*response);
    // The transaction is over after the final dot whatever the reply, so no RSET is needed here.
    if (reply.code / 100 != 2) {
        SmtpResult result = SmtpResult::failure(Kind::Refused, reply.text, reply.code);
        result.refusedRecipients = refused;
        return result;
    }
    SmtpResult result = SmtpResult::success();
    result.reply = reply.text;
    // A successful send can still carry refused recipients, so callers have to look at the list as
    // well.
    result.refusedRecipients = refused;
    return result;
}

// Makes one line of a reply and puts the code in front unless it is there: 250 with "OK" becomes
// "250 OK", while "250 OK" stays as it is.
SmtpSessionWorker::Reply SmtpSessionWorker::replyOf(const vmime::net::smtp::SMTPResponse &response)
{
    const int code = response.getCode();
    QString text = QString::fromStdString(response.getText()).simplified();
    if (!text.startsWith(QString::number(code)))
        text = QStringLiteral("%1 %2").arg(code).arg(text);
    return {code, text};
}

// Sends one command line and waits for its reply, so that each reply belongs to the command just
// sent.
SmtpSessionWorker::Reply SmtpSessionWorker::command(vmime::net::smtp::SMTPConnection &connection, const QString &text)
{
    connection.sendRequest(vmime::net::smtp::SMTPCommand::createCommand(utf8(text)));
    return replyOf(*connection.readResponse());
}

void SmtpSessionWorker::sendData(vmime::net::smtp::SMTPConnection &connection, const QByteArray &message)
{
    // Lines that begin with a dot get a second one (RFC 5321 section
    // 4.5.2); the message ends with a line holding a dot alone.
    QByteArray data;
    // Room for the added dots and the ending, to avoid most regrowth: 1000 bytes reserve 1028.
    // More dots than that just make the array grow.
    data.reserve(message.size() + message.size() / 50 + 8);
    // True at the start, as a dot in the very first byte also begins a line.
    bool lineStart = true;
    for (const char c : message) {
        if (lineStart && c == '.')
            data.append('.');
        data.append(c);
        lineStart = c == '\n';
    }
    // The final dot needs a line of its own: "Hi" becomes "Hi", a line end, a dot and a line end.
    // A message that already ends its last line gets no empty line added.
    if (!data.endsWith("\r\n"))
        data.append("\r\n");
    data.append(".\r\n");
    // Sent past the tracer: the session log never holds message data.
    connection.getSocket()->sendRaw(reinterpret_cast<const vmime::byte_t *>(data.constData()), size_t(data.size()));
}
