/*
 * Runs the Python SMTP server as a child process and reads what it received from files in a
 * temporary folder. The constructor turns Options into command line arguments and waits for the
 * line with the port; if that never comes, the port stays 0 and isRunning() is false. Messages are
 * read anew from the folder at each call, so a test sees the state of that moment. TrustTestCa is
 * independent of the process and changes only the environment of the test program.
 */
#include "SmtpTestServer.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

#ifndef VD_MAIL_TEST_DIR
#error "VD_MAIL_TEST_DIR must name tests/mail"
#endif

SmtpTestServer::SmtpTestServer()
    : SmtpTestServer(Options())
{
}

SmtpTestServer::SmtpTestServer(const Options &options)
    : m_options(options)
    , m_process(std::make_unique<QProcess>())
{
    const QString folder = QStringLiteral(VD_MAIL_TEST_DIR);
    QStringList arguments = {folder + QStringLiteral("/smtp_test_server.py"),
                             QStringLiteral("--cert"), folder + QStringLiteral("/fixtures/") + options.certificate,
                             QStringLiteral("--out"), m_folder.path(),
                             QStringLiteral("--user"), options.user,
                             QStringLiteral("--password"), options.password};
    for (const QString &failure : options.failures)
        arguments << QStringLiteral("--fail") << failure;
    if (options.dropAt > 0)
        arguments << QStringLiteral("--drop") << QString::number(options.dropAt);
    for (const QString &refusal : options.refusedRecipients)
        arguments << QStringLiteral("--refuse") << refusal;
    for (const QString &slow : options.slowReplies)
        arguments << QStringLiteral("--slow") << slow;
    if (!options.smtpUtf8)
        arguments << QStringLiteral("--no-smtputf8");
    arguments << QStringLiteral("--mode") << options.mode;
    // Python's error output goes to the test's own, where a traceback can be read, while standard
    // output stays free for the port line.
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process->start(QStringLiteral("/usr/bin/python3"), arguments);
    if (!m_process->waitForStarted(10000))
        return;
    // The server prints its port once it listens.
    while (m_process->waitForReadyRead(20000)) {
        const QByteArray line = m_process->readLine().trimmed();
        if (line.startsWith("PORT ")) {
            // "PORT 40123" gives 40123. Text that is not a number gives 0, which counts as not
            // running.
            m_port = line.mid(5).toInt();
            break;
        }
    }
}

SmtpTestServer::~SmtpTestServer()
{
    if (m_process->state() == QProcess::NotRunning)
        return;
    // The end of its input asks the server to stop, and kill() is the fallback. The process has to
    // be gone before m_folder deletes the folder it writes to.
    m_process->closeWriteChannel();
    if (!m_process->waitForFinished(10000)) {
        m_process->kill();
        m_process->waitForFinished(5000);
    }
}

QList<QJsonObject> SmtpTestServer::messages() const
{
    QList<QJsonObject> out;
    for (int number = 1;; ++number) {
        QFile file(QDir(m_folder.path()).filePath(QStringLiteral("message-%1.json").arg(number)));
        if (!file.open(QIODevice::ReadOnly)) {
            // Numbers of refused messages leave gaps; look a little further.
            bool later = false;
            // Looks at the four numbers after the missing one. With files 1 and 3, number 2 is
            // skipped because 3 exists; at 4 none of 5 to 8 does, and the loop ends.
            for (int next = number + 1; next < number + 5; ++next)
                later = later || QFile::exists(QDir(m_folder.path()).filePath(QStringLiteral("message-%1.json").arg(next)));
            if (!later)
                break;
            continue;
        }
        out.append(QJsonDocument::fromJson(file.readAll()).object());
    }
    return out;
}

int SmtpTestServer::messagesReceived() const
{
    return int(QDir(m_folder.path()).entryList({QStringLiteral("received-*")}, QDir::Files).size());
}

QJsonObject SmtpTestServer::decoded(const QByteArray &message)
{
    QProcess python;
    python.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(VD_MAIL_TEST_DIR) + QStringLiteral("/smtp_test_server.py"), QStringLiteral("--decode")});
    if (!python.waitForStarted(10000))
        return {};
    python.write(message);
    // The script learns from the end of input that the message is complete.
    python.closeWriteChannel();
    if (!python.waitForFinished(30000))
        return {};
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

QString SmtpTestServer::caFile()
{
    return QStringLiteral(VD_MAIL_TEST_DIR) + QStringLiteral("/fixtures/ca.pem");
}

SmtpTestServer::TrustTestCa::TrustTestCa()
    : m_file(qgetenv("SSL_CERT_FILE"))
    , m_dir(qgetenv("SSL_CERT_DIR"))
{
    qputenv("SSL_CERT_FILE", caFile().toUtf8());
    qunsetenv("SSL_CERT_DIR");
}

SmtpTestServer::TrustTestCa::~TrustTestCa()
{
    // A null array stands for a variable that was not set, which is removed again and not left
    // behind as empty text.
    if (m_file.isNull())
        qunsetenv("SSL_CERT_FILE");
    else
        qputenv("SSL_CERT_FILE", m_file);
    if (m_dir.isNull())
        qunsetenv("SSL_CERT_DIR");
    else
        qputenv("SSL_CERT_DIR", m_dir);
}
