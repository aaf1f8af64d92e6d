#pragma once

#include "mailing/AccountObj.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QObject;
class ToolBox;

// The SMTP accounts in tableAccount, and their passwords. A password lives
// in the desktop's secret store, under the account's identifier; the row
// then holds only the store's mark. Where no secret store answers, the row
// holds the password as the Base64 text of its AES-256 ciphertext under
// the key made from the pass phrase setting "zipPass" (ToolBox::zipPass),
// and such passwords move to the store once one answers. Every value is
// bound.
class AccountStore
{
public:
    // The secret store's service name for the account passwords.
    static inline const QString secretService = QStringLiteral("Vendaro SMTP");
    // The row's password text while the password is in the secret store:
    // not Base64, so it is never taken for a ciphertext.
    static inline const QString secretStoreMark = QStringLiteral("@secret-store");

    enum class PasswordPlace { None, SecretStore, Encrypted };
    static PasswordPlace placeOf(const QString &stored);

    explicit AccountStore(ToolBox &toolBox);

    // Every account, ordered by e-mail address; empty when the query fails.
    QList<AccountObj> loadAccounts() const;
    std::optional<AccountObj> accountWithId(const QString &accountId) const;

    // Saves a modified account: an existing one is updated; a new one is
    // inserted with a fresh identifier once it has a user name or host name
    // (a blank one is never stored). Returns false when a statement failed
    // (it is reported); the record keeps its state then. The pending
    // password is not stored here (storePassword).
    bool saveAccount(AccountObj &account);
    // Deletes the row and the secret store's entry.
    bool deleteAccount(const AccountObj &account);

    struct PasswordStored
    {
        bool ok = false;
        // Stored encrypted in the row: no secret store answered.
        bool encrypted = false;
        QString error;
    };
    // Stores the account's pending password (the account must be saved):
    // in the secret store, or encrypted in the row when none answers. The
    // account's stored text follows and its pending password is dropped,
    // unless another was typed meanwhile. done may be empty.
    void storePassword(const std::shared_ptr<AccountObj> &account, QObject *context,
                       std::function<void(const PasswordStored &)> done);

    struct PasswordRead
    {
        std::optional<QString> password;
        QString error;
    };
    // The account's password: the pending one, the secret store's, or the
    // decrypted row text. An encrypted one is moved to the secret store on
    // the way when a store answers.
    void readPassword(const AccountObj &account, QObject *context, std::function<void(const PasswordRead &)> done);

    // Moves every password still encrypted in a row into the secret store.
    // done hears whether a store answered (true also when there was nothing
    // to move) and how many were moved.
    void moveToSecretStore(QObject *context, std::function<void(bool storeAnswered, int moved)> done);

    // The row text of a password encrypted under the pass phrase, and back.
    // A stored text that does not decrypt (other pass phrase, damaged) gives
    // nothing.
    QString encryptPassword(const QString &password) const;
    std::optional<QString> decryptPassword(const QString &stored) const;

    // Writes the row's password text (a mark, an encrypted text or none).
    bool setStoredPassword(const QString &accountId, const QString &stored);
    // Replaces the row's password text only while it still holds
    // `expected`.
    bool replaceStoredPassword(const QString &accountId, const QString &expected, const QString &stored);

private:

    ToolBox &m_toolBox;
};
