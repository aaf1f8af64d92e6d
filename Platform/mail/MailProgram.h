#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

// Hands one message to the user's mail program as a compose window, through
// xdg-email started with an argument list (never through a shell), so no
// subject, address or file name can change what is run. The program only
// opens the window; whether the user sends it is never known.
class MailProgram : public QObject
{
    Q_OBJECT
public:
    struct Compose
    {
        QStringList to;
        QStringList cc;
        QStringList bcc;
        QString subject;
        // Plain text.
        QString body;
        // Absolute paths of files to attach.
        QStringList attachments;
    };
    // Empty on success, else what went wrong.
    using Completion = std::function<void(const QString &error)>;

    explicit MailProgram(QObject *parent = nullptr);
    ~MailProgram() override;

    // "xdg-email" (looked up on PATH) unless set.
    void setProgram(const QString &program) { m_program = program; }

    // The argument list for one compose window; an error text instead when
    // there is no recipient (a window without one is never opened) or an
    // address is not one plain mailbox (MailboxCheck::problemForLink), so
    // that none can be taken for an option, a link or a recipient of its own.
    static QStringList arguments(const Compose &compose, QString *error = nullptr);

    // Starts the program; the completion runs on the main thread when it
    // has ended (a non-zero exit or a failed start is an error), and only
    // while the receiver exists.
    void compose(const Compose &compose, QObject *receiver, Completion completion);

private:
    QString m_program = QStringLiteral("xdg-email");
};
