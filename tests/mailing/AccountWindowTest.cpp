#include "MailingFixture.h"
#include "SmtpTestServer.h"
#include "WaitFor.h"

#include "core/StoredFormats.h"
#include "mailing/AccountPreferencesViewController.h"
#include "mailing/AccountStore.h"
#include "settings/PreferencesWindowControllerImpl.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QLineEdit>
#include <QPushButton>

using vendaro::test::waitFor;
using Field = AccountFields::Field;

namespace {

// The Accounts pane as the user meets it: in the preferences window, whose
// toolbar carries its Edit and Done button.
class AccountWindowTest : public MailingFixture
{
protected:
    void SetUp() override
    {
        MailingFixture::SetUp();
        auto owned = std::make_unique<AccountPreferencesViewController>();
        pane = owned.get();
        pane->setToolBox(box.get());
        pane->setVerifyTimeoutMilliseconds(5000);
        PreferencesWindowControllerImpl::Panes panes;
        panes.push_back(std::move(owned));
        window = std::make_unique<PreferencesWindowControllerImpl>(std::move(panes), QStringLiteral("Accounts"));
        window->setToolBox(box.get());
    }
    void TearDown() override
    {
        window.reset();
        MailingFixture::TearDown();
    }

    // A saved account, selected when the pane opens.
    void storeAccount(int port, const QString &user, const QString &password)
    {
        AccountStore store(*box);
        AccountObj account;
        account.setEmailAddress(user);
        account.setUsername(user);
        account.setHostname(QStringLiteral("localhost"));
        account.setPort(port);
        account.setPassword(store.encryptPassword(password));
        account.setModified(true);
        ASSERT_TRUE(store.saveAccount(account));
        StoredFormats::writeUserDefaultsStringValue(QStringLiteral("selectedAccountId"), account.accountId());
    }

    void type(Field which, const QString &text)
    {
        QLineEdit *edit = pane->field(which);
        edit->setFocus();
        edit->setText(text);
        Q_EMIT edit->editingFinished();
    }

    void verify()
    {
        pane->verifyButton()->click();
        ASSERT_TRUE(waitFor([&] { return !pane->resultImageName().isEmpty(); }, 120000));
    }

    AccountPreferencesViewController *pane = nullptr;
    std::unique_ptr<PreferencesWindowControllerImpl> window;
};

TEST_F(AccountWindowTest, TheToolbarsEditButtonOpensASavedAccountAndDoneStoresItForTheNextVerify)
{
    SmtpTestServer::TrustTestCa trust;
    SmtpTestServer server;
    ASSERT_TRUE(server.isRunning());
    storeAccount(1, server.options().user, QStringLiteral("wrong"));

    window->showWindow();
    ASSERT_TRUE(waitFor([&] { return pane->currentAccount() && !pane->currentAccount()->accountId().isEmpty(); }));
    // No secret store answers here: the pane says once that the password
    // stays encrypted in the database.
    ASSERT_TRUE(waitFor([&] { return pane->errorLabel()->isVisible(); }));
    EXPECT_TRUE(pane->errorLabel()->text().contains(QStringLiteral("encrypted"))) << pane->errorLabel()->text().toStdString();
    QPushButton *right = window->buttonRight();
    ASSERT_TRUE(right);
    EXPECT_EQ(right->text(), QStringLiteral("Edit"));
    EXPECT_TRUE(pane->field(Field::Hostname)->isReadOnly());

    right->click();
    ASSERT_TRUE(window->buttonRight());
    EXPECT_EQ(window->buttonRight()->text(), QStringLiteral("Done"));
    for (Field which : {Field::Fullname, Field::Username, Field::Password, Field::Hostname, Field::Port})
        EXPECT_FALSE(pane->field(which)->isReadOnly()) << int(which);

    type(Field::Port, QString::number(server.port()));
    type(Field::Password, server.options().password);
    window->buttonRight()->click();
    EXPECT_EQ(window->buttonRight()->text(), QStringLiteral("Edit"));
    EXPECT_TRUE(pane->field(Field::Port)->isReadOnly());
    const AccountStore store(*box);
    EXPECT_EQ(store.loadAccounts().value(0).port(), server.port());
    ASSERT_TRUE(waitFor([&] {
        return store.decryptPassword(store.loadAccounts().value(0).password()) == server.options().password;
    }));
    EXPECT_FALSE(pane->errorLabel()->isVisible()) << "said once: " << pane->errorLabel()->text().toStdString();

    verify();
    EXPECT_EQ(pane->resultImageName(), QStringLiteral("okBlue")) << pane->errorLabel()->text().toStdString();
}

TEST_F(AccountWindowTest, ALongCertificateErrorCanBeReadWhole)
{
    // The server's certificate comes from a CA this test does not trust.
    SmtpTestServer server;
    ASSERT_TRUE(server.isRunning());
    storeAccount(server.port(), server.options().user, server.options().password);
    window->showWindow();
    ASSERT_TRUE(waitFor([&] { return pane->verifyButton()->isVisible(); }));
    verify();
    EXPECT_EQ(pane->resultImageName(), QStringLiteral("failed7"));
    QLabel *error = pane->errorLabel();
    ASSERT_FALSE(error->text().isEmpty());
    // The label wraps and is as high as its text: what the area beside
    // Verify cannot show is scrolled to, never cut off.
    ASSERT_TRUE(waitFor([&] { return error->isVisible(); }));
    EXPECT_TRUE(error->wordWrap());
    // The pane lays itself out again at a later turn of the loop.
    waitFor([&] { return error->height() >= error->heightForWidth(error->width()); });
    EXPECT_GE(error->height(), error->heightForWidth(error->width())) << error->text().toStdString();
    EXPECT_EQ(error->toolTip(), error->text());
    // Here the text is longer than the area: its scroll bar reaches the end,
    // and the area stays inside the pane.
    auto *area = qobject_cast<QScrollArea *>(error->parentWidget() ? error->parentWidget()->parentWidget() : nullptr);
    ASSERT_NE(area, nullptr);
    ASSERT_GT(error->height(), area->viewport()->height());
    EXPECT_TRUE(waitFor([&] {
        return area->verticalScrollBar()->isVisible()
               && area->verticalScrollBar()->maximum() == error->height() - area->viewport()->height();
    }));
    EXPECT_EQ(area->verticalScrollBar()->maximum(), error->height() - area->viewport()->height());
    EXPECT_TRUE(area->parentWidget()->rect().contains(area->geometry())) << "pane height " << area->parentWidget()->height();
}

} // namespace
