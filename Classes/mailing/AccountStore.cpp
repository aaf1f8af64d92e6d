/*
 * Reads and writes the rows of tableAccount and keeps their password column in step with the
 * secret store. The column holds nothing, the mark or a ciphertext, and placeOf tells which. The
 * other fields of an existing row go through saveAccount, while its password takes a separate
 * path: storePassword tries the secret store, then writes the mark or a ciphertext, and
 * readPassword follows the column back to the plain text. Ciphertexts are moved one at a time by
 * moveNext, started from readPassword and moveToSecretStore. The secret store callbacks capture
 * the ToolBox pointer and build a fresh AccountStore, so they do not depend on the object that
 * began the work.
 */
#include "mailing/AccountStore.h"

#include "core/Database.h"
#include "core/SqlStatement.h"
#include "core/ToolBox.h"
#include "core/GlobalLoc.h"
#include "crypto/SecretStore.h"
#include "crypto/TextCipher.h"

#include <QCoreApplication>
#include <QDateTime>

#include <sqlite3.h>

namespace {

// The moment of an update, in UTC with its offset written as "+0000".
QString updateTimestamp()
{
    return QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" +0000");
}

// A statement that failed to prepare is not stepped. SQLITE_DONE means that the statement ran to
// its end, not that a row matched: an update or delete whose where clause finds nothing counts as
// success too.
bool runDone(SqlStatement &statement)
{
    return statement.isPrepared() && statement.step() == SQLITE_DONE;
}

// Moves the first of the accounts' encrypted passwords into the secret
// store, then the next; ends at the first failure of the store.
void moveNext(ToolBox *toolBox, QList<AccountObj> accounts, int moved, QObject *context,
              std::function<void(bool, int)> done)
{
    std::optional<QString> password;
    AccountObj account;
    // Texts that do not decrypt are passed over, so one unreadable row does not stop the others.
    // With three accounts of which the first is unreadable, the loop takes two off the list and
    // leaves one for the next call.
    while (!accounts.isEmpty() && !password) {
        account = accounts.takeFirst();
        password = AccountStore(*toolBox).decryptPassword(account.password());
    }
    // The list ran out without a password to move. This ends the chain, and an empty list comes
    // straight here with the count it was given.
    if (!password) {
        if (done)
            done(true, moved);
        return;
    }
    // The store is written before the row: in the other order a failed write would leave a mark
    // with no password behind it. The callback holds its own copies of the account, the remaining
    // list and the count. The ToolBox is captured as a bare pointer and must outlive the pending
    // write.
    SecretStore::write(AccountStore::secretService, account.accountId(), *password, context,
                       [toolBox, account, accounts, moved, context, done](const SecretStore::Result &result) {
                           // The rows not yet moved keep their ciphertext and stay readable
                           // through the pass phrase.
                           if (!result.ok()) {
                               if (done)
                                   done(false, moved);
                               return;
                           }
                           // A row changed meanwhile keeps its new text.
                           AccountStore(*toolBox).replaceStoredPassword(account.accountId(), account.password(),
                                                                        AccountStore::secretStoreMark);
                           // The next write starts only from the answer to this one, so the chain
                           // has one request open at a time.
                           moveNext(toolBox, accounts, moved + 1, context, done);
                       });
}

} // namespace

AccountStore::PasswordPlace AccountStore::placeOf(const QString &stored)
{
    if (stored.isEmpty())
        return PasswordPlace::None;
    // The mark is compared as a whole. Any other text that is not empty counts as encrypted, even
    // one that will not decrypt.
    return stored == secretStoreMark ? PasswordPlace::SecretStore : PasswordPlace::Encrypted;
}

AccountStore::AccountStore(ToolBox &toolBox)
    : m_toolBox(toolBox)
{
}

QList<AccountObj> AccountStore::loadAccounts() const
{
    QList<AccountObj> accounts;
    // The column order fixes the indexes 0 to 6 read below; a column inserted in the middle would
    // shift those after it.
    SqlStatement statement(m_toolBox.database(),
                           QStringLiteral("select accountId,fullname,emailAddress,username,password,hostname,port "
                                          "from tableAccount order by emailAddress"));
    if (!statement.isPrepared()) {
        Database::reportFailure(QStringLiteral("select from table account failed: %s"), m_toolBox.database());
        return accounts;
    }
    while (statement.step() == SQLITE_ROW) {
        AccountObj account;
        account.setAccountId(statement.text(0));
        account.setFullname(statement.text(1));
        account.setEmailAddress(statement.text(2));
        account.setUsername(statement.text(3));
        account.setPassword(statement.text(4));
        account.setHostname(statement.text(5));
        account.setPort(statement.integer(6));
        accounts.append(account);
    }
    return accounts;
}

std::optional<AccountObj> AccountStore::accountWithId(const QString &accountId) const
{
    // An empty identifier belongs to a record that has no row yet, so no query is made for it.
    if (accountId.isEmpty())
        return std::nullopt;
    // The search runs over loadAccounts, so a failed query and an unknown identifier both end in
    // nullopt.
    for (const AccountObj &account : loadAccounts()) {
        if (account.accountId() == accountId)
            return account;
    }
    return std::nullopt;
}

bool AccountStore::saveAccount(AccountObj &account)
{
    sqlite3 *db = m_toolBox.database();
    if (!account.accountId().isEmpty()) {
        // The password column is written only where the password is stored
        // (storePassword): a record read before its password moved to the
        // secret store must not write the old encrypted text back.
        SqlStatement update(db, QStringLiteral("update tableAccount set fullname=?, emailAddress=?, username=?, "
                                               "hostname=?, txtimestamp=?, port=? where accountId=?"));
        // The values are bound by position and must follow the order of the question marks, with
        // the identifier last for the where clause.
        update.bindAll({account.fullname(), account.emailAddress(), account.username(), account.hostname(),
                        updateTimestamp(), account.port(), account.accountId()});
        if (runDone(update))
            return true;
        Database::reportFailure(QStringLiteral("update table account failed: %s"), db);
        return false;
    }
    // True is returned here although no row was written. The identifier stays empty, and that is
    // how a caller can tell that nothing was stored.
    if (account.username().isEmpty() && account.hostname().isEmpty())
        return true;
    const QString accountId = m_toolBox.generateCryptoValue(6);
    SqlStatement insert(db, QStringLiteral("insert into tableAccount (accountId,fullname,emailAddress,username,"
                                           "password,hostname,port) values (?,?,?,?,?,?,?)"));
    insert.bindAll({accountId, account.fullname(), account.emailAddress(), account.username(), account.password(),
                    account.hostname(), account.port()});
    if (!runDone(insert)) {
        Database::reportFailure(QStringLiteral("update table account failed: %s"), db);
        return false;
    }
    // The record gets its identifier only after the insert succeeded. Set earlier, it would turn
    // the next save after a failure into an update of a row that does not exist.
    account.setAccountId(accountId);
    return true;
}

bool AccountStore::deleteAccount(const AccountObj &account)
{
    SqlStatement statement(m_toolBox.database(), QStringLiteral("delete from tableAccount where accountId=?"));
    statement.bind(1, account.accountId());
    // The secret is removed only once the row is gone; if the delete fails, the row that remains
    // can still find its password.
    if (runDone(statement)) {
        // The identifier may be given again some day: its secret goes too.
        // The application object outlives the call.
        if (placeOf(account.password()) == PasswordPlace::SecretStore)
            SecretStore::remove(secretService, account.accountId(), QCoreApplication::instance(), {});
        return true;
    }
    Database::reportFailure(QStringLiteral("delete table account failed: %s"), m_toolBox.database());
    return false;
}

QString AccountStore::encryptPassword(const QString &password) const
{
    // A failed encryption becomes an empty text, which storePassword tests for before it writes
    // the row.
    return TextCipher::encryptText(password, m_toolBox.zipPass()).value_or(QString());
}

std::optional<QString> AccountStore::decryptPassword(const QString &stored) const
{
    // No stored password is a valid state and gives an empty string; nullopt is kept for a text
    // that cannot be decrypted.
    if (stored.isEmpty())
        return QString();
    return TextCipher::decryptText(stored, m_toolBox.zipPass());
}

bool AccountStore::setStoredPassword(const QString &accountId, const QString &stored)
{
    SqlStatement update(m_toolBox.database(), QStringLiteral("update tableAccount set password=? where accountId=?"));
    update.bindAll({stored, accountId});
    if (runDone(update))
        return true;
    Database::reportFailure(QStringLiteral("update table account failed: %s"), m_toolBox.database());
    return false;
}

bool AccountStore::replaceStoredPassword(const QString &accountId, const QString &expected, const QString &stored)
{
    // The comparison sits in the update itself, so no other write can slip in between the check
    // and the change. When the text has changed meanwhile no row matches, and the method still
    // returns true.
    SqlStatement update(m_toolBox.database(),
                        QStringLiteral("update tableAccount set password=? where accountId=? and password=?"));
    update.bindAll({stored, accountId, expected});
    if (runDone(update))
        return true;
    Database::reportFailure(QStringLiteral("update table account failed: %s"), m_toolBox.database());
    return false;
}

void AccountStore::storePassword(const std::shared_ptr<AccountObj> &account, QObject *context,
                                 std::function<void(const PasswordStored &)> done)
{
    // Without an account, a pending password or an identifier there is nothing to store, and done
    // is not called; a caller must not wait for it in these cases.
    if (!account || !account->pendingPassword() || account->accountId().isEmpty())
        return;
    // The values are copied now because the account may be edited or destroyed before the store
    // answers. The weak pointer lets the callback notice the latter without keeping the account
    // alive.
    const QString secret = *account->pendingPassword();
    const QString accountId = account->accountId();
    ToolBox *toolBox = &m_toolBox;
    const std::weak_ptr<AccountObj> weak = account;
    SecretStore::write(
        secretService, accountId, secret, context,
        [toolBox, weak, accountId, secret, done](const SecretStore::Result &result) {
            AccountStore store(*toolBox);
            PasswordStored outcome;
            QString stored = secretStoreMark;
            // The fallback keeps the store's message in error even when the row is then written.
            // Success is therefore read from ok, not from an empty error.
            if (!result.ok()) {
                outcome.encrypted = true;
                outcome.error = result.error;
                stored = store.encryptPassword(secret);
            }
            // An empty text here means that the encryption failed. It is not written, as it would
            // wipe the password the row still holds.
            if (stored.isEmpty() || !store.setStoredPassword(accountId, stored)) {
                outcome.error = GlobalLoc::localized(QStringLiteral("account-password-failed"));
                if (done)
                    done(outcome);
                return;
            }
            if (const std::shared_ptr<AccountObj> shown = weak.lock()) {
                shown->setPassword(stored);
                // Only the text that was stored is dropped: if "abc" was sent and "abcd" has been
                // typed since, "abcd" stays pending for a later call.
                if (shown->pendingPassword() == secret)
                    shown->setPendingPassword(std::nullopt);
            }
            outcome.ok = true;
            if (done)
                done(outcome);
        });
}

// The function done is called without a test and must not be empty. For a pending, absent or
// encrypted password it runs before this method returns; for one in the secret store it runs when
// the read answers.
void AccountStore::readPassword(const AccountObj &account, QObject *context,
                                std::function<void(const PasswordRead &)> done)
{
    if (account.pendingPassword()) {
        done({account.pendingPassword(), QString()});
        return;
    }
    switch (placeOf(account.password())) {
    case PasswordPlace::None:
        done({QString(), QString()});
        return;
    case PasswordPlace::Encrypted: {
        const std::optional<QString> password = decryptPassword(account.password());
        done({password, password ? QString() : GlobalLoc::localized(QStringLiteral("account-password-unreadable"))});
        // A secret store that answers now takes it over.
        if (password)
            moveNext(&m_toolBox, {account}, 0, context, {});
        return;
    }
    case PasswordPlace::SecretStore:
        SecretStore::read(secretService, account.accountId(), context, [done](const SecretStore::Result &result) {
            if (result.ok()) {
                done({result.secret, QString()});
                return;
            }
            // A missing entry means that the row carries the mark but the store has no secret for
            // it. It gets its own text, while other failures include the store's message.
            const QString why = result.status == SecretStore::Status::NotFound
                                    ? GlobalLoc::localized(QStringLiteral("account-password-not-in-store"))
                                    : GlobalLoc::localized(QStringLiteral("account-password-store-failed")).arg(result.error);
            done({std::nullopt, why});
        });
        return;
    }
}

void AccountStore::moveToSecretStore(QObject *context, std::function<void(bool storeAnswered, int moved)> done)
{
    QList<AccountObj> encrypted;
    for (const AccountObj &account : loadAccounts()) {
        // The filter matters to moveNext: an empty text decrypts to an empty string and would be
        // written to the store as a secret, and the mark is no ciphertext.
        if (placeOf(account.password()) == PasswordPlace::Encrypted)
            encrypted.append(account);
    }
    moveNext(&m_toolBox, encrypted, 0, context, std::move(done));
}
