#include "mailing/AccountStore.h"

#include "core/Database.h"
#include "core/SqlStatement.h"
#include "core/ToolBox.h"
#include "crypto/TextCipher.h"

#include <QDateTime>

#include <sqlite3.h>

namespace {

// The moment of an update, in UTC with its offset written as "+0000".
QString updateTimestamp()
{
    return QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" +0000");
}

bool runDone(SqlStatement &statement)
{
    return statement.isPrepared() && statement.step() == SQLITE_DONE;
}

} // namespace

AccountStore::AccountStore(ToolBox &toolBox)
    : m_toolBox(toolBox)
{
}

QList<AccountObj> AccountStore::loadAccounts() const
{
    QList<AccountObj> accounts;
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
    if (accountId.isEmpty())
        return std::nullopt;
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
        SqlStatement update(db, QStringLiteral("update tableAccount set fullname=?, emailAddress=?, username=?, "
                                               "password=?, hostname=?, txtimestamp=?, port=? where accountId=?"));
        update.bindAll({account.fullname(), account.emailAddress(), account.username(), account.password(),
                        account.hostname(), updateTimestamp(), account.port(), account.accountId()});
        if (runDone(update))
            return true;
        Database::reportFailure(QStringLiteral("update table account failed: %s"), db);
        return false;
    }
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
    account.setAccountId(accountId);
    return true;
}

bool AccountStore::deleteAccount(const AccountObj &account)
{
    SqlStatement statement(m_toolBox.database(), QStringLiteral("delete from tableAccount where accountId=?"));
    statement.bind(1, account.accountId());
    if (runDone(statement))
        return true;
    Database::reportFailure(QStringLiteral("delete table account failed: %s"), m_toolBox.database());
    return false;
}

QString AccountStore::encryptPassword(const QString &password) const
{
    return TextCipher::encryptText(password, m_toolBox.zipPass()).value_or(QString());
}

std::optional<QString> AccountStore::decryptPassword(const QString &stored) const
{
    if (stored.isEmpty())
        return QString();
    return TextCipher::decryptText(stored, m_toolBox.zipPass());
}
