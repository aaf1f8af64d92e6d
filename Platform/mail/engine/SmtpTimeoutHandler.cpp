/*
 * Tells the mail library when to stop waiting, by asking for cancellation first, then for a closed
 * connection, then for elapsed time. The factory hands the same callback and verdict to each
 * handler it creates, so their findings meet in one place, which must not be null.
 */
#include "mail/engine/SmtpTimeoutHandler.h"

#include "mail/engine/SmtpSocket.h"

namespace {

class Factory : public vmime::net::timeoutHandlerFactory
{
public:
    Factory(std::function<bool()> isClosing, std::shared_ptr<SmtpTimeoutHandler::Verdict> verdict)
        : m_isClosing(std::move(isClosing))
        , m_verdict(std::move(verdict))
    {
    }
    vmime::shared_ptr<vmime::net::timeoutHandler> create() override
    {
        return vmime::make_shared<SmtpTimeoutHandler>(m_isClosing, m_verdict);
    }

private:
    std::function<bool()> m_isClosing;
    std::shared_ptr<SmtpTimeoutHandler::Verdict> m_verdict;
};

} // namespace

SmtpTimeoutHandler::SmtpTimeoutHandler(std::function<bool()> isClosing, std::shared_ptr<SmtpTimeoutHandler::Verdict> verdict)
    : m_isClosing(std::move(isClosing))
    , m_verdict(std::move(verdict))
{
    m_timer.start();
}

vmime::shared_ptr<vmime::net::timeoutHandlerFactory>
SmtpTimeoutHandler::factory(std::function<bool()> isClosing, std::shared_ptr<SmtpTimeoutHandler::Verdict> verdict)
{
    return vmime::make_shared<Factory>(std::move(isClosing), std::move(verdict));
}

bool SmtpTimeoutHandler::isTimeOut()
{
    // Returns before the verdict is touched, so a cancelled wait records neither a close nor a
    // timeout.
    if (m_isClosing && m_isClosing())
        return true;
    // lock() keeps the socket alive during the check; without a watched socket only the time
    // counts.
    if (const auto socket = m_socket.lock(); socket && socket->peerHasClosed()) {
        m_verdict->peerClosed = true;
        return true;
    }
    // With a limit of 30000, 30000 ms still waits and 30001 gives up.
    if (m_timer.elapsed() <= m_verdict->limitMilliseconds)
        return false;
    m_verdict->timedOut = true;
    return true;
}

void SmtpTimeoutHandler::resetTimeOut()
{
    m_timer.restart();
}

bool SmtpTimeoutHandler::handleTimeOut()
{
    // False refuses an extension, which makes SmtpSocket::checkTimeout() throw.
    return false;
}
