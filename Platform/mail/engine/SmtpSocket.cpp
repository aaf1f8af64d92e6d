/*
 * Carries a mail session's bytes over a non-blocking TCP descriptor and lets a timeout handler end
 * operations that make no progress. connect() tries the resolved addresses in turn and stores the
 * descriptor that worked; after that, reading goes through receiveRaw() and writing through
 * sendRawNonBlocking(), which return 0 and set status flags when the kernel has nothing to give or
 * no room. Socket and handler work on each other: progress here restarts the handler's timer, and
 * the handler peeks at this connection through peerHasClosed(). A descriptor of -1 means not
 * connected.
 */
#include "mail/engine/SmtpSocket.h"

#include "mail/engine/SmtpTimeoutHandler.h"

#include <vmime/exception.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// How often a blocked operation looks at its timeout handler.
constexpr int pollSliceMilliseconds = 50;

class Factory : public vmime::net::socketFactory
{
public:
    vmime::shared_ptr<vmime::net::socket> create() override { return create(nullptr); }
    vmime::shared_ptr<vmime::net::socket> create(vmime::shared_ptr<vmime::net::timeoutHandler> th) override
    {
        auto socket = vmime::make_shared<SmtpSocket>(th);
        // A null or foreign handler makes the cast yield null, and the socket is then simply not
        // watched. The handler keeps a weak pointer, because the socket already owns the handler
        // and two strong ones would keep both alive forever.
        if (auto handler = std::dynamic_pointer_cast<SmtpTimeoutHandler>(th))
            handler->watch(socket);
        return socket;
    }
};

std::string errorText(int error)
{
    char buffer[256] = {};
    // The GNU strerror_r returns a pointer to the text, which need not lie in the buffer, so the
    // return value is used and not the buffer.
    return std::string(strerror_r(error, buffer, sizeof buffer));
}

} // namespace

SmtpSocket::SmtpSocket(vmime::shared_ptr<vmime::net::timeoutHandler> timeoutHandler)
    : m_timeoutHandler(std::move(timeoutHandler))
{
}

SmtpSocket::~SmtpSocket()
{
    disconnect();
}

vmime::shared_ptr<vmime::net::socketFactory> SmtpSocket::factory()
{
    return vmime::make_shared<Factory>();
}

void SmtpSocket::checkTimeout()
{
    // Throws only if the handler also declines to continue. SmtpTimeoutHandler always declines;
    // without a handler nothing is thrown.
    if (m_timeoutHandler && m_timeoutHandler->isTimeOut() && !m_timeoutHandler->handleTimeOut())
        throw vmime::exceptions::operation_timed_out();
}

void SmtpSocket::connect(const vmime::string &address, const vmime::port_t port)
{
    disconnect();
    // The plain-text check looks at the first bytes of each connection, so a reconnect has to arm
    // it again.
    m_receivedAny = false;
    m_peerName = address;
    addrinfo hints = {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    const int resolved = getaddrinfo(address.c_str(), std::to_string(port).c_str(), &hints, &found);
    if (resolved != 0 || !found)
        throw vmime::exceptions::connection_error("The server \"" + address + "\" was not found: " + gai_strerror(resolved));

    std::string lastError = "no address";
    if (m_timeoutHandler)
        m_timeoutHandler->resetTimeOut();
    for (addrinfo *candidate = found; candidate; candidate = candidate->ai_next) {
        const int descriptor = ::socket(candidate->ai_family, candidate->ai_socktype | SOCK_CLOEXEC, candidate->ai_protocol);
        if (descriptor < 0) {
            lastError = errorText(errno);
            continue;
        }
        // Must be set before connecting, or ::connect() itself would block and the handler could
        // not be asked in between.
        fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) | O_NONBLOCK);
        int result = ::connect(descriptor, candidate->ai_addr, candidate->ai_addrlen);
        if (result < 0 && errno == EINPROGRESS) {
            pollfd poller = {descriptor, POLLOUT, 0};
            while ((result = poll(&poller, 1, pollSliceMilliseconds)) == 0) {
                try {
                    checkTimeout();
                } catch (...) {
                    ::close(descriptor);
                    freeaddrinfo(found);
                    throw;
                }
            }
            // A writable descriptor only means that the attempt has ended. SO_ERROR holds its
            // outcome, which is copied to errno so that the error text below is the right one.
            int error = 0;
            socklen_t length = sizeof error;
            getsockopt(descriptor, SOL_SOCKET, SO_ERROR, &error, &length);
            result = error == 0 ? 0 : -1;
            errno = error;
        }
        if (result == 0) {
            char host[NI_MAXHOST] = {};
            if (getnameinfo(candidate->ai_addr, candidate->ai_addrlen, host, sizeof host, nullptr, 0, NI_NUMERICHOST) == 0)
                m_peerAddress = host;
            // Stored only after success, so a failed attempt never leaves a dead descriptor in the
            // object.
            m_descriptor = descriptor;
            freeaddrinfo(found);
            return;
        }
        // Read before ::close(), which may change errno. Only the last address's error reaches the
        // final message.
        lastError = errorText(errno);
        ::close(descriptor);
    }
    freeaddrinfo(found);
    throw vmime::exceptions::connection_error("Could not connect to " + address + ": " + lastError);
}

void SmtpSocket::disconnect()
{
    // Taking the descriptor and leaving -1 in one step means that a repeated call, such as the
    // destructor's, finds nothing to close a second time.
    const int descriptor = m_descriptor.exchange(-1);
    if (descriptor >= 0) {
        ::shutdown(descriptor, SHUT_RDWR);
        ::close(descriptor);
    }
}

bool SmtpSocket::isConnected() const
{
    // Tells only whether a descriptor is held; a close by the server does not change it until
    // disconnect() runs.
    return m_descriptor >= 0;
}

bool SmtpSocket::peerHasClosed() const
{
    const int descriptor = m_descriptor;
    if (descriptor < 0)
        return true;
    char byte = 0;
    const ssize_t peeked = ::recv(descriptor, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    // A peek of 0 is an orderly close, and an error such as a reset counts as one too. "No data
    // yet" and an interrupted call do not. While unread bytes remain the peek returns 1, so a
    // close behind them shows only after they are read.
    return peeked == 0 || (peeked < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
}

bool SmtpSocket::waitFor(short events, int msecs) const
{
    // The library asks for long waits; they end early once the timeout
    // handler gives up, so a silent server costs the session's timeout only.
    int left = msecs;
    while (true) {
        pollfd poller = {m_descriptor, events, 0};
        // A wait of 120 ms is polled as 50, 50 and 20, with the handler asked after each of the
        // first two.
        const int slice = std::min(left, pollSliceMilliseconds);
        // Errors and hang-ups also make poll() return above 0, so true means that the next call
        // will not block, not that it will succeed.
        if (poll(&poller, 1, slice) > 0)
            return true;
        left -= slice;
        if (left <= 0 || (m_timeoutHandler && m_timeoutHandler->isTimeOut()))
            return false;
    }
}

bool SmtpSocket::waitForRead(const int msecs)
{
    return waitFor(POLLIN, msecs);
}

bool SmtpSocket::waitForWrite(const int msecs)
{
    return waitFor(POLLOUT, msecs);
}

void SmtpSocket::receive(vmime::string &buffer)
{
    vmime::byte_t chunk[16384];
    // The count is 0 when nothing has arrived, which leaves the caller's buffer empty.
    const size_t count = receiveRaw(chunk, sizeof chunk);
    buffer.assign(reinterpret_cast<const char *>(chunk), count);
}

size_t SmtpSocket::receiveRaw(vmime::byte_t *buffer, const size_t count)
{
    m_status = 0;
    if (m_descriptor < 0)
        throw vmime::exceptions::socket_exception("The connection is closed.");
    const ssize_t received = ::recv(m_descriptor, buffer, count, 0);
    if (received > 0) {
        if (!m_receivedAny)
            noteFirstBytes(buffer, size_t(received));
        if (m_timeoutHandler)
            m_timeoutHandler->resetTimeOut();
        return size_t(received);
    }
    if (received == 0)
        throw vmime::exceptions::socket_exception("The server closed the connection.");
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
        m_status |= STATUS_WOULDBLOCK | STATUS_WANT_READ;
        // The library's TLS handshake retries without looking at the
        // timeout itself; it passes this on as the handshake's failure.
        checkTimeout();
        return 0;
    }
    throw vmime::exceptions::socket_exception(errorText(errno));
}

void SmtpSocket::noteFirstBytes(const vmime::byte_t *buffer, size_t count)
{
    // Set whatever the bytes turn out to be, so only the first chunk is judged.
    m_receivedAny = true;
    // A TLS server begins with a record (a byte below 0x20); a plain SMTP
    // server with its greeting, a reply code such as "220". The TLS library
    // only reports a broken record, which tells the user nothing.
    const size_t digits = std::min<size_t>(count, 3);
    for (size_t i = 0; i < digits; ++i) {
        if (buffer[i] < '0' || buffer[i] > '9')
            return;
    }
    // Reached by "220", whose bytes are all digits. The check does not know whether TLS was
    // expected, so an unencrypted session's greeting sets the flag as well.
    if (auto handler = std::dynamic_pointer_cast<SmtpTimeoutHandler>(m_timeoutHandler))
        handler->notePlainText();
}

void SmtpSocket::send(const vmime::string &buffer)
{
    sendRaw(reinterpret_cast<const vmime::byte_t *>(buffer.data()), buffer.size());
}

void SmtpSocket::send(const char *str)
{
    sendRaw(reinterpret_cast<const vmime::byte_t *>(str), std::strlen(str));
}

void SmtpSocket::sendRaw(const vmime::byte_t *buffer, const size_t count)
{
    // Idle time since the last exchange must not count against this send.
    if (m_timeoutHandler)
        m_timeoutHandler->resetTimeOut();
    size_t done = 0;
    while (done < count) {
        const size_t sent = sendRawNonBlocking(buffer + done, count - done);
        done += sent;
        // The kernel's buffer is full: wait one slice for room, then let the handler end the send.
        // If it throws, part of the data may already be on its way.
        if (sent == 0) {
            waitFor(POLLOUT, pollSliceMilliseconds);
            checkTimeout();
        } else if (m_timeoutHandler) {
            m_timeoutHandler->resetTimeOut();
        }
    }
}

size_t SmtpSocket::sendRawNonBlocking(const vmime::byte_t *buffer, const size_t count)
{
    m_status = 0;
    if (m_descriptor < 0)
        throw vmime::exceptions::socket_exception("The connection is closed.");
    // Without MSG_NOSIGNAL, writing to a connection the server has closed would raise SIGPIPE,
    // which by default ends the process; this way it is an ordinary error.
    const ssize_t sent = ::send(m_descriptor, buffer, count, MSG_NOSIGNAL);
    if (sent >= 0)
        return size_t(sent);
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
        m_status |= STATUS_WOULDBLOCK | STATUS_WANT_WRITE;
        return 0;
    }
    throw vmime::exceptions::socket_exception(errorText(errno));
}

size_t SmtpSocket::getBlockSize() const
{
    return 16384;
}

unsigned int SmtpSocket::getStatus() const
{
    // Describes the latest raw read or write only, as each of them clears it first.
    return m_status;
}

const vmime::string SmtpSocket::getPeerName() const
{
    return m_peerName;
}

const vmime::string SmtpSocket::getPeerAddress() const
{
    return m_peerAddress;
}

vmime::shared_ptr<vmime::net::timeoutHandler> SmtpSocket::getTimeoutHandler()
{
    return m_timeoutHandler;
}

void SmtpSocket::setTracer(vmime::shared_ptr<vmime::net::tracer> tracer)
{
    m_tracer = std::move(tracer);
}

vmime::shared_ptr<vmime::net::tracer> SmtpSocket::getTracer()
{
    return m_tracer;
}
