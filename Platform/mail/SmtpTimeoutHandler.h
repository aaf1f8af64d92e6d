#pragma once

#include <QElapsedTimer>

#include <vmime/net/timeoutHandler.hpp>

#include <atomic>
#include <functional>
#include <memory>

class SmtpSocket;

// Decides, whenever the mail library waits for the server, whether to give
// up: after the session's timeout without an answer, at once when the
// session is closing, and at once when the server has closed the
// connection. Why it gave up is recorded in the shared verdict, since the
// library does not always pass its own reason on.
class SmtpTimeoutHandler : public vmime::net::timeoutHandler
{
public:
    struct Verdict
    {
        std::atomic<bool> peerClosed{false};
        std::atomic<bool> timedOut{false};
    };

    SmtpTimeoutHandler(int milliseconds, std::function<bool()> isClosing, std::shared_ptr<Verdict> verdict);

    static vmime::shared_ptr<vmime::net::timeoutHandlerFactory>
    factory(int milliseconds, std::function<bool()> isClosing, std::shared_ptr<Verdict> verdict);

    void watch(std::weak_ptr<SmtpSocket> socket) { m_socket = std::move(socket); }

    bool isTimeOut() override;
    void resetTimeOut() override;
    bool handleTimeOut() override;

private:
    int m_milliseconds;
    std::function<bool()> m_isClosing;
    std::shared_ptr<Verdict> m_verdict;
    std::weak_ptr<SmtpSocket> m_socket;
    QElapsedTimer m_timer;
};
