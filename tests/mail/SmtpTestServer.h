#pragma once

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// The test SMTP server (smtp_test_server.py, aiosmtpd) in a process of its
// own: implicit TLS with a certificate of the test CA, one login, SMTPUTF8
// offered, and the faults of Options. Received messages come back as what the server decoded of them.
class SmtpTestServer
{
public:
    struct Options
    {
        // Certificate fixture below tests/mail/fixtures.
        QString certificate = QStringLiteral("localhost.pem");
        QString user = QStringLiteral("sender@example.org");
        QString password = QStringLiteral("s3cret pass");
        // "n:reply" items: message n is answered with the reply.
        QStringList failures;
        // Message n drops the connection (0: none).
        int dropAt = 0;
        // "address=reply" items: RCPT TO of the address gets the reply.
        QStringList refusedRecipients;
        // "n:milliseconds" items: the reply to message n comes that late.
        QStringList slowReplies;
        bool smtpUtf8 = true;
        // "implicit" (TLS from the first byte), "plain" or "starttls"
        // (plain SMTP on the port, with or without STARTTLS offered).
        QString mode = QStringLiteral("implicit");
    };

    SmtpTestServer();
    explicit SmtpTestServer(const Options &options);
    ~SmtpTestServer();

    bool isRunning() const { return m_port > 0; }
    int port() const { return m_port; }
    const Options &options() const { return m_options; }

    // Messages accepted so far, in arrival order.
    QList<QJsonObject> messages() const;
    // Messages whose data arrived whole, answered yet or not.
    int messagesReceived() const;

    // What Python's mail library makes of message bytes: the fields of a
    // received message without the envelope.
    static QJsonObject decoded(const QByteArray &message);

    // The CA file that tests name in SSL_CERT_FILE.
    static QString caFile();
    // Points SSL_CERT_FILE at the test CA for the life of the object and
    // clears SSL_CERT_DIR.
    class TrustTestCa
    {
    public:
        TrustTestCa();
        ~TrustTestCa();

    private:
        QByteArray m_file;
        QByteArray m_dir;
    };

private:
    Options m_options;
    QTemporaryDir m_folder;
    std::unique_ptr<QProcess> m_process;
    int m_port = 0;
};
