/*
 * Runs SmtpSession against a local SMTP server and compares two things: the SmtpResult handed to
 * the completion, and what the server wrote down about the message. Most tests take the same path:
 * accountFor() points an account at a fresh SmtpTestServer, send() or checkAccount() starts one
 * operation and blocks until its completion has filled an Outcome, then server.messages() shows
 * what arrived. The fixture makes the test CA the trusted one for as long as a test runs. Tests
 * that reuse one session also check that it still works after a refusal, a lost connection or a
 * cancel.
 */
#include "SmtpTestServer.h"
#include "WaitFor.h"

#include "mail/MessageBuilder.h"
#include "mail/SmtpSession.h"

#include <QFile>
#include <QJsonArray>
#include <QMutex>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using vendaro::test::waitFor;

namespace {

// Needs a server that is already running, because port() is 0 until then. The host is given by
// name since the session checks it against the certificate. Timeouts keep the defaults of
// SmtpAccount unless a test sets them.
SmtpAccount accountFor(const SmtpTestServer &server)
{
    SmtpAccount account;
    account.hostname = QStringLiteral("localhost");
    account.port = server.port();
    account.username = server.options().user;
    account.password = server.options().password;
    return account;
}

// Waits for one completion of a session operation.
struct Outcome
{
    // Empty until the completion has run, which tells "no answer yet" from any real result,
    // failures included.
    std::optional<SmtpResult> result;
    // The callback keeps a pointer to this object, so the Outcome must stay where it is and live
    // until the completion has run or can no longer come.
    SmtpSession::Completion completion()
    {
        return [this](const SmtpResult &r) { result = r; };
    }
    // False means that the wait ran out with result still empty. Tests that read result directly
    // therefore assert this first.
    bool arrived() { return waitFor([this]() { return result.has_value(); }); }
};

// Uses a session of its own for a single login check. If no completion comes, the expectation
// fails and a Cancelled result with the text "none" is returned, so the caller compares a real
// value and does not read an empty optional.
SmtpResult checkAccount(const SmtpAccount &account)
{
    SmtpSession session(account);
    QObject receiver;
    Outcome outcome;
    session.checkAccount(&receiver, outcome.completion());
    EXPECT_TRUE(outcome.arrived());
    return outcome.result.value_or(SmtpResult::failure(SmtpResult::Kind::Cancelled, QStringLiteral("none")));
}

// Envelope recipients in the order in which the server recorded them. A message without the list
// gives an empty one.
QStringList rcptOf(const QJsonObject &message)
{
    QStringList out;
    for (const QJsonValue &value : message.value(QStringLiteral("rcpt_tos")).toArray())
        out << value.toString();
    return out;
}

// Builds and sends one message and blocks until the session reports. The session belongs to the
// caller, so several calls in a row show how it behaves after an earlier outcome. The checks are
// EXPECT and not ASSERT because a fatal assertion can only stand in a function that returns void.
SmtpResult send(SmtpSession &session, const MailMessage &message)
{
    const BuiltMessage built = MessageBuilder::build(message);
    EXPECT_TRUE(built.ok()) << built.error.toStdString();
    QObject receiver;
    Outcome outcome;
    session.sendMessage(built, &receiver, outcome.completion());
    EXPECT_TRUE(outcome.arrived());
    return outcome.result.value_or(SmtpResult::failure(SmtpResult::Kind::Cancelled, QStringLiteral("none")));
}

// Smallest useful message: one recipient without a display name, plain ASCII text and no
// attachment. Tests change only the part they are about.
MailMessage messageTo(const QString &to)
{
    MailMessage message;
    message.from = {QStringLiteral("Sender"), QStringLiteral("sender@example.org")};
    message.to = {{QString(), to}};
    message.subject = QStringLiteral("Subject");
    message.body = QStringLiteral("Body text");
    return message;
}

class SmtpSessionTest : public ::testing::Test
{
protected:
    // As a member it is in place before the test body starts and goes only after the body's
    // locals, so each session made there lives entirely under the test CA.
    SmtpTestServer::TrustTestCa trust;
};

} // namespace

TEST_F(SmtpSessionTest, SentMessageArrivesWithEncodedHeadersHiddenBccAndTheAttachmentUnchanged)
{
    SmtpTestServer server;
    ASSERT_TRUE(server.isRunning());

    QTemporaryDir folder;
    QByteArray content;
    // 40 rounds of 256 values make 10240 bytes with every byte value in them, among them NUL, CR
    // and LF. A text conversion or a changed line ending on the way would show in the comparison
    // at the end.
    for (int round = 0; round < 40; ++round) {
        for (int byte = 0; byte < 256; ++byte)
            content.append(char(byte));
    }
    const QString path = folder.filePath(QStringLiteral("copy.bin"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    // Closing writes out what is still buffered; the builder gets only the path and has to find
    // the whole content there.
    file.close();

    MailMessage message;
    message.from = {QStringLiteral("Jürgen Größe"), QStringLiteral("sender@example.org")};
    message.to = {{QStringLiteral("Zoë Ünal"), QStringLiteral("to@example.org")}};
    message.cc = {{QString(), QStringLiteral("cc@example.org")}};
    message.bcc = {{QString(), QStringLiteral("hidden@example.org")}};
    message.subject = QStringLiteral("Grüße – Einladung 日本");
    message.body = QStringLiteral("<p>Hallo <b>Welt</b> äöü</p>");
    message.bodyIsHtml = true;
    // The name differs from copy.bin on disk, so the check of the received name shows that the
    // given one is used and not the one from the path.
    message.attachments = {{path, QStringLiteral("Prüfbericht März.bin")}};

    SmtpSession session(accountFor(server));
    const SmtpResult result = send(session, message);
    ASSERT_TRUE(result.ok()) << result.errorText.toStdString();

    const QList<QJsonObject> received = server.messages();
    ASSERT_EQ(received.size(), 1);
    const QJsonObject &mail = received.first();
    EXPECT_EQ(mail.value("mail_from").toString(), QStringLiteral("sender@example.org"));
    QStringList recipients;
    for (const QJsonValue &value : mail.value("rcpt_tos").toArray())
        recipients.append(value.toString());
    // Only the set of recipients matters here, so both sides are compared in sorted order.
    recipients.sort();
    EXPECT_EQ(recipients, QStringList({QStringLiteral("cc@example.org"), QStringLiteral("hidden@example.org"),
                                       QStringLiteral("to@example.org")}));
    EXPECT_FALSE(mail.value("has_bcc").toBool());
    // The hidden recipient has to be in the envelope, as checked above, but nowhere in the message
    // itself, where the other recipients could read it. The data field holds the raw message in
    // base64, so this search covers headers and body alike.
    EXPECT_FALSE(QByteArray::fromBase64(mail.value("data").toString().toLatin1()).contains("hidden@example.org"));

    const QString rawHeaders = mail.value("raw_headers").toString();
    // "=?" opens an encoded word of RFC 2047. The raw headers show that the subject travelled
    // encoded, and the decoded field below shows that nothing was lost.
    EXPECT_TRUE(rawHeaders.contains(QStringLiteral("Subject: =?"))) << rawHeaders.toStdString();
    EXPECT_EQ(mail.value("subject").toString(), message.subject);
    EXPECT_TRUE(mail.value("from").toString().contains(QStringLiteral("Jürgen Größe")));
    EXPECT_TRUE(mail.value("to").toString().contains(QStringLiteral("Zoë Ünal")));
    EXPECT_TRUE(mail.value("html").toString().contains(QStringLiteral("Hallo <b>Welt</b> äöü")));

    const QJsonArray attachments = mail.value("attachments").toArray();
    ASSERT_EQ(attachments.size(), 1);
    const QJsonObject attachment = attachments.first().toObject();
    EXPECT_EQ(attachment.value("filename").toString(), QStringLiteral("Prüfbericht März.bin"));
    const QByteArray raw = QByteArray::fromBase64(mail.value("data").toString().toLatin1());
    // "filename*=" is the RFC 2231 form of the parameter, which carries a character set and so can
    // hold the umlauts of the name.
    EXPECT_TRUE(raw.contains("filename*=")) << raw.left(3000).toStdString();
    EXPECT_EQ(QByteArray::fromBase64(attachment.value("data").toString().toLatin1()), content);
}

TEST_F(SmtpSessionTest, UntrustedOrWrongHostCertificatesAreRefused)
{
    // Both certificates must end in the same kind of failure, although one fails for its issuer
    // and the other for its host name.
    for (const char *certificate : {"selfsigned.pem", "otherhost.pem"}) {
        SmtpTestServer::Options options;
        options.certificate = QString::fromLatin1(certificate);
        SmtpTestServer server(options);
        ASSERT_TRUE(server.isRunning());
        const SmtpResult result = checkAccount(accountFor(server));
        EXPECT_EQ(result.kind, SmtpResult::Kind::Certificate) << certificate << ": " << result.errorText.toStdString();
    }
    // The same server with its proper certificate is accepted.
    SmtpTestServer server;
    // Without this counterpart a session that refused every certificate would pass the loop above.
    EXPECT_TRUE(checkAccount(accountFor(server)).ok());
}

TEST_F(SmtpSessionTest, WrongPasswordFailsWithTheServersTextWithoutWaitingForATimeout)
{
    SmtpTestServer server;
    SmtpAccount account = accountFor(server);
    account.password = QStringLiteral("wrong");
    // Longer than the test's wait: a session that waited for a timeout
    // instead of taking the server's answer would not report in time.
    account.timeoutMilliseconds = 120000;
    const SmtpResult result = checkAccount(account);
    EXPECT_EQ(result.kind, SmtpResult::Kind::Login);
    // 535 is the SMTP reply code for rejected credentials, so finding it shows that the server's
    // own answer reached the error text.
    EXPECT_TRUE(result.errorText.contains(QStringLiteral("535"))) << result.errorText.toStdString();
}

TEST_F(SmtpSessionTest, APortWithoutTlsIsNamedAsSuchAndGetsNothing)
{
    for (const char *mode : {"plain", "starttls"}) {
        SmtpTestServer::Options options;
        options.mode = QString::fromLatin1(mode);
        SmtpTestServer server(options);
        ASSERT_TRUE(server.isRunning()) << mode;
        SmtpAccount account = accountFor(server);
        // Again longer than the test's wait, so the result has to come from what the server sends
        // and not from a timeout.
        account.timeoutMilliseconds = 120000;
        const SmtpResult checked = checkAccount(account);
        EXPECT_EQ(checked.kind, SmtpResult::Kind::Connection) << mode;
        EXPECT_TRUE(checked.errorText.contains(QStringLiteral("did not start TLS on this port")))
            << mode << ": " << checked.errorText.toStdString();
        // 465 is the usual port for TLS from the first byte, and the message has to point the user
        // to it.
        EXPECT_TRUE(checked.errorText.contains(QStringLiteral("465"))) << checked.errorText.toStdString();
        SmtpSession session(account);
        EXPECT_EQ(send(session, messageTo(QStringLiteral("a@example.org"))).kind, SmtpResult::Kind::Connection);
        // Covers the login check and the attempt to send: neither may leave a message on a
        // connection without TLS.
        EXPECT_TRUE(server.messages().isEmpty()) << mode;
    }
}

TEST_F(SmtpSessionTest, ARefusedRecipientIsReportedAndTheOthersGetTheMessage)
{
    SmtpTestServer::Options options;
    // One temporary refusal (4xx) and one permanent (5xx). Of the recipients a, busy, c and gone,
    // the second and the fourth are refused, so the result lists busy and then gone, while a and c
    // get the message.
    options.refusedRecipients = {QStringLiteral("busy@example.org=450 4.2.1 Mailbox busy, try later"),
                                 QStringLiteral("gone@example.org=550 5.1.1 No such user")};
    SmtpTestServer server(options);
    SmtpSession session(accountFor(server));
    MailMessage message = messageTo(QStringLiteral("a@example.org"));
    message.cc = {{QString(), QStringLiteral("busy@example.org")}, {QString(), QStringLiteral("c@example.org")}};
    message.bcc = {{QString(), QStringLiteral("gone@example.org")}};
    const SmtpResult result = send(session, message);
    ASSERT_TRUE(result.ok()) << result.errorText.toStdString();
    ASSERT_EQ(result.refusedRecipients.size(), 2);
    EXPECT_EQ(result.refusedRecipients.at(0).address, QStringLiteral("busy@example.org"));
    EXPECT_EQ(result.refusedRecipients.at(0).replyCode, 450);
    // SMTP replies from 400 to 499 mean that a later attempt may succeed; 450 is one of them.
    EXPECT_TRUE(result.refusedRecipients.at(0).isTemporary());
    EXPECT_TRUE(result.refusedRecipients.at(0).text.contains(QStringLiteral("Mailbox busy")));
    EXPECT_EQ(result.refusedRecipients.at(1).replyCode, 550);
    EXPECT_TRUE(result.reply.startsWith(QStringLiteral("250"))) << result.reply.toStdString();
    ASSERT_EQ(server.messages().size(), 1);
    // Compared unsorted, so this also fixes the order of the envelope: To before Cc.
    EXPECT_EQ(rcptOf(server.messages().first()),
              QStringList({QStringLiteral("a@example.org"), QStringLiteral("c@example.org")}));

    // Nobody taken: nothing is sent, and the session goes on.
    const SmtpResult none = send(session, messageTo(QStringLiteral("gone@example.org")));
    EXPECT_EQ(none.kind, SmtpResult::Kind::Recipients) << none.errorText.toStdString();
    ASSERT_EQ(none.refusedRecipients.size(), 1);
    EXPECT_TRUE(send(session, messageTo(QStringLiteral("b@example.org"))).ok());
    // The two are the first message and the one to b; the attempt without a single accepted
    // recipient leaves no record.
    EXPECT_EQ(server.messages().size(), 2);
}

TEST_F(SmtpSessionTest, ASlowAnswerToTheMessageIsWaitedForAndCancelEndsTheWaitAtOnce)
{
    SmtpTestServer::Options options;
    // The server counts messages across connections, so each entry belongs to one step below:
    // message 1 waits 5 s within a limit of 20 s, message 2 waits 5 s against a limit of 2 s, and
    // message 3 would take 10 minutes and is cancelled. Message 4 has no entry and is answered at
    // once.
    options.slowReplies = {QStringLiteral("1:5000"), QStringLiteral("2:5000"), QStringLiteral("3:600000")};
    SmtpTestServer server(options);
    SmtpAccount account = accountFor(server);
    // Every other reply comes at once; only the end of a message may take
    // its time (scaled down from 5 and 10 minutes).
    account.timeoutMilliseconds = 2000;
    // The 5 s delay lies between the two limits. The first send succeeds only if the session
    // applies this longer one to the reply after the message data; with the general 2 s it would
    // time out.
    account.dataTimeoutMilliseconds = 20000;
    {
        SmtpSession session(account);
        const SmtpResult slow = send(session, messageTo(QStringLiteral("a@example.org")));
        EXPECT_TRUE(slow.ok()) << slow.errorText.toStdString();
    }
    {
        SmtpAccount impatient = account;
        // The same delay of 5 s now exceeds the limit, so the session has to give up before the
        // reply comes.
        impatient.dataTimeoutMilliseconds = 2000;
        SmtpSession session(impatient);
        const SmtpResult late = send(session, messageTo(QStringLiteral("b@example.org")));
        EXPECT_EQ(late.kind, SmtpResult::Kind::Timeout) << late.errorText.toStdString();
    }

    SmtpSession session(account);
    QMutex mutex;
    bool dataSent = false;
    // The lock allows the session to log from another thread while the test reads the flag. 354 is
    // the server's go-ahead for the message data; once seen, the flag stays set.
    session.setLogger([&](const QString &line) {
        QMutexLocker lock(&mutex);
        dataSent = dataSent || line.startsWith(QStringLiteral("354"));
    });
    const BuiltMessage built = MessageBuilder::build(messageTo(QStringLiteral("c@example.org")));
    QObject receiver;
    Outcome outcome;
    // Called directly and not through send(), which would block until the completion and leave no
    // moment to cancel.
    session.sendMessage(built, &receiver, outcome.completion());
    ASSERT_TRUE(waitFor([&] {
        QMutexLocker lock(&mutex);
        return dataSent;
    }));
    // Cancelled while the server checks the whole message, not while it
    // still arrives.
    ASSERT_TRUE(waitFor([&] { return server.messagesReceived() == 3; }));
    session.cancelRunning();
    // The server would hold its reply for 10 minutes, so a completion within the test's wait can
    // only come from the cancel.
    ASSERT_TRUE(outcome.arrived());
    EXPECT_EQ(outcome.result->kind, SmtpResult::Kind::Cancelled) << outcome.result->errorText.toStdString();
    // The session serves the next message on a new connection.
    const SmtpResult next = send(session, messageTo(QStringLiteral("d@example.org")));
    EXPECT_TRUE(next.ok()) << next.errorText.toStdString();
}

TEST_F(SmtpSessionTest, AddressesBeyondAsciiTravelWithSmtpUtf8Only)
{
    MailMessage message = messageTo(QStringLiteral("jörg@example.org"));
    message.utf8Addresses = true;
    // Built once and sent to both servers, so the different outcomes come from what the server
    // offers and not from the message.
    const BuiltMessage built = MessageBuilder::build(message);
    ASSERT_TRUE(built.ok()) << built.error.toStdString();
    for (const bool offered : {true, false}) {
        SmtpTestServer::Options options;
        options.smtpUtf8 = offered;
        SmtpTestServer server(options);
        SmtpSession session(accountFor(server));
        // Empty means not known yet: the session learns of the extension only by talking to a
        // server. After the login check it holds a definite yes or no.
        EXPECT_FALSE(session.offersSmtpUtf8().has_value());
        QObject receiver;
        Outcome checked;
        session.checkAccount(&receiver, checked.completion());
        ASSERT_TRUE(checked.arrived());
        EXPECT_EQ(session.offersSmtpUtf8(), std::optional<bool>(offered));
        Outcome sent;
        session.sendMessage(built, &receiver, sent.completion());
        ASSERT_TRUE(sent.arrived());
        if (offered) {
            EXPECT_TRUE(sent.result->ok()) << sent.result->errorText.toStdString();
            ASSERT_EQ(server.messages().size(), 1);
            EXPECT_EQ(rcptOf(server.messages().first()), QStringList({QStringLiteral("jörg@example.org")}));
            EXPECT_TRUE(server.messages().first().value("to").toString().contains(QStringLiteral("jörg@example.org")));
        } else {
            // The kind is Message and not Refused, and the text names the missing extension. The
            // server has recorded nothing, so the message was not sent in an altered form either.
            EXPECT_EQ(sent.result->kind, SmtpResult::Kind::Message);
            EXPECT_TRUE(sent.result->errorText.contains(QStringLiteral("SMTPUTF8")));
            EXPECT_TRUE(server.messages().isEmpty());
        }
    }
}

TEST_F(SmtpSessionTest, SilentServerTimesOut)
{
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    QList<QTcpSocket *> held;
    // Takes each connection and never writes to it, so the client's TLS handshake stays
    // unanswered. The sockets are children of the server object and are deleted with it.
    QObject::connect(&silent, &QTcpServer::newConnection, [&]() { held.append(silent.nextPendingConnection()); });
    SmtpAccount account;
    // The listener is bound to the IPv4 loopback address only, while the name localhost may
    // resolve to ::1 first.
    account.hostname = QStringLiteral("127.0.0.1");
    account.port = silent.serverPort();
    account.username = QStringLiteral("user");
    account.password = QStringLiteral("pass");
    account.timeoutMilliseconds = 800;
    account.dataTimeoutMilliseconds = 800;
    const SmtpResult result = checkAccount(account);
    EXPECT_EQ(result.kind, SmtpResult::Kind::Timeout) << result.errorText.toStdString();
}

TEST_F(SmtpSessionTest, RefusalsAndADroppedConnectionReportTheFailedMessageOnly)
{
    struct Case
    {
        SmtpTestServer::Options options;
        SmtpResult::Kind kind;
        int replyCode;
    };
    SmtpTestServer::Options refused;
    // In all three cases a is message 1, b is message 2 and c is message 3, so the fault meets
    // only the middle one.
    refused.failures = {QStringLiteral("2:550 5.7.1 Rejected by policy")};
    SmtpTestServer::Options deferred;
    deferred.failures = {QStringLiteral("2:451 4.3.0 Try again later")};
    SmtpTestServer::Options dropped;
    dropped.dropAt = 2;
    // A dropped connection brings no reply, hence reply code 0, which also skips the search for
    // the code in the error text.
    const QList<Case> cases = {{refused, SmtpResult::Kind::Refused, 550},
                               {deferred, SmtpResult::Kind::Refused, 451},
                               {dropped, SmtpResult::Kind::Connection, 0}};
    for (const Case &c : cases) {
        SmtpTestServer server(c.options);
        SmtpSession session(accountFor(server));
        EXPECT_TRUE(send(session, messageTo(QStringLiteral("a@example.org"))).ok());
        const SmtpResult second = send(session, messageTo(QStringLiteral("b@example.org")));
        EXPECT_EQ(second.kind, c.kind) << second.errorText.toStdString();
        EXPECT_EQ(second.replyCode, c.replyCode) << second.errorText.toStdString();
        if (c.replyCode) {
            EXPECT_TRUE(second.errorText.contains(QString::number(c.replyCode))) << second.errorText.toStdString();
        }
        // The session recovers for the next message.
        EXPECT_TRUE(send(session, messageTo(QStringLiteral("c@example.org"))).ok());
        // Messages 1 and 3 remain; the failed second one leaves a gap in the numbers that
        // messages() has to step over.
        EXPECT_EQ(server.messages().size(), 2);
    }
}

TEST_F(SmtpSessionTest, LogKeepsNoPasswordLoginExchangeOrMessageBody)
{
    SmtpTestServer server;
    // Declared before the session, the mutex and the list outlive it, so a line logged while the
    // session shuts down still finds them.
    QMutex mutex;
    QStringList lines;
    SmtpSession session(accountFor(server));
    session.setLogger([&](const QString &line) {
        QMutexLocker lock(&mutex);
        lines.append(line);
    });
    MailMessage message = messageTo(QStringLiteral("to@example.org"));
    message.body = QStringLiteral("Confidential body line");
    ASSERT_TRUE(send(session, message).ok());

    QMutexLocker lock(&mutex);
    const QString log = lines.join(QLatin1Char('\n'));
    // Shows that the log does record the dialogue. An empty log would pass all the checks that
    // follow.
    EXPECT_TRUE(log.contains(QStringLiteral("RCPT TO"))) << log.toStdString();
    const QString password = server.options().password;
    // AUTH PLAIN sends NUL, user, NUL, password as one base64 text. That text does not contain the
    // base64 of the password alone, which is how AUTH LOGIN sends it, so both forms are searched
    // for.
    const QByteArray plainAuth = QByteArray('\0' + server.options().user.toUtf8() + '\0' + password.toUtf8()).toBase64();
    for (const QString &secret : {password, QString::fromLatin1(plainAuth), QString::fromLatin1(password.toUtf8().toBase64()),
                                  QStringLiteral("Confidential body line")})
        EXPECT_FALSE(log.contains(secret)) << secret.toStdString() << " in\n" << log.toStdString();
    for (const QString &line : lines)
        EXPECT_FALSE(line.startsWith(QStringLiteral("AUTH"), Qt::CaseInsensitive)) << line.toStdString();
}

TEST_F(SmtpSessionTest, CompletionsNeverReachAReceiverThatIsGone)
{
    SmtpTestServer server;
    SmtpSession session(accountFor(server));
    bool called = false;
    auto *receiver = new QObject;
    session.checkAccount(receiver, [&](const SmtpResult &) { called = true; });
    // Deleted right after the request, before the test has waited for anything, so the session has
    // to cope with a receiver that vanishes while its check is queued or running.
    delete receiver;
    // A later operation on the same session completes after the first one.
    Outcome later;
    QObject alive;
    session.checkAccount(&alive, later.completion());
    ASSERT_TRUE(later.arrived());
    EXPECT_FALSE(called);

    // A session closed with work queued drops it without waiting.
    auto closing = std::make_unique<SmtpSession>(accountFor(server));
    bool dropped = false;
    // This receiver stays alive, so here it is the end of the session that has to stop the
    // completion.
    closing->checkAccount(&alive, [&](const SmtpResult &) { dropped = true; });
    closing.reset();
    Outcome marker;
    // A full login on the other session gives a stray completion time to reach the test before the
    // flag is read.
    session.checkAccount(&alive, marker.completion());
    ASSERT_TRUE(marker.arrived());
    EXPECT_FALSE(dropped);
}
