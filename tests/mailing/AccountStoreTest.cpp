/*
 * Checks how a mail account's edited fields and its password reach the database. Each edit goes
 * through applyEdit into an AccountObj, and saveAccount then writes that object to tableAccount. A
 * typed password takes a second path: it waits in the object as pending text until storePassword
 * encrypts it and reports through a callback. The tests therefore save the account first, then
 * start the password call and wait for its answer.
 */
#include "MailingFixture.h"

#include "mailing/AccountFields.h"
#include "mailing/AccountStore.h"

#include "WaitFor.h"

#include <QRegularExpression>

using vendaro::test::waitFor;

namespace {

AccountFields::Outcome edit(AccountObj &account, AccountFields::Field field, const QString &text, const AccountStore &)
{
    return AccountFields::applyEdit(account, field, text);
}

} // namespace

class AccountStoreTest : public MailingFixture
{
};

TEST_F(AccountStoreTest, WithoutASecretStorePasswordsAreStoredOnlyAsBase64CiphertextUnderThePassPhraseSetting)
{
    AccountStore store(*box);
    auto account = std::make_shared<AccountObj>();
    ASSERT_TRUE(edit(*account, AccountFields::Field::EmailAddress, QStringLiteral("ann@example.org"), store).usernameFilled);
    edit(*account, AccountFields::Field::Hostname, QStringLiteral("smtp.example.org"), store);
    edit(*account, AccountFields::Field::Password, QStringLiteral("Pa'ss wörd"), store);
    ASSERT_TRUE(account->modified());
    ASSERT_TRUE(store.saveAccount(*account));
    EXPECT_EQ(account->accountId().size(), 6);
    // Stays empty until the callback has run, so the wait can tell an outstanding answer from a
    // failed one.
    std::optional<AccountStore::PasswordStored> stored;
    QObject context;
    store.storePassword(account, &context, [&](const AccountStore::PasswordStored &result) { stored = result; });
    ASSERT_TRUE(waitFor([&] { return stored.has_value(); }));
    EXPECT_TRUE(stored->ok) << stored->error.toStdString();
    EXPECT_TRUE(stored->encrypted);
    // Once stored, the typed text is gone from the account and password() holds the ciphertext
    // instead.
    EXPECT_FALSE(account->pendingPassword());

    const QStringList rowsNow = rows(QStringLiteral("select password, username, port, txtimestamp from tableAccount"));
    ASSERT_EQ(rowsNow.size(), 1);
    // The columns of a row are joined by a vertical bar, which is not in the Base64 alphabet, so
    // the first section is the whole password.
    const QString password = rowsNow.first().section(QLatin1Char('|'), 0, 0);
    EXPECT_EQ(account->password(), password);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Za-z0-9+/]+=*$")).match(password).hasMatch()) << password.toStdString();
    EXPECT_FALSE(rowsNow.first().contains(QStringLiteral("Pa'ss")));
    // No port was typed, so 465 is the default that the save wrote.
    EXPECT_EQ(rowsNow.first().section(QLatin1Char('|'), 1), QStringLiteral("ann@example.org|465|NULL"));
    EXPECT_EQ(store.decryptPassword(password), QStringLiteral("Pa'ss wörd"));
    std::optional<AccountStore::PasswordRead> read;
    store.readPassword(*account, &context, [&](const AccountStore::PasswordRead &result) { read = result; });
    ASSERT_TRUE(waitFor([&] { return read.has_value(); }));
    EXPECT_EQ(read->password, QStringLiteral("Pa'ss wörd"));

    // Nothing moves while no store answers.
    std::optional<std::pair<bool, int>> moved;
    store.moveToSecretStore(&context, [&](bool answered, int count) { moved = {answered, count}; });
    ASSERT_TRUE(waitFor([&] { return moved.has_value(); }));
    EXPECT_EQ(*moved, std::make_pair(false, 0));
    EXPECT_EQ(rows(QStringLiteral("select password from tableAccount")), QStringList{password});

    // Another pass phrase cannot read it.
    box->setZipPass(QStringLiteral("other!!1"));
    // The same store object could read this ciphertext a moment ago, so the pass phrase is taken
    // from the box at each call and not kept from construction.
    EXPECT_FALSE(store.decryptPassword(password).has_value());
}

// One account runs through the whole test, so each step starts from the state the step before it
// left.
TEST_F(AccountStoreTest, FieldRulesForPortPasswordAndBlankAccounts)
{
    AccountStore store(*box);
    AccountObj account;
    // A blank new account is never stored.
    account.setModified(true);
    // Success does not mean that a row exists: a blank account returns true and writes nothing,
    // even when it is marked as modified.
    ASSERT_TRUE(store.saveAccount(account));
    EXPECT_TRUE(rows(QStringLiteral("select * from tableAccount")).isEmpty());

    struct PortCase
    {
        const char *typed;
        const char *shown;
        qint64 stored;
        bool refused;
    };
    // 587 comes first so that the 0 after it shows a real change back to 465. Zero and empty text
    // fall back silently, while 70000 lies above the highest port, 65535, and also yields a
    // refusal text.
    for (const PortCase &c : {PortCase{"587", "587", 587, false}, PortCase{"0", "465", 465, false},
                              PortCase{"", "465", 465, false}, PortCase{"70000", "465", 465, true}}) {
        const AccountFields::Outcome outcome = edit(account, AccountFields::Field::Port, QString::fromLatin1(c.typed), store);
        EXPECT_EQ(outcome.shownText, QString::fromLatin1(c.shown)) << c.typed;
        EXPECT_EQ(account.port(), c.stored) << c.typed;
        EXPECT_EQ(!outcome.refusal.isEmpty(), c.refused) << c.typed;
    }

    // A typed password waits for its save; typing it again changes nothing.
    EXPECT_TRUE(edit(account, AccountFields::Field::Password, QStringLiteral("first secret"), store).changed);
    EXPECT_EQ(account.pendingPassword(), QStringLiteral("first secret"));
    EXPECT_TRUE(account.password().isEmpty());
    EXPECT_FALSE(edit(account, AccountFields::Field::Password, QStringLiteral("first secret"), store).changed);
    // Once stored, leaving the placeholder or clearing the field keeps it.
    account.setPendingPassword(std::nullopt);
    account.setPassword(store.encryptPassword(QStringLiteral("first secret")));
    const QString stored = account.password();
    const QString placeholder = AccountFields::passwordPlaceholder(account);
    // The placeholder is the first ten characters of the ciphertext. An edit that returns exactly
    // this text counts as untouched, so it must not be taken for a new password.
    EXPECT_EQ(placeholder, stored.left(10));
    for (const QString &typed : {placeholder, QString()}) {
        EXPECT_FALSE(edit(account, AccountFields::Field::Password, typed, store).changed);
        EXPECT_EQ(account.password(), stored);
        EXPECT_FALSE(account.pendingPassword());
    }
    // Text that is neither empty nor the placeholder becomes the new pending password.
    edit(account, AccountFields::Field::Password, QStringLiteral("second"), store);
    EXPECT_EQ(account.pendingPassword(), QStringLiteral("second"));

    edit(account, AccountFields::Field::Username, QStringLiteral("user"), store);
    ASSERT_TRUE(store.saveAccount(account));
    EXPECT_EQ(rows(QStringLiteral("select port from tableAccount")), QStringList({QStringLiteral("465")}));
    // An update names its row by a bound identifier and keeps quotes.
    edit(account, AccountFields::Field::Fullname, QStringLiteral("O'Hara"), store);
    ASSERT_TRUE(store.saveAccount(account));
    EXPECT_EQ(store.loadAccounts().first().fullname(), QStringLiteral("O'Hara"));
    // No step sets a description. It reads back as the username, although a full name is present.
    EXPECT_EQ(store.loadAccounts().first().description(), QStringLiteral("user"));
    ASSERT_TRUE(store.deleteAccount(account));
    EXPECT_TRUE(store.loadAccounts().isEmpty());
}
