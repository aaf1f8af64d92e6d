/*
 * Hands a session's operations to its worker's thread and brings the results back to the main
 * thread. Both public operations wrap a call on the worker in a closure, and enqueue() posts that
 * closure together with the receiver and the completion. Closures and posted results hold the
 * worker weakly, so neither prolongs its life. A session made without a mail module has no worker,
 * and its operations then fail through the same delayed delivery.
 */
#include "mail/SmtpSession.h"

#include "foundation/MainThread.h"
#include "mail/MailModule.h"
#include "mail/SmtpWorker.h"

#include <QPointer>

namespace {

// Asks for the shared module just for its reason text; the pointer it returns is dropped here.
QString sharedModuleFailure()
{
    QString why;
    MailModule::shared(&why);
    return why;
}

} // namespace

SmtpSession::SmtpSession(const SmtpAccount &account, QObject *parent)
    : SmtpSession(account, MailModule::shared(), sharedModuleFailure(), parent)
{
}

// A null module leaves m_worker empty, which the other methods test before they use it.
SmtpSession::SmtpSession(const SmtpAccount &account, MailModule *module, const QString &unavailable,
                         QObject *parent)
    : QObject(parent)
    , m_account(account)
    , m_worker(module ? module->startWorker(account) : nullptr)
    , m_unavailable(unavailable)
{
}

SmtpSession::~SmtpSession()
{
    // close() does not wait for the thread, which keeps its own reference to the worker until it
    // has ended.
    if (m_worker)
        m_worker->close();
}

void SmtpSession::setLogger(Logger logger)
{
    if (m_worker)
        m_worker->setLogger(std::move(logger));
}

void SmtpSession::checkAccount(QObject *receiver, Completion completion)
{
    // The closure is stored in the worker's own queue, so a shared pointer in it would make the
    // worker own itself.
    std::weak_ptr<SmtpWorker> worker = m_worker;
    enqueue(
        [worker]() {
            const auto alive = worker.lock();
            return alive ? alive->checkAccount()
                         : SmtpResult::failure(SmtpResult::Kind::Cancelled, QString());
        },
        receiver, std::move(completion));
}

void SmtpSession::sendMessage(const QString &envelopeSender, const QStringList &envelopeRecipients,
                              const QByteArray &message, QObject *receiver, Completion completion)
{
    // needsSmtpUtf8 keeps its default here, as this form has no way to ask for it.
    BuiltMessage built;
    built.envelopeSender = envelopeSender;
    built.envelopeRecipients = envelopeRecipients;
    built.data = message;
    sendMessage(built, receiver, std::move(completion));
}

void SmtpSession::sendMessage(const BuiltMessage &message, QObject *receiver, Completion completion)
{
    std::weak_ptr<SmtpWorker> worker = m_worker;
    // The message is captured by value because the job runs after this call has returned.
    enqueue(
        [worker, message]() {
            const auto alive = worker.lock();
            return alive ? alive->sendMessage(message.envelopeSender, message.envelopeRecipients, message.data,
                                              message.needsSmtpUtf8)
                         : SmtpResult::failure(SmtpResult::Kind::Cancelled, QString());
        },
        receiver, std::move(completion));
}

void SmtpSession::cancelRunning()
{
    if (m_worker)
        m_worker->abortRunning();
}

std::optional<bool> SmtpSession::offersSmtpUtf8() const
{
    if (!m_worker)
        return std::nullopt;
    const int offers = m_worker->offersSmtpUtf8();
    // The worker's -1 becomes no answer, 0 becomes false and 1 becomes true.
    if (offers < 0)
        return std::nullopt;
    return offers == 1;
}

void SmtpSession::enqueue(std::function<SmtpResult()> work, QObject *receiver, Completion completion)
{
    // Without a receiver the session itself is the target, so the completion still depends on a
    // living object.
    QPointer<QObject> target(receiver ? receiver : this);
    if (!m_worker) {
        // Later, as a session's completions always come.
        const SmtpResult failure = SmtpResult::failure(
            SmtpResult::Kind::Connection, QStringLiteral("Mail cannot be sent: %1").arg(m_unavailable));
        QPointer<SmtpSession> self(this);
        runOnMain([target, self, completion = std::move(completion), failure]() {
            if (target && self && completion)
                completion(failure);
        });
        return;
    }
    std::weak_ptr<SmtpWorker> worker = m_worker;
    m_worker->post([work = std::move(work), target, worker, completion = std::move(completion)]() {
        const SmtpResult result = work();
        // The result is copied into a second closure, since work() ran on the worker's thread and
        // the completion belongs on the main thread.
        runOnMain([target, worker, completion, result]() {
            // A session that was closed reports nothing more.
            const auto alive = worker.lock();
            // The worker can outlive its session while its thread finishes, so a successful lock()
            // is not enough and isClosing() is asked too.
            if (target && alive && !alive->isClosing() && completion)
                completion(result);
        });
    });
}
