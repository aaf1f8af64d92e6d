// The desktop services the launch adds to the platform layer: the Alt key
// test, stored frames, desktop entry commands and the activation state.

#include "ui/ApplicationEvents.h"
#include "ui/CalendarLauncher.h"
#include "EventLoop.h"
#include "ui/KeyboardModifiers.h"
#include "MockControllers.h"
#include "TestEnvironment.h"
#include "ui/WindowFrame.h"

#include <QFile>
#include <QSignalSpy>
#include <QWidget>
#include <gtest/gtest.h>

// Alt together with Shift still counts, so the test has to look for the Alt bit and not compare
// the whole value. Qt has a modifier of its own for the group switch key, which counts as well.
TEST(KeyboardModifiersTest, EitherAltKeyCountsAndNoOtherModifier)
{
    struct Case
    {
        Qt::KeyboardModifiers modifiers;
        bool option;
    };
    for (const Case &c : {Case{Qt::AltModifier, true}, Case{Qt::GroupSwitchModifier, true},
                          Case{Qt::AltModifier | Qt::ShiftModifier, true}, Case{Qt::ShiftModifier, false},
                          Case{Qt::ControlModifier, false}, Case{Qt::MetaModifier, false},
                          Case{Qt::NoModifier, false}}) {
        SCOPED_TRACE(int(c.modifiers));
        EXPECT_EQ(KeyboardModifiers::isOptionKeyDown(c.modifiers), c.option);
    }
}

// The text reads {{x, y}, {width, height}} with y measured from the bottom of the screen, so both
// directions have to convert it the same way. Without a window the frame is an empty rectangle.
TEST(WindowFrameTest, FrameTextRoundTripsBottomUp)
{
    QWidget window;
    WindowFrame::setFrameFromText(&window, QStringLiteral("{{30, 45}, {400, 300}}"));
    EXPECT_EQ(WindowFrame::frameText(&window), QStringLiteral("{{30, 45}, {400, 300}}"));
    EXPECT_EQ(WindowFrame::frame(nullptr), QRectF());
}

TEST(CalendarLauncherTest, ExecLinesBecomeArgumentListsWithoutFieldCodes)
{
    struct Case
    {
        QString exec;
        QStringList arguments;
    };
    // Field codes disappear even inside quotes, as "%c" does, while "%%" becomes a single percent
    // sign. Quotes keep a path with spaces in one piece, and ";rm" remains an ordinary argument
    // because no shell reads the line. A blank line gives no arguments.
    const QList<Case> cases = {
        {"gnome-calendar %U", {"gnome-calendar"}},
        {"\"/opt/My Calendar/bin/cal\" --new-window %f", {"/opt/My Calendar/bin/cal", "--new-window"}},
        {"korganizer -caption \"%c\" %i", {"korganizer", "-caption"}},
        {"app --rate=100%%", {"app", "--rate=100%"}},
        {"evolution \"say \\\"hi\\\"\" ;rm", {"evolution", "say \"hi\"", ";rm"}},
        {"   ", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.exec.toStdString());
        EXPECT_EQ(CalendarLauncher::execArguments(c.exec), c.arguments);
    }
}

TEST(CalendarLauncherTest, ExecLineComesFromTheMainGroupOnly)
{
    const QString path = vendaro::test::freshFolder(QStringLiteral("desktop")) + QStringLiteral("/cal.desktop");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The action's group comes first on purpose: taking the first Exec line of the file would give
    // "cal --new".
    file.write("[Desktop Action New]\nExec=cal --new\n\n[Desktop Entry]\nName=Cal\nExec=cal %u\n");
    file.close();
    EXPECT_EQ(CalendarLauncher::execLineOfDesktopFile(path), QStringLiteral("cal %u"));
    EXPECT_EQ(CalendarLauncher::execLineOfDesktopFile(path + QStringLiteral(".missing")), QString());
}

TEST(ApplicationEventsTest, ActivationCountsOnlyOnceItHasSettled)
{
    ApplicationEvents events;
    QSignalSpy active(&events, &ApplicationEvents::didBecomeActive);
    QSignalSpy resigned(&events, &ApplicationEvents::willResignActive);
    // Twice the settling time, long enough for a change that was wrongly accepted to be reported.
    const int settled = ApplicationEvents::settleMilliseconds * 2;
    events.noteState(Qt::ApplicationActive);
    ASSERT_TRUE(vendaro::test::waitUntil([&] { return active.count() == 1; }));
    EXPECT_TRUE(events.isActive());

    // The focus moving between two windows of the program: no change.
    events.noteState(Qt::ApplicationInactive);
    events.noteState(Qt::ApplicationActive);
    vendaro::test::spin(settled);
    EXPECT_EQ(resigned.count(), 0);
    EXPECT_EQ(active.count(), 1);

    // This time no activation follows, so the resignation is reported, but only after the settling
    // time and not within the call.
    events.noteState(Qt::ApplicationInactive);
    EXPECT_EQ(resigned.count(), 0);
    ASSERT_TRUE(vendaro::test::waitUntil([&] { return resigned.count() == 1; }));
    EXPECT_FALSE(events.isActive());
}
