#pragma once

#include "mailing/AccountFields.h"
#include "mailing/AccountStore.h"
#include "settings/PreferencesViewController.h"

#include <QPointer>

#include <memory>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QTimer;
class SmtpSession;
class TableControllerAccount;

// The Accounts pane of the preferences window: the SMTP accounts on the
// left, the fields of the selected one on the right, and Verify, which logs
// in with the account. Fields of a saved account are edited after the
// window's Edit; Done, leaving the pane or choosing another account saves.
class AccountPreferencesViewController : public PreferencesViewController
{
    Q_OBJECT
public:
    explicit AccountPreferencesViewController(QObject *parent = nullptr);
    ~AccountPreferencesViewController() override;

    QString identifier() const override { return QStringLiteral("AccountPreferences"); }
    QString toolbarItemImage() const override { return QStringLiteral("prefAccounts"); }
    QString toolbarItemLabel() const override;
    double usedWidth() const override { return 550; }

    void viewWillAppear() override;
    void viewDidAppear() override;
    void viewWillDisappear() override;
    bool commitEditing() override;
    void edit() override;
    void done() override;

    // From the account list.
    void willChangeSelectionAccount();
    void didChangeSelectionAccount(const std::shared_ptr<AccountObj> &account);
    // Saves the current account when it was edited.
    void updateAccount();
    void buttonVerifyPressed();

    // Parts of the view, for tests and screenshots.
    TableControllerAccount *tableController() const { return m_table.get(); }
    QLineEdit *field(AccountFields::Field field) const;
    QPushButton *verifyButton() const { return m_verify; }
    QLabel *resultImage() const { return m_result; }
    QLabel *errorLabel() const { return m_error; }
    // The name of the image the result shows ("okBlue", "failed7", none).
    QString resultImageName() const { return m_resultName; }
    std::shared_ptr<AccountObj> currentAccount() const { return m_account; }
    // How long a login may take; the designed 10 s unless a test says less.
    void setVerifyTimeoutMilliseconds(int milliseconds) { m_verifyTimeout = milliseconds; }

protected:
    QWidget *loadView() override;
    void viewDidLoad() override;

private:
    void layoutFields();
    void applyEditedField(QLineEdit *edit);
    void setFieldsEditable(bool editable);
    void setFieldsVisible(bool visible);
    void showResult(const QString &imageName);
    void showError(const QString &text);
    void hideError();
    void fitErrorText();
    void updateVerifyVisibility();
    void verifyFinished(bool ok, const QString &error);
    void passwordStored(const std::shared_ptr<AccountObj> &account, const AccountStore::PasswordStored &stored);
    // Says once (until a secret store answers) that passwords are kept
    // encrypted in the database. While the pane is not shown the note waits
    // for its next appearance, so it is never used up unseen.
    void noteEncryptedPasswordsOnce();
    // The records take the row's password text after passwords moved.
    void refreshStoredPasswords();

    std::unique_ptr<AccountStore> m_store;
    std::unique_ptr<TableControllerAccount> m_table;
    std::shared_ptr<AccountObj> m_account;
    QLabel *m_title = nullptr;
    QList<QLabel *> m_labels;
    QList<QLineEdit *> m_fields;
    QLabel *m_line = nullptr;
    QPushButton *m_verify = nullptr;
    QLabel *m_result = nullptr;
    QString m_resultName;
    QScrollArea *m_errorArea = nullptr;
    QLabel *m_error = nullptr;
    QProgressBar *m_progress = nullptr;
    QTimer *m_progressTimer = nullptr;
    std::unique_ptr<SmtpSession> m_session;
    bool m_editing = false;
    // Between viewWillAppear and viewWillDisappear.
    bool m_shown = false;
    bool m_encryptedNotePending = false;
    int m_verifyTimeout = 10000;
};
