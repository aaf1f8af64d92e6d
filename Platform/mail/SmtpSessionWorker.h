#pragma once

#include "mail/SmtpAccount.h"
#include "mail/SmtpResult.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

// The thread of one SmtpSession and the connection it keeps. Jobs run in
// the order posted. The thread holds the worker alive until it has ended, so
// the session can let go of it at any time without waiting.
class SmtpSessionWorker : public std::enable_shared_from_this<SmtpSessionWorker>
{
public:
    using Logger = std::function<void(const QString &line)>;

    static std::shared_ptr<SmtpSessionWorker> start(const SmtpAccount &account);
    ~SmtpSessionWorker();

    void post(std::function<void()> job);
    // Drops queued jobs, cuts a running one short and lets the thread end.
    void close();
    void setLogger(Logger logger);

    // Run on the worker's thread by the jobs.
    SmtpResult checkAccount();
    SmtpResult sendMessage(const QString &envelopeSender, const QStringList &envelopeRecipients,
                           const QByteArray &message);

    bool isClosing() const { return m_closing.load(); }
    void log(const QString &line) const;

private:
    explicit SmtpSessionWorker(const SmtpAccount &account);
    void run();
    SmtpResult connectIfNeeded();
    void disconnect();

    struct Connection;

    SmtpAccount m_account;
    std::atomic<bool> m_closing{false};
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    Logger m_logger;
    // Used on the worker's thread only.
    std::unique_ptr<Connection> m_connection;
};
