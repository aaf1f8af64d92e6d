#pragma once

#include "mailing/AccountObj.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class AttachWindowController;
class MailingStore;
class MessageWindowController;
class PoolWindowController;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QWidget;
class TableMailingObj;
class ToolBox;

// The message tab of the mailing window: subject (stored when editing
// ends), a one-line preview of the message, the HTML switch, how many
// attachments and photos the mailing carries, the user's mail program or
// one of the SMTP accounts, and the send range (all e-mails or from–to).
class MessageTab : public QObject
{
    Q_OBJECT
public:
    MessageTab(ToolBox &toolBox, MailingStore &store, TableMailingObj &mailing, QWidget *page);
    ~MessageTab() override;

    void showTab5();
    // The composer saved the message.
    void messageSaved();
    void fillPopUpAccount();
    void determineTextAttach();
    void determineTextPhotos();
    // The number of e-mails changed: the range goes back to all of them.
    void setNumberOfEmails(qint64 numberOfEmails);

    const QList<AccountObj> &arrayAccounts() const { return m_accounts; }
    std::optional<AccountObj> currentAccount() const;
    bool rangeActive() const { return m_rangeActive; }
    qint64 rangeFrom() const { return m_rangeFrom; }
    qint64 rangeTo() const { return m_rangeTo; }
    // E-mails the next run sends: the range's size when one is active.
    qint64 toSendEmails() const;
    // Chooses the range from..to (kept within the e-mails there are).
    void setSendRange(qint64 from, qint64 to);

    // The Edit buttons: each closes the composer, attachment and photo
    // windows and opens its own on the mailing. A window lives until it
    // closes; its late reports (an import outlives its window) reach the
    // tab only while the tab exists.
    void openMessageWindow();
    void openAttachWindow();
    void openPhotoWindow();
    // Closes the composer (which saves pending text), attachment and photo
    // windows; false when the composer stays open because its text could
    // not be saved.
    bool closeEditorWindows();
    MessageWindowController *messageWindowController() const;
    AttachWindowController *attachWindowController() const;
    PoolWindowController *photoWindowController() const;
    // The Edit buttons of the message, attachments and photos.
    void setEditButtonsEnabled(bool enabled);

    // What the window does for the tab.
    std::function<void()> stateChanged;
    std::function<void()> openAccounts;
    // An import of attachments or photos starts (false) or ends (true).
    std::function<void(bool enable)> enableMailingButtons;
    std::function<void(const QString &title, const QString &message)> alert;
    // Whether the mailing has Cc or Bcc recipients.
    std::function<bool()> hasCopyRecipients;

    QLineEdit *subjectField() const { return m_subject; }
    QCheckBox *htmlSwitch() const { return m_isHtml; }
    QLabel *messagePreview() const { return m_preview; }
    QRadioButton *mailProgramRadio() const { return m_mailProgram; }
    QRadioButton *smtpRadio() const { return m_smtp; }
    QComboBox *accountPopUp() const { return m_accountPopUp; }
    QRadioButton *allEmailsRadio() const { return m_all; }
    QRadioButton *rangeRadio() const { return m_range; }
    QLineEdit *fromField() const { return m_from; }
    QLineEdit *toField() const { return m_to; }
    QLabel *attachmentsLabel() const { return m_attachments; }
    QLabel *photosLabel() const { return m_photos; }
    QPushButton *messageEditButton() const { return m_messageEdit; }
    QPushButton *attachEditButton() const { return m_attachEdit; }
    QPushButton *photoEditButton() const { return m_photoEdit; }
    QPushButton *sendLogButton() const { return m_sendLog; }
    QProgressBar *sendProgress() const { return m_sendProgress; }

    void updateSubject();
    void switchIsHtmlChanged(bool on);
    void radioAccountChanged(qint64 type);
    void popUpAccountChanged(int index);
    void radioEmailsChanged(bool range);
    // Editing of the From (true) or To field ended.
    void rangeFieldEdited(bool from);
    void buttonSendLogPressed();
    static QString shortenTextMessage(QString text);

private:
    void build(QWidget *page);
    // The preview line: the message's text; with line feeds as blanks after
    // the composer saved it.
    void showPreview(bool lineFeedsAsBlanks);

    void updateMailingAccount();
    void store(int column, const QVariant &value);
    // An import stores the choice also after its window has gone: the tab's
    // record takes the stored lists again before it counts.
    void reloadPoolChoice(qint64 runNr);
    // Closes the other editor windows, then opens the one make gives (none:
    // nothing opens) on the mailing.
    template<typename Controller>
    void openEditor(QPointer<Controller> &slot, const std::function<Controller *()> &make,
                    const std::function<void(Controller &)> &configure);
    // Hooks for a window opened from the tab; they do nothing once the tab
    // has gone.
    std::function<void()> recountHook(void (MessageTab::*recount)(), qint64 runNr);
    std::function<void(bool)> enableHook();

    ToolBox &m_toolBox;
    MailingStore &m_store;
    TableMailingObj &m_mailing;
    QList<AccountObj> m_accounts;
    qint64 m_numberOfEmails = 1;
    bool m_rangeActive = false;
    qint64 m_rangeFrom = 1;
    qint64 m_rangeTo = 1;

    QLineEdit *m_subject = nullptr;
    QLabel *m_preview = nullptr;
    QCheckBox *m_isHtml = nullptr;
    QLabel *m_attachments = nullptr;
    QLabel *m_photos = nullptr;
    QRadioButton *m_mailProgram = nullptr;
    QRadioButton *m_smtp = nullptr;
    QComboBox *m_accountPopUp = nullptr;
    QPushButton *m_accountEdit = nullptr;
    QRadioButton *m_all = nullptr;
    QRadioButton *m_range = nullptr;
    QLineEdit *m_from = nullptr;
    QLineEdit *m_to = nullptr;
    QPushButton *m_sendLog = nullptr;
    QProgressBar *m_sendProgress = nullptr;
    QPushButton *m_messageEdit = nullptr;
    QPushButton *m_attachEdit = nullptr;
    QPushButton *m_photoEdit = nullptr;

    QPointer<MessageWindowController> m_messageWindow;
    QPointer<AttachWindowController> m_attachWindow;
    QPointer<PoolWindowController> m_photoWindow;
};
