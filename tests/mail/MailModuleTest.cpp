/*
 * Checks that the mail code lives in a module loaded on demand, and that its absence is reported,
 * not fatal. The first test looks at the libraries mapped into the process before and after a
 * message is built, the second gives the loader unusable paths, and the third runs a session that
 * has no module. Completions arrive through the event loop, so that test has to keep the loop
 * running until they come.
 */
#include "MappedLibraries.h"

#include "WaitFor.h"

#include "mail/MailModule.h"
#include "mail/MessageBuilder.h"
#include "mail/SmtpSession.h"

#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using vendaro::test::waitFor;

using vendaro::test::libraryMapped;

namespace {

// vmime and the libraries behind it are not loaded by a start: the first
// message built loads them.
TEST(MailModuleTest, TheMailLibrariesAreLoadedWithTheFirstMessageOnly)
{
    // Holds only while nothing earlier in the same process has built a message, because a mapping
    // made once would be seen here too.
    ASSERT_FALSE(libraryMapped("libvmime")) << "vmime was mapped before any message was built";
    MailMessage message;
    message.from = {QString(), QStringLiteral("sender@example.org")};
    message.to = {{QString(), QStringLiteral("to@example.org")}};
    message.body = QStringLiteral("Hello");
    const BuiltMessage built = MessageBuilder::build(message);
    ASSERT_TRUE(built.ok()) << built.error.toStdString();
    EXPECT_TRUE(built.data.contains("Hello"));
    EXPECT_TRUE(libraryMapped("libvmime"));
    // Repeated calls return the same module.
    EXPECT_EQ(MailModule::shared(), MailModule::shared());
}

TEST(MailModuleTest, AMissingOrForeignModuleIsReportedWithItsPath)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("libvendaro-mail.so"));
    QString error;
    // The folder is new and empty, so the path cannot exist.
    EXPECT_EQ(MailModule::loadFrom({missing}, &error), nullptr);
    EXPECT_TRUE(error.contains(missing)) << error.toStdString();

    // A shared object that is no mail module of this build.
    const QString foreign = QDir(QLibraryInfo::path(QLibraryInfo::LibrariesPath)).filePath(QStringLiteral("libQt6Core.so.6"));
    ASSERT_TRUE(QFileInfo(foreign).isFile()) << foreign.toStdString();
    // Cleared so that the text of the first attempt cannot satisfy the next check.
    error.clear();
    // The missing path comes first, so an error naming the second shows that the loader went on to
    // it.
    EXPECT_EQ(MailModule::loadFrom({missing, foreign}, &error), nullptr);
    EXPECT_TRUE(error.contains(foreign) && error.contains(QLatin1String("another version"))) << error.toStdString();
}

// Without its module a session still answers every operation, later and on
// the main thread as always, with a failure that says why; a session that
// is gone answers nothing.
TEST(MailModuleTest, ASessionWithoutItsModuleFailsEveryOperationWithTheReason)
{
    const QString why = QStringLiteral("no mail module (libvendaro-mail.so) in /nowhere");
    SmtpSession session(SmtpAccount(), nullptr, why);
    QObject receiver;
    // An empty optional means that no answer has come yet, which a plain result could not express.
    std::optional<SmtpResult> checked;
    std::optional<SmtpResult> sent;
    session.checkAccount(&receiver, [&](const SmtpResult &result) { checked = result; });
    session.sendMessage(QStringLiteral("a@example.org"), {QStringLiteral("b@example.org")}, QByteArray("x"), &receiver,
                        [&](const SmtpResult &result) { sent = result; });
    EXPECT_FALSE(checked) << "a completion came before the call returned";
    ASSERT_TRUE(waitFor([&] { return checked && sent; }));
    for (const SmtpResult &result : {*checked, *sent}) {
        EXPECT_EQ(result.kind, SmtpResult::Kind::Connection);
        EXPECT_TRUE(result.errorText.contains(why)) << result.errorText.toStdString();
    }
    EXPECT_FALSE(session.offersSmtpUtf8());
    // Both operations are finished by now, so there is nothing left to cancel.
    session.cancelRunning();

    bool answered = false;
    auto gone = std::make_unique<SmtpSession>(SmtpAccount(), nullptr, why);
    gone->checkAccount(&receiver, [&](const SmtpResult &) { answered = true; });
    // The session goes before the event loop has run, so its answer is still due at this point.
    gone.reset();
    bool later = false;
    // Queued behind the request as a marker: an answer already waiting for this receiver would be
    // delivered before it. Once the marker has run, a missing answer is really missing and not
    // just late.
    QMetaObject::invokeMethod(&receiver, [&] { later = true; }, Qt::QueuedConnection);
    ASSERT_TRUE(waitFor([&] { return later; }));
    EXPECT_FALSE(answered);
}

} // namespace
