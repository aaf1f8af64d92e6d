/*
 * Answers the mail library's question whether to go on waiting for the server. The factory hands
 * the same closing check and verdict to each handler it creates, while each handler runs a timer
 * of its own.
 */
#include "mail/SmtpTimeoutHandler.h"

#include "mail/SmtpSocket.h"

namespace {

class Factory : public vmime::net::timeoutHandlerFactory
{
public:
    Factory(int milliseconds, std::function<bool()> isClosing, std::shared_ptr<SmtpTimeoutHandler::Verdict> verdict)
        : m_milliseconds(milliseconds)
        , m_isClosing(std::move(isClosing))
        , m_verdict(std::move(verdict))
    {
    }
    vmime::shared_ptr<vmime::net::timeoutHandler> create() override
    {
        return vmime::make_shared<SmtpTimeoutHandler>(m_milliseconds, m_isClosing, m_verdict);
    }

private:
    int m_milliseconds;
    std::function<bool()> m_isClosing;
    std::shared_ptr<SmtpTimeoutHandler::Verdict> m_verdict;
};

} // namespace

SmtpTimeoutHandler::SmtpTimeoutHandler(int milliseconds, std::function<bool()> isClosing,
                                       std::shared_ptr<SmtpTimeoutHandler::Verdict> verdict)
    : m_milliseconds(milliseconds)
    , m_isClosing(std::move(isClosing))
    , m_verdict(std::move(verdict))
{
    // Started here so that elapsed() is valid even before the first resetTimeOut().
    m_timer.start();
}

vmime::shared_ptr<vmime::net::timeoutHandlerFactory>
SmtpTimeoutHandler::factory(int milliseconds, std::function<bool()> isClosing,
                            std::shared_ptr<SmtpTimeoutHandler::Verdict> verdict)
{
    return vmime::make_shared<Factory>(milliseconds, std::move(isClosing), std::move(verdict));
}

bool SmtpTimeoutHandler::isTimeOut()
{
    // Asked first and without touching the verdict, so a closing session is not recorded as a
    // timeout or a lost connection.
    if (m_isClosing && m_isClosing())
        return true;
    if (const auto socket = m_socket.lock(); socket && socket->peerHasClosed()) {
        if (m_verdict)
            m_verdict->peerClosed = true;
        return true;
    }
    // With a limit of 300000 ms, 300000 elapsed still waits and 300001 gives up.
    if (m_timer.elapsed() <= m_milliseconds)
        return false;
    if (m_verdict)
        m_verdict->timedOut = true;
    return true;
}

void SmtpTimeoutHandler::resetTimeOut()
{
    m_timer.restart();
}

bool SmtpTimeoutHandler::handleTimeOut()
{
    // False tells the library to give up instead of waiting for another round.
    return false;
}
