#pragma once

#include "mailing/DispatchRun.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class MessageTab;
class QPushButton;
class QWidget;
class SendLog;
class SmtpSession;
struct SmtpAccount;
class TableMailingObj;
class ToolBox;

// Continue on the message tab: for an SMTP account a login check first,
// then the question how much to send (all, a first batch, one test
// e-mail), the run with its progress on the send-log button, the pauses
// between the mail program's batches, and the final status. The run is
// not the window's: closing the window cancels it, and the run finishes
// its last e-mail on its own.
class DispatchController : public QObject
{
    Q_OBJECT
public:
    DispatchController(ToolBox &toolBox, QObject *parent = nullptr);
    ~DispatchController() override;

    std::function<QWidget *()> window;
    // Continue becomes Cancel while a run goes on, and back.
    std::function<void(bool sending)> sendingChanged;
    void setSendLogButton(QPushButton *button) { m_sendLog = button; }

    void continue5(const TableMailingObj &mailing, const RecipientLists &lists, const MailingSplit::Settings &split,
                   MessageTab &tab);
    void cancelSending();
    void windowClosing();
    bool isSending() const { return m_run && m_run->isRunning(); }
    DispatchRun *run() const { return m_run; }

private:
    // Logs in with the account; a success asks to confirm the sending.
    void login(const SmtpAccount &smtp, const QString &description);
    void confirm();
    void launch(bool test);
    void showPause(qint64 first, qint64 last);
    void runFinished();
    // The message tab's bar: done of total e-mails, or busy with no total.
    void showProgress(qint64 done, qint64 total);
    void hideProgress();
    void alert(const QString &title, const QString &message);
    // Attachments or photos being imported: the user is told, nothing runs.
    bool refusedWhileImporting();

    ToolBox &m_toolBox;
    QPointer<QPushButton> m_sendLog;
    std::shared_ptr<SendLog> m_log;
    std::shared_ptr<SmtpSession> m_session;
    QPointer<DispatchRun> m_run;
    // The tab whose send range a run that stopped early moves on.
    QPointer<MessageTab> m_tab;
    // What continue5 was given, for the confirmation and the run.
    DispatchRun::Setup m_setup;
    qint64 m_numberOfEmails = 0;
    qint64 m_sizePhoto = 100;
    QString m_attach;
    QString m_photos;
    bool m_checking = false;
};
