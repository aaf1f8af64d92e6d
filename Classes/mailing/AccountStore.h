#pragma once

#include "mailing/AccountObj.h"

#include <QList>
#include <QString>

#include <optional>

class ToolBox;

// The SMTP accounts in tableAccount, and their passwords: stored only as
// the Base64 text of their AES-256 ciphertext under the key made from the
// pass phrase setting "zipPass" (ToolBox::zipPass). Every value is bound.
class AccountStore
{
public:
    explicit AccountStore(ToolBox &toolBox);

    // Every account, ordered by e-mail address; empty when the query fails.
    QList<AccountObj> loadAccounts() const;
    std::optional<AccountObj> accountWithId(const QString &accountId) const;

    // Saves a modified account: an existing one is updated; a new one is
    // inserted with a fresh identifier once it has a user name or host name
    // (a blank one is never stored). Returns false when a statement failed
    // (it is reported); the record keeps its state then.
    bool saveAccount(AccountObj &account);
    bool deleteAccount(const AccountObj &account);

    // The stored text for a password, and back. A stored text that does not
    // decrypt (other pass phrase, damaged) gives nothing.
    QString encryptPassword(const QString &password) const;
    std::optional<QString> decryptPassword(const QString &stored) const;

private:
    ToolBox &m_toolBox;
};
