/*
 * Runs AccountStore and SecretStore against a real keyring daemon on a private session bus.
 * PrivateSecretService starts the bus, then the daemon, and is shared by the whole suite. The
 * tests save an account, store or move its password and compare the account row, which should hold
 * just a mark, with what the secret store returns. The stores answer through callbacks, so a test
 * keeps the answer in an optional and lets waitFor run until it is filled.
 */
#include "MailingFixture.h"
#include "WaitFor.h"

#include "crypto/SecretStore.h"
#include "mailing/AccountStore.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using vendaro::test::waitFor;

namespace {

// A Secret Service of the tests' own: a session bus without service
// activation, and a keyring daemon on it whose login keyring is created and
// unlocked with a test password given on its standard input. Its files stay
// in a temporary folder; nothing reaches the user's own keyring.
class PrivateSecretService
{
public:
    // Starts both processes in order and returns true once the keyring has answered a request. On
    // failure it returns false with the reason in why, and whatever was already started is left
    // for the destructor to stop.
    bool start(QString *why)
    {
        if (!m_folder.isValid())
            return fail(why, QStringLiteral("no temporary folder"));
        const QString runtime = m_folder.filePath(QStringLiteral("run"));
        const QString home = m_folder.filePath(QStringLiteral("home"));
        QDir().mkpath(runtime);
        QDir().mkpath(home);
        // A runtime directory has to belong to its user alone, with mode 0700, as the XDG base
        // directory rules demand. The bus socket and the daemon's own files go here.
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

        // Without activation a request sent before the daemon is there
        // fails at once, instead of starting a second daemon that would ask
        // a prompt nobody answers.
        const QString config = m_folder.filePath(QStringLiteral("bus.conf"));
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly))
            return fail(why, QStringLiteral("bus configuration not written"));
        file.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                   "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                   "<busconfig><type>session</type><listen>unix:dir="
                   + QFile::encodeName(runtime)
                   + "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                     "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                     "<allow own=\"*\"/></policy></busconfig>\n");
        file.close();

        // With --nofork the bus stays a direct child, so the destructor can stop it through this
        // QProcess. --print-address is needed because unix:dir lets the bus pick the socket name
        // itself.
        m_bus.start(QStringLiteral("dbus-daemon"),
                    {QStringLiteral("--nofork"), QStringLiteral("--print-address"),
                     QStringLiteral("--config-file=") + config});
        if (!m_bus.waitForStarted(10000))
            return fail(why, QStringLiteral("dbus-daemon: ") + m_bus.errorString());
        // The wait also ends when the bus exits, so a bad start is reported without the full 20
        // seconds. canReadLine is then asked again to tell an address from an exit.
        if (!waitFor([&] { return m_bus.canReadLine() || m_bus.state() != QProcess::Running; }, 20000)
            || !m_bus.canReadLine())
            return fail(why, QStringLiteral("dbus-daemon printed no address: ") + QString::fromLocal8Bit(m_bus.readAllStandardError()));
        const QByteArray address = m_bus.readLine().trimmed();
        // Set in the test process as well, because the SecretStore code runs here and has to reach
        // the private bus. This has to come before its first request.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromLocal8Bit(address));
        // The home and XDG folders decide where the daemon keeps its keyring files, so all of them
        // point into the temporary folder. Without DISPLAY it cannot open a prompt on the desktop.
        environment.insert(QStringLiteral("HOME"), home);
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        environment.remove(QStringLiteral("DISPLAY"));
        m_keyring.setProcessEnvironment(environment);
        m_keyring.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_keyring.start(QStringLiteral("gnome-keyring-daemon"),
                        {QStringLiteral("--foreground"), QStringLiteral("--unlock"),
                         QStringLiteral("--components=secrets")});
        if (!m_keyring.waitForStarted(10000))
            return fail(why, QStringLiteral("gnome-keyring-daemon: ") + m_keyring.errorString());
        m_keyring.write("test password");
        // The daemon reads the password up to the end of its input, so the channel has to be
        // closed or it would keep waiting. No newline is written, as it would become part of the
        // password.
        m_keyring.closeWriteChannel();

        // Ready once the store answers a question about a missing entry.
        QObject context;
        bool answered = false;
        const bool ready = waitFor(
            [&] {
                // A daemon that has exited ends the wait early. answered stays false in that case,
                // so the check after the wait still reports a failure.
                if (m_keyring.state() != QProcess::Running)
                    return true;
                std::optional<SecretStore::Result> probe;
                SecretStore::read(QStringLiteral("vendaro-test"), QStringLiteral("probe"), &context,
                                  [&](const SecretStore::Result &result) { probe = result; });
                if (!waitFor([&] { return probe.has_value(); }, 10000))
                    return false;
                // NotFound is the one good outcome: it means the service was reached and looked.
                // Another status makes waitFor ask again, for up to 60 seconds.
                answered = probe->status == SecretStore::Status::NotFound;
                return answered;
            },
            60000);
        if (!ready || !answered)
            return fail(why, QStringLiteral("the keyring daemon never answered"));
        return true;
    }

    // Stops the keyring before the bus it is connected to. Each process gets five seconds to end
    // after terminate and is killed if it does not. The temporary folder is removed after this
    // body, when nothing uses its files any more.
    ~PrivateSecretService()
    {
        for (QProcess *process : {&m_keyring, &m_bus}) {
            if (process->state() != QProcess::NotRunning) {
                process->terminate();
                if (!process->waitForFinished(5000))
                    process->kill();
                process->waitForFinished(5000);
            }
        }
    }

private:
    // Returns false so that a caller can set the reason and leave in one statement.
    static bool fail(QString *why, const QString &text)
    {
        *why = text;
        return false;
    }

    QTemporaryDir m_folder;
    QProcess m_bus;
    QProcess m_keyring;
};

// Starts the service once for the suite and shares it through static members. If the start fails,
// service stays null and the reason is kept, so each test fails in SetUp with that text and its
// body does not run.
class SecretStoreTest : public MailingFixture
{
protected:
    static void SetUpTestSuite()
    {
        service = new PrivateSecretService;
        if (!service->start(&serviceFailure)) {
            delete service;
            service = nullptr;
        }
    }
    static void TearDownTestSuite()
    {
        delete service;
        service = nullptr;
    }
    void SetUp() override
    {
        // Has to be set before the base class sets up, so that the private bus address is still in
        // place afterwards.
        keepSessionBus = true;
        MailingFixture::SetUp();
        ASSERT_TRUE(service) << serviceFailure.toStdString();
    }

    // Reads a secret directly, past AccountStore. An empty result stands for a missing entry as
    // well as for a read that failed; no answer at all is reported as a test failure too.
    std::optional<QString> inSecretStore(const QString &key)
    {
        std::optional<SecretStore::Result> result;
        SecretStore::read(AccountStore::secretService, key, &context,
                          [&](const SecretStore::Result &answer) { result = answer; });
        EXPECT_TRUE(waitFor([&] { return result.has_value(); }));
        if (!result || !result->ok())
            return std::nullopt;
        return result->secret;
    }

    std::shared_ptr<AccountObj> savedAccount(const QString &user)
    {
        auto account = std::make_shared<AccountObj>();
        account->setUsername(user);
        account->setHostname(QStringLiteral("smtp.example.org"));
        account->setModified(true);
        // EXPECT and not ASSERT, because an ASSERT can only be used in a function that returns
        // void.
        EXPECT_TRUE(AccountStore(*box).saveAccount(*account));
        return account;
    }

    static inline PrivateSecretService *service = nullptr;
    static inline QString serviceFailure;
    QObject context;
};

TEST_F(SecretStoreTest, APasswordLivesInTheSecretStoreAndTheRowHoldsNone)
{
    AccountStore store(*box);
    // The quote, the space and the letters beyond ASCII have to come back unchanged, which tests
    // both the quoting and the encoding on the way.
    const QString password = QStringLiteral("Pa'ss w\u00f6rd \u041f");
    std::shared_ptr<AccountObj> account = savedAccount(QStringLiteral("ann@example.org"));
    account->setPendingPassword(password);
    std::optional<AccountStore::PasswordStored> stored;
    store.storePassword(account, &context, [&](const AccountStore::PasswordStored &result) { stored = result; });
    ASSERT_TRUE(waitFor([&] { return stored.has_value(); }));
    EXPECT_TRUE(stored->ok) << stored->error.toStdString();
    // ok alone would not be enough: encrypted tells whether the password was kept in encrypted
    // form instead of going to the secret store.
    EXPECT_FALSE(stored->encrypted) << stored->error.toStdString();

    EXPECT_EQ(rows(QStringLiteral("select password from tableAccount")), QStringList{AccountStore::secretStoreMark});
    EXPECT_EQ(account->password(), AccountStore::secretStoreMark);
    EXPECT_FALSE(account->pendingPassword());
    EXPECT_EQ(inSecretStore(account->accountId()), password);

    // Read back through the store, as Verify and the sending read it.
    std::optional<AccountStore::PasswordRead> read;
    // Loaded anew, so the record knows only what the row holds, the mark, and the password has to
    // come from the secret store. value(0) gives an empty account if no row was loaded, where an
    // index would abort.
    const AccountObj fromRow = store.loadAccounts().value(0);
    store.readPassword(fromRow, &context, [&](const AccountStore::PasswordRead &result) { read = result; });
    ASSERT_TRUE(waitFor([&] { return read.has_value(); }));
    EXPECT_EQ(read->password, password) << read->error.toStdString();

    // A deleted account takes its secret along.
    ASSERT_TRUE(store.deleteAccount(fromRow));
    // deleteAccount reports nothing about the secret itself, so the test keeps reading until the
    // entry is gone.
    EXPECT_TRUE(waitFor([&] { return !inSecretStore(fromRow.accountId()); }));
}

TEST_F(SecretStoreTest, PasswordsKeptEncryptedMoveIntoTheStoreOnceItAnswers)
{
    AccountStore store(*box);
    // Stored while no secret store answered.
    std::shared_ptr<AccountObj> account = savedAccount(QStringLiteral("bob@example.org"));
    const QString encrypted = store.encryptPassword(QStringLiteral("old secret"));
    // Writes the encrypted text straight into the row, which gives the state the move starts from.
    ASSERT_TRUE(store.setStoredPassword(account->accountId(), encrypted));

    std::optional<std::pair<bool, int>> moved;
    store.moveToSecretStore(&context, [&](bool answered, int count) { moved = {answered, count}; });
    ASSERT_TRUE(waitFor([&] { return moved.has_value(); }));
    // The pair says that the secret store answered and that one password was moved, the single
    // account saved above.
    EXPECT_EQ(*moved, std::make_pair(true, 1));
    EXPECT_EQ(rows(QStringLiteral("select password from tableAccount")), QStringList{AccountStore::secretStoreMark});
    EXPECT_EQ(inSecretStore(account->accountId()), QStringLiteral("old secret"));

    // A record read before the move saves without writing the old text back.
    account->setPassword(encrypted);
    account->setFullname(QStringLiteral("Bob"));
    ASSERT_TRUE(store.saveAccount(*account));
    // The new full name proves that the save reached the row, so the mark beside it was kept by
    // saveAccount and not by a skipped write.
    EXPECT_EQ(rows(QStringLiteral("select fullname, password from tableAccount")),
              QStringList{QStringLiteral("Bob|") + AccountStore::secretStoreMark});
}

} // namespace
