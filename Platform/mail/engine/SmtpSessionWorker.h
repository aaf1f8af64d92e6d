/*
 * Keeps a queue of jobs and one SMTP connection together, so that posted jobs run on the worker's
 * thread. Each queued job carries the generation that was current when it was posted; raising that
 * number disowns the jobs posted before, and isAborted() finds this out by comparing the two. The
 * flags and numbers are atomic, so they can be read without taking the mutex.
 */
#pragma once

#include "mail/SmtpAccount.h"
#include "mail/SmtpResult.h"
#include "mail/SmtpWorker.h"

#include <QByteArray>
#include <QtGlobal>
#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace vmime::net::smtp {
class SMTPConnection;
class SMTPResponse;
}

// The SMTP worker over vmime (see SmtpWorker).
class SmtpSessionWorker : public SmtpWorker, public std::enable_shared_from_this<SmtpSessionWorker>
{
public:
    // shared_from_this() works only on an object that a shared_ptr owns, so the constructor is
    // private and instances come from here.
    static std::shared_ptr<SmtpSessionWorker> start(const SmtpAccount &account);
    ~SmtpSessionWorker() override;

    void post(std::function<void()> job) override;
    void close() override;
    void abortRunning() override;
    void setLogger(Logger logger) override;

    SmtpResult checkAccount() override;
    SmtpResult sendMessage(const QString &envelopeSender, const QStringList &envelopeRecipients,
                           const QByteArray &message, bool smtpUtf8) override;

    bool isClosing() const override { return m_closing.load(); }
    // The running job is to end at once (cancelled or closing).
    bool isAborted() const { return m_closing.load() || m_runningGeneration.load() != m_generation.load(); }
    int offersSmtpUtf8() const override { return m_offersSmtpUtf8.load(); }
    void log(const QString &line) const;

private:
    struct Reply
    {
        int code = 0;
        QString text;
    };

    explicit SmtpSessionWorker(const SmtpAccount &account);
    SmtpResult transfer(vmime::net::smtp::SMTPConnection &connection, const QString &envelopeSender,
                        const QStringList &envelopeRecipients, const QByteArray &message, bool smtpUtf8);
    static Reply replyOf(const vmime::net::smtp::SMTPResponse &response);
    static Reply command(vmime::net::smtp::SMTPConnection &connection, const QString &text);
    static void sendData(vmime::net::smtp::SMTPConnection &connection, const QByteArray &message);
    void run();
    SmtpResult connectIfNeeded();
    void disconnect();

    // Only declared here. The unique_ptr below needs the full type to destroy it, so the
    // destructor has to be defined outside this header.
    struct Connection;

    SmtpAccount m_account;
    std::atomic<bool> m_closing{false};
    // Raised by abortRunning(); a job runs under the value it was posted at.
    std::atomic<quint64> m_generation{0};
    // A job posted at 3 runs with 3 here; once abortRunning() has raised m_generation to 4, the
    // two differ and isAborted() turns true.
    std::atomic<quint64> m_runningGeneration{0};
    std::atomic<int> m_offersSmtpUtf8{-1};
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::pair<quint64, std::function<void()>>> m_jobs;
    Logger m_logger;
    // Used on the worker's thread only.
    std::unique_ptr<Connection> m_connection;
};
