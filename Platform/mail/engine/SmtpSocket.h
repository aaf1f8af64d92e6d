#pragma once

#include <vmime/net/socket.hpp>
#include <vmime/net/timeoutHandler.hpp>
#include <vmime/net/tracer.hpp>

#include <atomic>
#include <memory>

// The TCP connection under a session's TLS, in place of the mail library's
// own. It exists so that a server closing the connection is noticed: after
// the server's TLS goodbye the library only sees "no data yet" and would
// wait out the whole timeout before it reports anything; this socket lets
// the timeout handler look at the connection and report the close at once.
// It also notices a server that answers in plain text on a TLS port.
class SmtpSocket : public vmime::net::socket, public std::enable_shared_from_this<SmtpSocket>
{
public:
    explicit SmtpSocket(vmime::shared_ptr<vmime::net::timeoutHandler> timeoutHandler);
    ~SmtpSocket() override;

    // Sockets for a session; each tells its timeout handler (when it is a
    // SmtpTimeoutHandler) which connection to watch.
    static vmime::shared_ptr<vmime::net::socketFactory> factory();

    // True once the server has closed its side; never consumes data.
    bool peerHasClosed() const;

    void connect(const vmime::string &address, const vmime::port_t port) override;
    void disconnect() override;
    bool isConnected() const override;
    bool waitForRead(const int msecs) override;
    bool waitForWrite(const int msecs) override;
    void receive(vmime::string &buffer) override;
    size_t receiveRaw(vmime::byte_t *buffer, const size_t count) override;
    void send(const vmime::string &buffer) override;
    void send(const char *str) override;
    void sendRaw(const vmime::byte_t *buffer, const size_t count) override;
    size_t sendRawNonBlocking(const vmime::byte_t *buffer, const size_t count) override;
    size_t getBlockSize() const override;
    unsigned int getStatus() const override;
    const vmime::string getPeerName() const override;
    const vmime::string getPeerAddress() const override;
    vmime::shared_ptr<vmime::net::timeoutHandler> getTimeoutHandler() override;
    void setTracer(vmime::shared_ptr<vmime::net::tracer> tracer) override;
    vmime::shared_ptr<vmime::net::tracer> getTracer() override;

private:
    bool waitFor(short events, int msecs) const;
    void checkTimeout();
    void noteFirstBytes(const vmime::byte_t *buffer, size_t count);

    vmime::shared_ptr<vmime::net::timeoutHandler> m_timeoutHandler;
    vmime::shared_ptr<vmime::net::tracer> m_tracer;
    std::atomic<int> m_descriptor{-1};
    unsigned int m_status = 0;
    bool m_receivedAny = false;
    vmime::string m_peerName;
    vmime::string m_peerAddress;
};
