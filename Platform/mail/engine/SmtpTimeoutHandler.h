#pragma once

#include <QElapsedTimer>

#include <vmime/net/timeoutHandler.hpp>

#include <atomic>
#include <functional>
#include <memory>

class SmtpSocket;

// Decides, whenever the mail library waits for the server, whether to give
// up: after the current time limit without an answer (the session raises it
// while the server processes a message), at once when the operation is
// cancelled or the session is closing, and at once when the server has
// closed the connection. Why it gave up is recorded in the shared verdict,
// since the library does not always pass its own reason on.
class SmtpTimeoutHandler : public vmime::net::timeoutHandler
{
public:
    struct Verdict
    {
        explicit Verdict(int milliseconds)
            : limitMilliseconds(milliseconds)
        {
        }
        // The current time limit; may change while the connection lasts.
        std::atomic<int> limitMilliseconds;
        std::atomic<bool> peerClosed{false};
        std::atomic<bool> timedOut{false};
        // The server's first bytes were a plain-text SMTP greeting, not TLS.
        std::atomic<bool> plainText{false};
    };

    SmtpTimeoutHandler(std::function<bool()> isClosing, std::shared_ptr<Verdict> verdict);

    static vmime::shared_ptr<vmime::net::timeoutHandlerFactory> factory(std::function<bool()> isClosing,
                                                                        std::shared_ptr<Verdict> verdict);

    void watch(std::weak_ptr<SmtpSocket> socket) { m_socket = std::move(socket); }
    void notePlainText() { m_verdict->plainText = true; }

    bool isTimeOut() override;
    void resetTimeOut() override;
    bool handleTimeOut() override;

private:
    std::function<bool()> m_isClosing;
    std::shared_ptr<Verdict> m_verdict;
    std::weak_ptr<SmtpSocket> m_socket;
    QElapsedTimer m_timer;
};
