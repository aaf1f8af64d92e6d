/*
 * Operates the account preferences pane as a user would, through its fields, the Verify button and
 * the callbacks for showing and hiding, and compares what it shows with the rows of tableAccount.
 * Accounts load and passwords are stored asynchronously, so each test starts with appear() and
 * waits for a visible effect before it checks further. Leaving the pane with viewWillDisappear()
 * saves the account. The last test also logs in to a real SmtpTestServer.
 */
#include "MailingFixture.h"
#include "SmtpTestServer.h"
#include "WaitFor.h"

#include "core/GlobalLoc.h"
#include "mailing/AccountPreferencesViewController.h"
#include "mailing/AccountStore.h"
#include "mailing/TableControllerAccount.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using vendaro::test::waitFor;
using Field = AccountFields::Field;

class AccountPaneTest : public MailingFixture
{
protected:
    void SetUp() override
    {
        // The base class goes first because it provides the box that the pane is given below.
        MailingFixture::SetUp();
        pane = std::make_unique<AccountPreferencesViewController>();
        pane->setToolBox(box.get());
        pane->view()->show();
    }
    void TearDown() override
    {
        // The pane holds a plain pointer to the box, so it has to go before the base class cleans
        // up.
        pane.reset();
        MailingFixture::TearDown();
    }

    // Fields may be used only after this, once an account is loaded. A failed assertion here ends
    // just this helper, not the calling test.
    void appear()
    {
        pane->viewWillAppear();
        pane->viewDidAppear();
        ASSERT_TRUE(waitFor([&] { return pane->currentAccount() != nullptr; }));
    }

    void type(Field field, const QString &text)
    {
        QLineEdit *edit = pane->field(field);
        edit->setText(text);
        // setText() does not emit editingFinished; a line edit does that on Enter or loss of
        // focus. The signal is sent by hand so that the pane takes over the text.
        Q_EMIT edit->editingFinished();
    }

    std::unique_ptr<AccountPreferencesViewController> pane;
};

TEST_F(AccountPaneTest, AnEmptyTableShowsOneBlankEditableAccountAndTheAddressFillsTheUserName)
{
    appear();
    EXPECT_EQ(pane->tableController()->tableView()->rowCount(), 1);
    EXPECT_EQ(pane->field(Field::Port)->text(), QStringLiteral("465"));
    EXPECT_FALSE(pane->field(Field::EmailAddress)->isReadOnly());
    EXPECT_FALSE(pane->verifyButton()->isVisible());

    type(Field::EmailAddress, QStringLiteral("ann@example.org"));
    EXPECT_EQ(pane->field(Field::Username)->text(), QStringLiteral("ann@example.org"));
    // Port 0 cannot be used, and the field falls back to 465.
    type(Field::Port, QStringLiteral("0"));
    EXPECT_EQ(pane->field(Field::Port)->text(), QStringLiteral("465"));
    type(Field::Hostname, QStringLiteral("localhost"));
    EXPECT_TRUE(pane->verifyButton()->isVisible());

    // Leaving the pane stores the account; the password field then shows
    // the start of the stored text, and leaving it alone keeps it.
    type(Field::Password, QStringLiteral("secret"));
    pane->viewWillDisappear();
    EXPECT_EQ(rows(QStringLiteral("select username, port from tableAccount")),
              QStringList({QStringLiteral("ann@example.org|465")}));
    // The password is stored once the secret store answered (here: none
    // does, so it is kept encrypted).
    ASSERT_TRUE(waitFor([&] { return !rows(QStringLiteral("select password from tableAccount")).value(0).isEmpty(); }));
    const QString stored = rows(QStringLiteral("select password from tableAccount")).value(0);
    pane->viewWillAppear();
    // The id tells the stored account from the blank one, which is shown while the table is empty.
    ASSERT_TRUE(waitFor([&] { return pane->currentAccount() && !pane->currentAccount()->accountId().isEmpty(); }));
    // Shows ten characters of the encrypted text, never the password that was typed.
    EXPECT_EQ(pane->field(Field::Password)->text(), stored.left(10));
    EXPECT_TRUE(pane->field(Field::Password)->isReadOnly()) << "a saved account is edited after Edit";
}

TEST_F(AccountPaneTest, TheNoteThatPasswordsAreKeptEncryptedWaitsUntilThePaneIsShown)
{
    const QString note = GlobalLoc::localized(QStringLiteral("account-password-encrypted"));
    appear();
    type(Field::EmailAddress, QStringLiteral("ann@example.org"));
    type(Field::Hostname, QStringLiteral("localhost"));
    type(Field::Password, QStringLiteral("secret"));
    // Leaving the pane stores the password; no secret store answers, so it
    // is kept encrypted while the pane is hidden.
    pane->viewWillDisappear();
    ASSERT_TRUE(waitFor([&] { return !rows(QStringLiteral("select password from tableAccount")).value(0).isEmpty(); }));

    // The note was kept for the user's next look at the pane.
    pane->viewWillAppear();
    // Both callbacks are needed to count as shown, and the note has to survive from the hidden
    // phase until then.
    pane->viewDidAppear();
    EXPECT_TRUE(waitFor([&] { return pane->errorLabel()->text() == note && pane->errorLabel()->isVisible(); }))
        << pane->errorLabel()->text().toStdString();
}

TEST_F(AccountPaneTest, VerifyLogsInWithTheStoredPasswordAndShowsTheResult)
{
    SmtpTestServer::TrustTestCa trust;
    SmtpTestServer server;
    ASSERT_TRUE(server.isRunning());
    appear();
    type(Field::EmailAddress, server.options().user);
    type(Field::Hostname, QStringLiteral("localhost"));
    type(Field::Port, QString::number(server.port()));
    type(Field::Password, QStringLiteral("wrong"));
    pane->buttonVerifyPressed();
    // The image name is empty until the check has ended, so it serves as the sign that a result is
    // there.
    ASSERT_TRUE(waitFor([&] { return !pane->resultImageName().isEmpty(); }));
    EXPECT_EQ(pane->resultImageName(), QStringLiteral("failed7"));
    EXPECT_TRUE(pane->errorLabel()->text().contains(QStringLiteral("535"))) << pane->errorLabel()->text().toStdString();
    EXPECT_TRUE(pane->verifyButton()->isVisible());

    // A saved account is changed after Edit.
    pane->edit();
    type(Field::Password, server.options().password);
    // Also needed for the wait below, which would otherwise end at once on the old "failed7".
    EXPECT_TRUE(pane->resultImageName().isEmpty()) << "a new password clears the old result";
    pane->buttonVerifyPressed();
    ASSERT_TRUE(waitFor([&] { return !pane->resultImageName().isEmpty(); }));
    EXPECT_EQ(pane->resultImageName(), QStringLiteral("okBlue"));
    EXPECT_FALSE(pane->verifyButton()->isVisible());
    const AccountStore store(*box);
    // The new password may reach the table later than the login result reaches the pane, so the
    // stored text is decrypted again until it matches.
    EXPECT_TRUE(waitFor([&] {
        return store.decryptPassword(store.loadAccounts().value(0).password()) == server.options().password;
    }));
}
