#pragma once

#include "mail/SmtpAccount.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// One SMTP account, a row of tableAccount. The row holds no password in
// the clear: the password lives in the desktop's secret store, and the row
// only marks that (AccountStore); where no secret store answers, the row
// holds it encrypted.
class AccountObj
{
public:
    QString fullname() const { return m_fullname; }
    void setFullname(const QString &fullname) { m_fullname = fullname; }
    QString emailAddress() const { return m_emailAddress; }
    void setEmailAddress(const QString &emailAddress) { m_emailAddress = emailAddress; }
    QString username() const { return m_username; }
    void setUsername(const QString &username) { m_username = username; }
    // The stored text: the secret store's mark, the Base64 of the
    // ciphertext, or empty for no password.
    QString password() const { return m_password; }
    void setPassword(const QString &password) { m_password = password; }
    // A password the user typed that is not stored yet; kept in memory only
    // until its save finished.
    const std::optional<QString> &pendingPassword() const { return m_pendingPassword; }
    void setPendingPassword(const std::optional<QString> &password) { m_pendingPassword = password; }
    QString hostname() const { return m_hostname; }
    void setHostname(const QString &hostname) { m_hostname = hostname; }
    qint64 port() const { return m_port; }
    void setPort(qint64 port) { m_port = port; }
    // Set by every edit of a field; never cleared while the record lives.
    bool modified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }
    // Empty until the account is first saved.
    QString accountId() const { return m_accountId; }
    void setAccountId(const QString &accountId) { m_accountId = accountId; }

    // "Full name <address>" when both are set, else the first non-empty of
    // address, user name and full name.
    QString description() const;
    // The mailbox mail is sent from: the e-mail address, the user name when
    // the address is empty.
    QString senderMailbox() const;
    // What the mail layer logs in with, given the password read from where
    // the account keeps it.
    SmtpAccount smtpAccount(const QString &password) const;

    bool operator==(const AccountObj &) const = default;

private:
    QString m_fullname = QStringLiteral("");
    QString m_emailAddress = QStringLiteral("");
    QString m_username = QStringLiteral("");
    QString m_password = QStringLiteral("");
    QString m_hostname = QStringLiteral("");
    qint64 m_port = 465;
    bool m_modified = false;
    QString m_accountId = QStringLiteral("");
    std::optional<QString> m_pendingPassword;
};
