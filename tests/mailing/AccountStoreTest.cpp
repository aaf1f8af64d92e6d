#include "MailingFixture.h"

#include "mailing/AccountFields.h"
#include "mailing/AccountStore.h"

#include <QRegularExpression>

namespace {

AccountFields::Outcome edit(AccountObj &account, AccountFields::Field field, const QString &text,
                            const AccountStore &store)
{
    return AccountFields::applyEdit(account, field, text,
                                    [&](const QString &plain) { return store.encryptPassword(plain); });
}

} // namespace

class AccountStoreTest : public MailingFixture
{
};

TEST_F(AccountStoreTest, PasswordsAreStoredOnlyAsBase64CiphertextUnderThePassPhraseSetting)
{
    AccountStore store(*box);
    AccountObj account;
    ASSERT_TRUE(edit(account, AccountFields::Field::EmailAddress, QStringLiteral("ann@example.org"), store).usernameFilled);
    edit(account, AccountFields::Field::Hostname, QStringLiteral("smtp.example.org"), store);
    edit(account, AccountFields::Field::Password, QStringLiteral("Pa'ss wörd"), store);
    ASSERT_TRUE(account.modified());
    ASSERT_TRUE(store.saveAccount(account));
    EXPECT_EQ(account.accountId().size(), 6);

    const QStringList stored = rows(QStringLiteral("select password, username, port, txtimestamp from tableAccount"));
    ASSERT_EQ(stored.size(), 1);
    const QString password = stored.first().section(QLatin1Char('|'), 0, 0);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Za-z0-9+/]+=*$")).match(password).hasMatch()) << password.toStdString();
    EXPECT_FALSE(stored.first().contains(QStringLiteral("Pa'ss")));
    EXPECT_EQ(stored.first().section(QLatin1Char('|'), 1), QStringLiteral("ann@example.org|465|NULL"));
    EXPECT_EQ(store.decryptPassword(password), QStringLiteral("Pa'ss wörd"));

    // Another pass phrase cannot read it.
    box->setZipPass(QStringLiteral("other!!1"));
    EXPECT_FALSE(store.decryptPassword(password).has_value());
}

TEST_F(AccountStoreTest, FieldRulesForPortPasswordAndBlankAccounts)
{
    AccountStore store(*box);
    AccountObj account;
    // A blank new account is never stored.
    account.setModified(true);
    ASSERT_TRUE(store.saveAccount(account));
    EXPECT_TRUE(rows(QStringLiteral("select * from tableAccount")).isEmpty());

    struct PortCase
    {
        const char *typed;
        const char *shown;
        qint64 stored;
        bool refused;
    };
    for (const PortCase &c : {PortCase{"587", "587", 587, false}, PortCase{"0", "465", 465, false},
                              PortCase{"", "465", 465, false}, PortCase{"70000", "465", 465, true}}) {
        const AccountFields::Outcome outcome = edit(account, AccountFields::Field::Port, QString::fromLatin1(c.typed), store);
        EXPECT_EQ(outcome.shownText, QString::fromLatin1(c.shown)) << c.typed;
        EXPECT_EQ(account.port(), c.stored) << c.typed;
        EXPECT_EQ(!outcome.refusal.isEmpty(), c.refused) << c.typed;
    }

    edit(account, AccountFields::Field::Password, QStringLiteral("first secret"), store);
    const QString stored = account.password();
    const QString placeholder = AccountFields::passwordPlaceholder(account);
    EXPECT_EQ(placeholder, stored.left(10));
    // Leaving the placeholder or clearing the field keeps the password.
    for (const QString &typed : {placeholder, QString()}) {
        edit(account, AccountFields::Field::Password, typed, store);
        EXPECT_EQ(account.password(), stored);
    }
    edit(account, AccountFields::Field::Password, QStringLiteral("second"), store);
    EXPECT_EQ(store.decryptPassword(account.password()), QStringLiteral("second"));

    edit(account, AccountFields::Field::Username, QStringLiteral("user"), store);
    ASSERT_TRUE(store.saveAccount(account));
    EXPECT_EQ(rows(QStringLiteral("select port from tableAccount")), QStringList({QStringLiteral("465")}));
    // An update names its row by a bound identifier and keeps quotes.
    edit(account, AccountFields::Field::Fullname, QStringLiteral("O'Hara"), store);
    ASSERT_TRUE(store.saveAccount(account));
    EXPECT_EQ(store.loadAccounts().first().fullname(), QStringLiteral("O'Hara"));
    EXPECT_EQ(store.loadAccounts().first().description(), QStringLiteral("user"));
    ASSERT_TRUE(store.deleteAccount(account));
    EXPECT_TRUE(store.loadAccounts().isEmpty());
}
