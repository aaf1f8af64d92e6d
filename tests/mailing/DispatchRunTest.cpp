/*
 * Tests that run whole mailings through DispatchRun, once against a local SMTP test server and
 * once against a stub script that stands in for the desktop's mail program. A test fills a
 * DispatchRun::Setup, changes what it needs, starts the run and waits until it has ended. It then
 * compares three views of the same run: what the server or the stub received, the counters and
 * status text of the run, and the log file. The log grows at the top, so the first line is the
 * newest entry. One log serves all runs of a test, so later checks have to reckon with what
 * earlier runs wrote.
 */
#include "SmtpTestServer.h"
#include "WaitFor.h"

#include "core/Translations.h"
#include "mail/MailProgram.h"
#include "mail/SmtpSession.h"
#include "mailing/DispatchRun.h"
#include "mailing/SendLog.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using vendaro::test::waitFor;

namespace {

QStringList addresses(const char *prefix, int count)
{
    QStringList out;
    for (int i = 1; i <= count; ++i)
        out << QStringLiteral("%1%2@example.org").arg(QLatin1String(prefix)).arg(i, 2, 10, QLatin1Char('0'));
    return out;
}

// Every byte value four times over, 1024 bytes in all. Zero bytes, line ends and values above 127
// are included, so an attachment that is not encoded and decoded exactly will differ.
QByteArray allBytes()
{
    QByteArray bytes;
    for (int round = 0; round < 4; ++round) {
        for (int b = 0; b < 256; ++b)
            bytes.append(char(b));
    }
    return bytes;
}

// Google Test builds a new fixture object for each test, so folder and log start empty every time.
// The log is declared after the folder and is therefore released before the folder is removed.
class DispatchRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The tests compare status and log texts word for word in English, so the language is
        // fixed before any run starts.
        Translations::install(QStringLiteral("en"));
        ASSERT_TRUE(folder.isValid());
        log = std::make_shared<SendLog>(folder.filePath(QStringLiteral("log_mail.txt")));
    }

    // Uses EXPECT because ASSERT needs a function that returns void. The QFile closes at the end
    // of the function, so the bytes are written out before a run reads the path. A second call
    // with the same name replaces the content.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // 20 To, 3 Cc, 2 Bcc: 25 recipients, 10 per e-mail.
    DispatchRun::Setup smtpSetup()
    {
        DispatchRun::Setup setup;
        setup.path = DispatchRun::Path::Smtp;
        setup.mailingName = QStringLiteral("Club news");
        setup.subject = QStringLiteral("Grüße from the club");
        setup.message = QStringLiteral("<p>Dear members, <b>welcome</b></p>");
        setup.isHtml = true;
        setup.lists.to = addresses("to", 20);
        setup.lists.cc = addresses("cc", 3);
        setup.lists.bcc = addresses("bcc", 2);
        // The list of everyone is kept beside the three others and is not derived from them. A
        // test that changes to, cc or bcc has to build it again, since some checks and the
        // all-as-Bcc split rely on it.
        setup.lists.all = setup.lists.to + setup.lists.cc + setup.lists.bcc;
        setup.split.splitOn = true;
        // With 25 recipients this gives three e-mails: to01 to to10, to11 to to20, and a last one
        // with the 3 Cc and 2 Bcc addresses.
        setup.split.maxNumber = 10;
        setup.sender = MailAddress{QStringLiteral("Club Sender"), QStringLiteral("sender@example.org")};
        setup.accountDescription = QStringLiteral("sender@example.org (localhost)");
        // Each file has a path on disk and a separate name for the recipient. The two differ here,
        // so a test can tell which one ends up in the message; the second name also has a space
        // and an umlaut.
        setup.files = {{writeFile(QStringLiteral("file1.png"), allBytes()), QStringLiteral("photo.png")},
                       {writeFile(QStringLiteral("file2.pdf"), allBytes().repeated(3)), QStringLiteral("Programm ä.pdf")}};
        setup.photoCount = 1;
        setup.attachmentCount = 1;
        return setup;
    }

    // Port, user and password are read from the running server, so the server has to be started
    // first and the login matches whatever options it was given.
    std::shared_ptr<SmtpSession> sessionFor(const SmtpTestServer &server)
    {
        SmtpAccount account;
        account.hostname = QStringLiteral("localhost");
        account.port = server.port();
        account.username = server.options().user;
        account.password = server.options().password;
        return std::make_shared<SmtpSession>(account);
    }

    // Returns the result of the wait, so callers assert it before they look at counters, log or
    // server. Reading those earlier would see a run that is still going.
    static bool ended(DispatchRun &run) { return waitFor([&] { return !run.isRunning(); }); }

    QString logText() const { return SendLog::readAll(log->filePath()); }

    QTemporaryDir folder;
    std::shared_ptr<SendLog> log;
};

// Takes the list by value and sorts the copy. Duplicates stay in, so comparing two sorted lists
// also finds an address that was served twice, which comparing sets would not.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// Reads the envelope recipients, not the headers. Bcc addresses can be found only here, because
// the message itself must not name them.
QStringList rcptOf(const QJsonObject &message)
{
    QStringList out;
    for (const QJsonValue &value : message.value(QStringLiteral("rcpt_tos")).toArray())
        out << value.toString();
    return out;
}

} // namespace

TEST_F(DispatchRunTest, SmtpRunSendsEachEmailOfTheSplitWithBodyAndFiles)
{
    // A named variable, so it lives until the end of the test and is destroyed after the server
    // and the runs declared below it.
    SmtpTestServer::TrustTestCa trust;
    SmtpTestServer server;
    ASSERT_TRUE(server.isRunning());
    DispatchRun::Setup setup = smtpSetup();
    DispatchRun run(setup, log);
    run.setSession(sessionFor(server));
    run.start();
    ASSERT_TRUE(ended(run));

    const QList<QJsonObject> messages = server.messages();
    ASSERT_EQ(messages.size(), 3);
    QSet<QString> everyone;
    for (int k = 1; k <= 3; ++k) {
        const QJsonObject &message = messages.at(k - 1);
        // The expected recipients come from the same split function, asked with the same lists and
        // settings. E-mails are counted from 1, the server's list from 0, hence k - 1 above.
        const MailingSplit::Email email = MailingSplit::email(setup.lists, setup.split, k);
        EXPECT_EQ(sorted(rcptOf(message)), sorted(email.to + email.cc + email.bcc)) << k;
        EXPECT_LE(rcptOf(message).size(), 10);
        for (const QString &address : rcptOf(message))
            everyone.insert(address);
        EXPECT_FALSE(message.value(QStringLiteral("has_bcc")).toBool());
        EXPECT_EQ(message.value(QStringLiteral("subject")).toString(), setup.subject);
        EXPECT_TRUE(message.value(QStringLiteral("html")).toString().contains(QStringLiteral("<b>welcome</b>")));
        const QJsonArray files = message.value(QStringLiteral("attachments")).toArray();
        ASSERT_EQ(files.size(), 2);
        EXPECT_EQ(files.at(0)[QStringLiteral("filename")].toString(), QStringLiteral("photo.png"));
        EXPECT_EQ(QByteArray::fromBase64(files.at(0)[QStringLiteral("data")].toString().toLatin1()), allBytes());
        EXPECT_EQ(files.at(1)[QStringLiteral("filename")].toString(), QStringLiteral("Programm ä.pdf"));
        EXPECT_EQ(QByteArray::fromBase64(files.at(1)[QStringLiteral("data")].toString().toLatin1()),
                  allBytes().repeated(3));
    }
    // Nobody left out, nobody twice.
    EXPECT_EQ(everyone.size(), 25);
    // The last e-mail carries only the rest of the Cc and Bcc lists, which
    // appear in no header but the Cc one.
    EXPECT_TRUE(messages.at(2).value(QStringLiteral("to")).toString().isEmpty());

    EXPECT_EQ(run.numberOfSent(), 3);
    EXPECT_FALSE(run.hasError());
    EXPECT_EQ(run.statusText(), QStringLiteral("✔︎ 3/3 e-mails"));

    // Newest first: the block ends (at its bottom) with the separator; each
    // e-mail has its line before it goes and the server's answer after.
    const QStringList lines = logText().split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 8);
    EXPECT_TRUE(lines.first().contains(QStringLiteral("| Email 3: accepted by the server (250 "))) << lines.first().toStdString();
    // The entry made before sending sits below the server's answer because new lines go on top.
    // Cc: 3 fits the split: the third e-mail has no To address left.
    EXPECT_TRUE(lines.at(1).contains(QStringLiteral("| #Email 3# Cc: 3, "))) << lines.at(1).toStdString();
    EXPECT_TRUE(lines.last().endsWith(QStringLiteral("| ") + QString(55, QLatin1Char('*'))));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d \\| ")).match(lines.first()).hasMatch());

    // A second run goes on top of the first.
    setup.rangeActive = true;
    // A range of one e-mail: only the second of the three goes out, with to11 to to20. The status
    // then counts within the range and reads 1/1, not 1/3.
    setup.rangeFrom = 2;
    setup.rangeTo = 2;
    DispatchRun second(setup, log);
    second.setSession(sessionFor(server));
    second.start();
    ASSERT_TRUE(ended(second));
    // The server keeps its messages across runs, so the three from the first run are still there
    // and the new one is at index 3.
    ASSERT_EQ(server.messages().size(), 4);
    const MailingSplit::Email two = MailingSplit::email(setup.lists, setup.split, 2);
    EXPECT_EQ(sorted(rcptOf(server.messages().at(3))), sorted(two.to + two.cc + two.bcc));
    EXPECT_EQ(second.statusText(), QStringLiteral("✔︎ 1/1 e-mail"));
    const QStringList both = logText().split(QLatin1Char('\n'));
    EXPECT_TRUE(both.at(1).contains(QStringLiteral("#Email 2#")));
    // A run with one e-mail adds eight lines: two for the e-mail itself and six around it.
    // Everything from the ninth line on must be the old log, unchanged.
    EXPECT_EQ(both.size(), lines.size() + 8);
    EXPECT_EQ(both.mid(8), lines);
}

// A permanent refusal (550), a temporary one (451) and a lost connection all end the run in the
// same way: the first e-mail counts as sent, the second is the error, and the third is never
// begun.
TEST_F(DispatchRunTest, SmtpFailureOnTheSecondEmailStopsTheRun)
{
    SmtpTestServer::TrustTestCa trust;
    struct Case
    {
        const char *name;
        // Each entry is the number of the message, a colon and the reply the server gives to it,
        // so "2:550 ..." lets the first message through and refuses the second.
        QStringList failures;
        int dropAt;
        const char *inLog;
    };
    const QList<Case> cases = {
        {"refused", {QStringLiteral("2:550 5.7.1 Rejected by policy")}, 0, "550"},
        {"later", {QStringLiteral("2:451 4.3.0 Try again later")}, 0, "451"},
        {"dropped", {}, 2, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SmtpTestServer::Options options;
        options.failures = c.failures;
        options.dropAt = c.dropAt;
        SmtpTestServer server(options);
        ASSERT_TRUE(server.isRunning());
        // The cases share one log file. Removing it makes sure that the first line and the search
        // for #Email 3# concern this case alone.
        QFile::remove(log->filePath());
        DispatchRun run(smtpSetup(), log);
        run.setSession(sessionFor(server));
        run.start();
        ASSERT_TRUE(ended(run));
        EXPECT_EQ(server.messages().size(), 1);
        EXPECT_EQ(run.numberOfSent(), 1);
        EXPECT_TRUE(run.hasError());
        EXPECT_EQ(run.statusText(), QStringLiteral("1/3 e-mails, Error!"));
        const QString first = logText().section(QLatin1Char('\n'), 0, 0);
        EXPECT_TRUE(first.contains(QStringLiteral("| Error Email 2: "))) << first.toStdString();
        EXPECT_TRUE(first.contains(QLatin1String(c.inLog))) << first.toStdString();
        EXPECT_FALSE(logText().contains(QStringLiteral("#Email 3#")));
    }
}

TEST_F(DispatchRunTest, CancelStopsBeforeTheNextEmailAndNoAccountIsAnError)
{
    SmtpTestServer::TrustTestCa trust;
    SmtpTestServer server;
    ASSERT_TRUE(server.isRunning());
    DispatchRun run(smtpSetup(), log);
    run.setSession(sessionFor(server));
    QObject::connect(&run, &DispatchRun::progress, &run, [&run] {
        // Cancels from inside the run's own signal, as soon as the first e-mail is counted. The
        // second must then not be started, so the server ends up with one message. A cancelled run
        // is not a failed one: its status keeps the tick.
        if (run.numberOfSent() == 1)
            run.cancel();
    });
    run.start();
    ASSERT_TRUE(ended(run));
    EXPECT_EQ(server.messages().size(), 1);
    EXPECT_EQ(run.statusText(), QStringLiteral("✔︎ 1/3 e-mails, Cancelled"));
    EXPECT_TRUE(logText().contains(QStringLiteral("| Cancelled !!!")));

    // A mailing without an account sends nothing and says so.
    DispatchRun::Setup setup = smtpSetup();
    setup.sender = MailAddress();
    // No session is set and the sender is empty. The run still has to end by itself, with an
    // error, and the server's count from the first part must stay at 1.
    DispatchRun none(setup, log);
    none.start();
    ASSERT_TRUE(ended(none));
    EXPECT_TRUE(none.hasError());
    EXPECT_EQ(none.statusText(), QStringLiteral("Error!"));
    EXPECT_EQ(server.messages().size(), 1);
}

TEST_F(DispatchRunTest, EveryRecipientGetsTheMailingOnceAlsoInBccOnlyEmails)
{
    SmtpTestServer::TrustTestCa trust;
    for (const bool allAsBcc : {false, true}) {
        SCOPED_TRACE(allAsBcc ? "all as Bcc" : "To, Cc and Bcc");
        SmtpTestServer server;
        ASSERT_TRUE(server.isRunning());
        DispatchRun::Setup setup = smtpSetup();
        setup.files.clear();
        // 63 recipients at 10 each make seven e-mails. Taken in the order To, Cc, Bcc, the first
        // three hold To addresses, the fourth 10 Cc, the fifth 8 Cc and 2 Bcc, and the last two 10
        // and 3 Bcc.
        setup.lists.to = addresses("to", 30);
        setup.lists.cc = addresses("cc", 18);
        setup.lists.bcc = addresses("bcc", 15);
        setup.lists.all = setup.lists.to + setup.lists.cc + setup.lists.bcc;
        setup.split.allAsBcc = allAsBcc;
        DispatchRun run(setup, log);
        run.setSession(sessionFor(server));
        run.start();
        ASSERT_TRUE(ended(run));
        EXPECT_FALSE(run.hasError()) << logText().toStdString();
        EXPECT_EQ(run.statusText(), QStringLiteral("✔︎ 7/7 e-mails"));

        const QList<QJsonObject> messages = server.messages();
        ASSERT_EQ(messages.size(), 7);
        // A list and not a set, so that an address served twice makes the comparison with the full
        // list fail.
        QStringList everyone;
        int bccOnly = 0;
        for (const QJsonObject &message : messages) {
            everyone += rcptOf(message);
            EXPECT_LE(rcptOf(message).size(), 10);
            EXPECT_FALSE(message.value(QStringLiteral("has_bcc")).toBool());
            const QString raw = QString::fromLatin1(QByteArray::fromBase64(message.value("data").toString().toLatin1()));
            EXPECT_FALSE(raw.contains(QStringLiteral("bcc0"))) << "a Bcc address in the message";
            // An e-mail with nobody to show in its headers carries this placeholder as To. That
            // holds for the sixth and seventh e-mail in the normal split, and for all seven when
            // everyone is a Bcc.
            if (message.value(QStringLiteral("to")).toString() == QStringLiteral("undisclosed-recipients:;"))
                ++bccOnly;
        }
        EXPECT_EQ(sorted(everyone), sorted(setup.lists.all));
        EXPECT_EQ(bccOnly, allAsBcc ? 7 : 2);
    }
}

TEST_F(DispatchRunTest, AnUnusableOrRefusedRecipientIsAnErrorOfItsOwnAndTheOthersAreServed)
{
    SmtpTestServer::TrustTestCa trust;
    SmtpTestServer::Options options;
    // The address, an equals sign and the reply the server gives for that recipient. The other
    // recipients of the same e-mail are still accepted.
    options.refusedRecipients = {QStringLiteral("to03@example.org=450 4.2.1 Mailbox busy")};
    options.smtpUtf8 = false;
    SmtpTestServer server(options);
    ASSERT_TRUE(server.isRunning());
    DispatchRun::Setup setup = smtpSetup();
    setup.files.clear();
    // Each entry would turn into further recipients if it were split at the comma or read as a
    // link. They have to be left out whole and not cut into usable parts.
    const QStringList unusable = {QStringLiteral("conrad@example.org,bcc-injected@evil.example"),
                                  QStringLiteral("mailto:x@example.org?bcc=spy@evil.example"),
                                  QStringLiteral("\"evil,x@evil.example\"@example.org")};
    setup.lists.to = addresses("to", 6) + unusable;
    setup.lists.cc = {QStringLiteral("jörg@example.org"), QStringLiteral("cc@example.org")};
    setup.lists.bcc = {};
    setup.lists.all = setup.lists.to + setup.lists.cc;
    // Eleven addresses at six each make two e-mails: to01 to to06 in the first, and the three
    // unusable ones, jörg and cc in the second. That is why the log names Email 2 for the unusable
    // ones and Email 1 for to03.
    setup.split.maxNumber = 6;
    // The run below gets this same session, after its login check. With smtpUtf8 off, the server
    // does not offer what an address like jörg@ needs, and the session has to know that before the
    // run.
    const std::shared_ptr<SmtpSession> session = sessionFor(server);
    // The login check before a run tells what the server takes.
    QObject receiver;
    bool checked = false;
    session->checkAccount(&receiver, [&](const SmtpResult &) { checked = true; });
    ASSERT_TRUE(waitFor([&] { return checked; }));

    DispatchRun run(setup, log);
    run.setSession(session);
    run.start();
    ASSERT_TRUE(ended(run));
    // Both e-mails went out, to everyone who could get them.
    ASSERT_EQ(server.messages().size(), 2);
    EXPECT_EQ(run.numberOfSent(), 2);
    // Three unusable addresses, jörg for want of SMTPUTF8, and to03 refused by the server. They
    // make the run an error, yet both e-mails count as sent and resumeFrom stays 0, because no
    // e-mail is left to send.
    EXPECT_EQ(run.refusedRecipients(), 5);
    EXPECT_TRUE(run.hasError());
    EXPECT_EQ(run.resumeFrom(), 0);
    QStringList received;
    for (const QJsonObject &message : server.messages()) {
        received += rcptOf(message);
        EXPECT_FALSE(message.value(QStringLiteral("to")).toString().contains(QStringLiteral("evil")));
    }
    QStringList expected = addresses("to", 6);
    expected.removeOne(QStringLiteral("to03@example.org"));
    expected << QStringLiteral("cc@example.org");
    EXPECT_EQ(sorted(received), sorted(expected));

    const QString text = logText();
    for (const QString &address : unusable)
        EXPECT_TRUE(text.contains(QStringLiteral("| Error Email 2: \"%1\" is not one e-mail address").arg(address)))
            << address.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Error Email 1: to03@example.org: 450 "))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Mailbox busy"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("jörg@example.org")) && text.contains(QStringLiteral("SMTPUTF8"))) << text.toStdString();
}

TEST_F(DispatchRunTest, AStoppedRunLogsWhatWasAcceptedAndGoesOnFromTheFirstEmailThatWasNot)
{
    SmtpTestServer::TrustTestCa trust;
    SmtpTestServer::Options options;
    options.dropAt = 3;
    SmtpTestServer first(options);
    ASSERT_TRUE(first.isRunning());
    DispatchRun::Setup setup = smtpSetup();
    setup.files.clear();
    setup.lists.to = addresses("to", 30);
    setup.lists.all = setup.lists.to + setup.lists.cc + setup.lists.bcc;
    // 35 recipients at five each make seven e-mails. The connection drops at the third, so to01 to
    // to10 have been served and the rest has to start with to11.
    setup.split.maxNumber = 5;
    DispatchRun run(setup, log);
    run.setSession(sessionFor(first));
    QStringList onDisk;
    QObject::connect(&run, &DispatchRun::progress, &run, [&] {
        // What a crash right now would leave behind.
        if (run.numberOfSent() == 2 && onDisk.isEmpty())
            onDisk = logText().split(QLatin1Char('\n'));
    });
    run.start();
    ASSERT_TRUE(ended(run));
    ASSERT_FALSE(onDisk.isEmpty());
    EXPECT_TRUE(onDisk.first().contains(QStringLiteral("| Email 2: accepted by the server"))) << onDisk.first().toStdString();
    EXPECT_EQ(onDisk.filter(QStringLiteral("accepted by the server")).size(), 2);
    EXPECT_EQ(run.numberOfSent(), 2);
    EXPECT_EQ(run.resumeFrom(), 3);
    EXPECT_EQ(run.lastEmail(), 7);

    // Sending on from there reaches everyone else, nobody twice.
    SmtpTestServer second;
    setup.rangeActive = true;
    // Going on by e-mail number works because lists and split are the same as before, so number 3
    // stands for the same recipients in both runs. Changing either in between would move the
    // borders.
    setup.rangeFrom = run.resumeFrom();
    setup.rangeTo = run.lastEmail();
    DispatchRun rest(setup, log);
    rest.setSession(sessionFor(second));
    rest.start();
    ASSERT_TRUE(ended(rest));
    EXPECT_FALSE(rest.hasError());
    QStringList everyone;
    for (const SmtpTestServer *server : {&first, &second}) {
        for (const QJsonObject &message : server->messages())
            everyone += rcptOf(message);
    }
    EXPECT_EQ(sorted(everyone), sorted(setup.lists.all));
}

TEST_F(DispatchRunTest, ASlowServerCountsAsSentAndCancelEndsTheRunAtOnce)
{
    SmtpTestServer::TrustTestCa trust;
    SmtpTestServer::Options options;
    // Message number and delay in milliseconds. The first answer takes 4 seconds, twice the
    // session's timeout of 2 seconds set below, and the e-mail must still count as sent.
    options.slowReplies = {QStringLiteral("1:4000"), QStringLiteral("2:600000")};
    SmtpTestServer server(options);
    ASSERT_TRUE(server.isRunning());
    SmtpAccount account;
    account.hostname = QStringLiteral("localhost");
    account.port = server.port();
    account.username = server.options().user;
    account.password = server.options().password;
    account.timeoutMilliseconds = 2000;
    auto session = std::make_shared<SmtpSession>(account);
    QMutex mutex;
    int dataSent = 0;
    session->setLogger([&](const QString &line) {
        QMutexLocker lock(&mutex);
        // 354 is the SMTP server's go-ahead for the message text. Two of them mean that the first
        // e-mail is done and the second is being handed over, which is the moment to cancel. The
        // mutex guards the counter, which the wait below reads as well.
        dataSent += line.startsWith(QStringLiteral("354")) ? 1 : 0;
    });
    DispatchRun run(smtpSetup(), log);
    run.setSession(session);
    run.start();
    // The second message is with the server, which takes ten minutes.
    ASSERT_TRUE(waitFor([&] {
        QMutexLocker lock(&mutex);
        return dataSent == 2;
    }));
    EXPECT_TRUE(run.isRunning());
    run.cancel();
    // Checked without waiting: cancel itself has to end the run, although the server's answer is
    // still minutes away. The e-mail under way is not counted, so a later run would resume with
    // number 2.
    EXPECT_FALSE(run.isRunning());
    EXPECT_EQ(run.numberOfSent(), 1);
    EXPECT_EQ(run.resumeFrom(), 2);
    EXPECT_EQ(run.statusText(), QStringLiteral("✔︎ 1/3 e-mails, Cancelled"));
    EXPECT_EQ(server.messages().size(), 1);
    // The outcome of the e-mail under way still reaches the log.
    ASSERT_TRUE(waitFor([&] { return logText().contains(QStringLiteral("Error Email 2: The sending was cancelled.")); }))
        << logText().toStdString();
}

// Puts a script named xdg-email in front of the search path, so that a run starts the script and
// no real compose window opens. The script notes its arguments in a file, and the tests read them
// back.
class MailProgramRunTest : public DispatchRunTest
{
protected:
    void SetUp() override
    {
        DispatchRunTest::SetUp();
        ASSERT_TRUE(bin.isValid());
        calls = bin.filePath(QStringLiteral("calls"));
        const QString stub = bin.filePath(QStringLiteral("xdg-email"));
        QFile script(stub);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // Each call: its arguments, NUL-separated, and a record end.
        script.write("#!/bin/sh\n"
                     "{ printf '%s\\0' \"$@\"; printf '\\n<<end>>\\n'; } >> \"" + calls.toUtf8() + "\"\n"
                     "exit ${STUB_EXIT:-0}\n");
        // Closed before its first use, since the text must be on disk by then and Linux does not
        // execute a file that is still open for writing.
        script.close();
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
        previousPath = qgetenv("PATH");
        qputenv("PATH", bin.path().toUtf8() + ':' + previousPath);
    }
    void TearDown() override
    {
        // The environment belongs to the whole process, so both variables are put back here, even
        // when a test stops early at a failed assertion.
        qputenv("PATH", previousPath);
        qunsetenv("STUB_EXIT");
    }

    // Returns one argument list per call, oldest first, over all runs of the test. Without a file
    // there was no call, and the result is empty. Records are separated by line ends, so this
    // works for arguments that contain none.
    QList<QStringList> recordedCalls() const
    {
        QFile file(calls);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QList<QStringList> out;
        for (const QByteArray &record : file.readAll().split('\n')) {
            if (record.isEmpty() || record == "<<end>>")
                continue;
            QStringList args;
            for (const QByteArray &arg : record.split('\0'))
                args << QString::fromUtf8(arg);
            // The script writes a zero byte after each argument, including the last, so splitting
            // leaves one empty piece at the end.
            args.removeLast();
            out << args;
        }
        return out;
    }

    DispatchRun::Setup programSetup(int emails)
    {
        DispatchRun::Setup setup;
        setup.path = DispatchRun::Path::MailProgram;
        setup.mailingName = QStringLiteral("Club news");
        // Quotes, $(...), backquotes and & all mean something to a shell. The subject has to reach
        // the program as one argument, unchanged, and the touch command in it must not be carried
        // out.
        setup.subject = QStringLiteral("Say \"hi\"; $(touch /tmp/pwned) `id` & more");
        setup.message = QStringLiteral("<p>Fish &amp; chips</p>");
        setup.isHtml = true;
        setup.lists.to = addresses("to", emails);
        setup.lists.all = setup.lists.to;
        setup.split.splitOn = true;
        setup.split.maxNumber = 1;
        setup.mailStep = DispatchRun::mailStepFor(emails);
        setup.files = {{writeFile(QStringLiteral("file3.txt"), "notes"), QStringLiteral("notes.txt")}};
        setup.attachmentCount = 1;
        return setup;
    }

    QTemporaryDir bin;
    QString calls;
    QByteArray previousPath;
};

TEST_F(MailProgramRunTest, TwentyEmailsGoInBatchesOfFiveAndCancelAtAPauseOpensNoMore)
{
    const DispatchRun::Setup setup = programSetup(20);
    ASSERT_EQ(setup.mailStep, 5);
    DispatchRun run(setup, log);
    QList<QPair<qint64, qint64>> pauses;
    QObject::connect(&run, &DispatchRun::pauseRequested, &run, [&](qint64 first, qint64 last) {
        pauses.append({first, last});
        // The first pause comes after 5 windows and the second after 10. The signal names the next
        // batch, not the one just opened: 6 to 10, then 11 to 15.
        EXPECT_EQ(recordedCalls().size(), 5 * pauses.size());
        if (pauses.size() == 1)
            run.goOn(false);
        else
            run.cancel();
    });
    run.start();
    ASSERT_TRUE(ended(run));
    EXPECT_EQ(pauses, (QList<QPair<qint64, qint64>>{{6, 10}, {11, 15}}));
    const QList<QStringList> made = recordedCalls();
    ASSERT_EQ(made.size(), 10);
    // One address per window, in order; the subject one argument as typed;
    // the body the text of the HTML; the attachment by its path.
    const QStringList expected = {QStringLiteral("--utf8"),      QStringLiteral("--subject"), setup.subject,
                                  QStringLiteral("--body"),      QStringLiteral("Fish & chips"),
                                  QStringLiteral("--attach"),    setup.files.first().path,
                                  QStringLiteral("to07@example.org")};
    // Index 6 is the seventh call and therefore to07, as there is one address per window.
    EXPECT_EQ(made.at(6), expected);
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/pwned")));
    EXPECT_EQ(run.numberOfSent(), 10);
    EXPECT_TRUE(run.statusText().contains(QStringLiteral("10/20")));
    EXPECT_TRUE(run.statusText().endsWith(QStringLiteral(", Cancelled")));
    // Opening a compose window does not send anything, so the status must not say so.
    EXPECT_FALSE(run.statusText().contains(QStringLiteral("sent")));
}

TEST_F(MailProgramRunTest, FewEmailsOpenWithoutPauseAndAFailingProgramIsReported)
{
    DispatchRun::Setup setup = programSetup(3);
    EXPECT_EQ(setup.mailStep, 1);
    // OK without batches: no pause at all.
    setup.mailStep = 3;
    DispatchRun run(setup, log);
    int paused = 0;
    QObject::connect(&run, &DispatchRun::pauseRequested, &run, [&] { ++paused; });
    run.start();
    ASSERT_TRUE(ended(run));
    EXPECT_EQ(paused, 0);
    EXPECT_EQ(recordedCalls().size(), 3);
    EXPECT_FALSE(run.hasError());

    qputenv("STUB_EXIT", "3");
    DispatchRun failing(setup, log);
    failing.start();
    ASSERT_TRUE(ended(failing));
    // Three calls from the run before and one from this one: the first failure ends the run, and
    // the other two windows are not opened.
    EXPECT_EQ(recordedCalls().size(), 4);
    EXPECT_TRUE(failing.hasError());
    EXPECT_EQ(failing.numberOfSent(), 0);
    EXPECT_EQ(failing.statusText(), QStringLiteral("Error!"));
    EXPECT_TRUE(logText().section(QLatin1Char('\n'), 0, 0).contains(QStringLiteral("exit code 3")));
}

TEST_F(MailProgramRunTest, ComposeWindowsGetToCcAndBccAndNoneOpensWithoutARecipient)
{
    DispatchRun::Setup setup = programSetup(2);
    setup.lists.cc = {QStringLiteral("cc@example.org"), QStringLiteral("x@example.org?bcc=spy@evil.example")};
    setup.lists.bcc = {QStringLiteral("bcc@example.org")};
    setup.lists.all = setup.lists.to + setup.lists.cc + setup.lists.bcc;
    // Without a split, the maximum of 1 from programSetup does not apply and all recipients share
    // one window. The unusable Cc address is left out and reported, and the others stay.
    setup.split.splitOn = false;
    setup.mailStep = 10;
    DispatchRun run(setup, log);
    run.start();
    ASSERT_TRUE(ended(run));
    ASSERT_EQ(recordedCalls().size(), 1);
    const QStringList expected = {QStringLiteral("--utf8"),  QStringLiteral("--subject"),        setup.subject,
                                  QStringLiteral("--body"),  QStringLiteral("Fish & chips"),     QStringLiteral("--cc"),
                                  QStringLiteral("cc@example.org"), QStringLiteral("--bcc"),     QStringLiteral("bcc@example.org"),
                                  QStringLiteral("--attach"), setup.files.first().path,          QStringLiteral("to01@example.org"),
                                  QStringLiteral("to02@example.org")};
    EXPECT_EQ(recordedCalls().first(), expected);
    EXPECT_EQ(run.refusedRecipients(), 1);
    EXPECT_TRUE(logText().contains(QStringLiteral("Error Email 1: \"x@example.org?bcc=spy@evil.example\"")))
        << logText().toStdString();

    // Everyone as Bcc, one per window: the window whose only address is
    // unusable is not opened, and the status counts what was handed over.
    setup.split = {true, 1, true};
    // Only this list changes, while to, cc and bcc keep their old addresses. With everyone as Bcc
    // the split goes by this list alone, which is why there are two e-mails and not more.
    setup.lists.all = {QStringLiteral("bad,one@example.org"), QStringLiteral("ok@example.org")};
    DispatchRun bcc(setup, log);
    bcc.start();
    ASSERT_TRUE(ended(bcc));
    ASSERT_EQ(recordedCalls().size(), 2);
    const QStringList last = recordedCalls().last();
    ASSERT_TRUE(last.contains(QStringLiteral("--bcc")));
    EXPECT_EQ(last.at(last.indexOf(QStringLiteral("--bcc")) + 1), QStringLiteral("ok@example.org"));
    EXPECT_FALSE(recordedCalls().last().contains(QStringLiteral("bad,one@example.org")));
    EXPECT_EQ(bcc.numberOfSent(), 1);
    EXPECT_TRUE(bcc.hasError());
    EXPECT_TRUE(bcc.statusText().contains(QStringLiteral("1/2"))) << bcc.statusText().toStdString();
}

// Tests the argument builder directly, with no run or program. A refusal is an empty argument list
// together with an error text, so a caller can tell it from a usable result.
TEST(MailProgramArguments, AnAddressThatLooksLikeAnOptionOrALinkOrNoRecipientIsRefused)
{
    for (const QStringList &to : {QStringList{QStringLiteral("--attach=/etc/passwd@x")},
                                  QStringList{QStringLiteral("mailto:x@example.org?bcc=spy@evil.example")},
                                  QStringList{}}) {
        QString error;
        MailProgram::Compose compose;
        compose.to = to;
        EXPECT_TRUE(MailProgram::arguments(compose, &error).isEmpty()) << to.join(' ').toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
}
