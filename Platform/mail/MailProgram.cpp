/*
 * Turns one message into an argument list and runs the mail program with it as a child process.
 * compose() has arguments() check and order the values, finds the program, and then follows the
 * process through its signals without blocking. The result goes through one closure that checks
 * the receiver first. Errors found before the start are queued, so for them the completion runs
 * only after compose() has returned.
 */
#include "mail/MailProgram.h"

#include "mail/MailboxCheck.h"

#include <QProcess>
#include <QStandardPaths>

MailProgram::MailProgram(QObject *parent)
    : QObject(parent)
{
}

MailProgram::~MailProgram() = default;

QStringList MailProgram::arguments(const Compose &compose, QString *error)
{
    if (compose.to.isEmpty() && compose.cc.isEmpty() && compose.bcc.isEmpty()) {
        if (error)
            *error = QStringLiteral("The e-mail has no recipient.");
        return {};
    }
    for (const QStringList *list : {&compose.to, &compose.cc, &compose.bcc}) {
        for (const QString &address : *list) {
            const QString problem = MailboxCheck::problemForLink(address);
            if (!problem.isEmpty()) {
                if (error)
                    *error = problem;
                return {};
            }
        }
    }
    QStringList args = {QStringLiteral("--utf8")};
    if (!compose.subject.isEmpty())
        args << QStringLiteral("--subject") << compose.subject;
    if (!compose.body.isEmpty())
        args << QStringLiteral("--body") << compose.body;
    for (const QString &address : compose.cc)
        args << QStringLiteral("--cc") << address;
    for (const QString &address : compose.bcc)
        args << QStringLiteral("--bcc") << address;
    for (const QString &path : compose.attachments)
        args << QStringLiteral("--attach") << path;
    // The To addresses carry no option of their own and follow all the options: To a with Cc b
    // gives --utf8 --cc b a.
    args << compose.to;
    return args;
}

void MailProgram::compose(const Compose &compose, QObject *receiver, Completion completion)
{
    // Becomes null when the receiver is deleted, so a late result is dropped.
    QPointer<QObject> target(receiver);
    const auto finish = [target, completion](const QString &error) {
        if (target && completion)
            completion(error);
    };
    QString error;
    const QStringList args = arguments(compose, &error);
    if (!error.isEmpty()) {
        QMetaObject::invokeMethod(this, [finish, error] { finish(error); }, Qt::QueuedConnection);
        return;
    }
    // A name with a slash is used as a path as it stands; only a bare name is searched for on
    // PATH.
    const QString program = m_program.contains(QLatin1Char('/')) ? m_program : QStandardPaths::findExecutable(m_program);
    if (program.isEmpty()) {
        const QString missing = QStringLiteral("%1 was not found").arg(m_program);
        QMetaObject::invokeMethod(this, [finish, missing] { finish(missing); }, Qt::QueuedConnection);
        return;
    }
    auto *process = new QProcess(this);
    process->setProgram(program);
    process->setArguments(args);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    connect(process, &QProcess::errorOccurred, this, [process, finish](QProcess::ProcessError failure) {
        // Only a failed start is reported here, as no finished signal follows it. A crash emits
        // finished too, and reporting both would run the completion twice.
        if (failure != QProcess::FailedToStart)
            return;
        finish(process->errorString());
        process->deleteLater();
    });
    connect(process, &QProcess::finished, this, [process, finish, program](int code, QProcess::ExitStatus status) {
        if (status != QProcess::NormalExit)
            finish(QStringLiteral("%1 stopped unexpectedly").arg(program));
        else if (code != 0)
            finish(QStringLiteral("%1 ended with exit code %2").arg(program).arg(code));
        else
            finish(QString());
        process->deleteLater();
    });
    process->start();
}
