// The popup that never takes the keyboard, and the observer that sees every
// press without taking it.

#include "ui/MousePressObserver.h"
#include "ui/PopupWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

// One reported press; the position the observer also passes is not kept.
struct Press
{
    QWidget *widget;
    Qt::MouseButton button;
};

} // namespace

TEST(PopupWindow, ShowsAboveItsWindowWithoutTakingTheFocus)
{
    QWidget window;
    auto *field = new QLineEdit(&window);
    window.show();
    window.activateWindow();
    field->setFocus();
    // The focus checks below mean little without a window on screen, so the test stops here if it
    // does not appear.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // Built from the field, not from the window: overWindow() must give the top-level window the
    // field belongs to.
    PopupWindow popup(field);
    EXPECT_EQ(popup.overWindow(), &window);
    EXPECT_TRUE(popup.isWindow());
    EXPECT_TRUE(PopupWindow::neverActivates(&popup));
    // Placed before it is shown; the frame is read back after the events ran, so a shift made
    // while showing would be noticed.
    popup.setGlobalFrame(QPoint(40, 70), QSize(140, 80));
    popup.show();
    QApplication::processEvents();
    EXPECT_TRUE(popup.isVisible());
    EXPECT_EQ(popup.globalFrame(), QRect(40, 70, 140, 80));
    EXPECT_EQ(QApplication::focusWidget(), field) << "the field keeps the keyboard";
    // Checks only that the popup is not active. No active window at all also passes, since the
    // platform may refuse to activate one.
    EXPECT_NE(QApplication::activeWindow(), &popup);
}

TEST(MousePressObserver, ReportsEachPressOnceAndLetsItThrough)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *button = new QPushButton(QStringLiteral("Press"), &window);
    auto *label = new QWidget(&window);
    layout->addWidget(button);
    layout->addWidget(label);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // Declared before the observer and so destroyed after it, because the handler writes to this
    // list by reference.
    QList<Press> presses;
    MousePressObserver observer(
        [&presses](QWidget *widget, const QPoint &, Qt::MouseButton b) { presses.append({widget, b}); });
    QSignalSpy clicked(button, &QPushButton::clicked);

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1) << "the press still reached the button";
    // A plain widget does not take the press; Qt hands it up to the window
    // as the same event, which is not reported again.
    QTest::mouseClick(label, Qt::RightButton);
    QTest::mouseClick(label, Qt::MiddleButton);
    // Three clicks were made and two reports are expected: left on the button and right on the
    // label. The middle press adds none.
    ASSERT_EQ(presses.size(), 2);
    EXPECT_EQ(presses.at(0).widget, button);
    EXPECT_EQ(presses.at(0).button, Qt::LeftButton);
    EXPECT_EQ(presses.at(1).widget, label);
    EXPECT_EQ(presses.at(1).button, Qt::RightButton);

    observer.stop();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(presses.size(), 2);
    // The click after stop() still reaches the button, though the observer no longer reports it.
    EXPECT_EQ(clicked.count(), 2);
}

TEST(MousePressObserver, MayEndItselfFromItsHandler)
{
    QWidget window;
    window.resize(100, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    int seen = 0;
    // Captured by reference because the handler needs the pointer before the observer exists; it
    // is set by the time the first click arrives.
    MousePressObserver *observer = nullptr;
    observer = new MousePressObserver([&seen, &observer](QWidget *, const QPoint &, Qt::MouseButton) {
        ++seen;
        delete observer;
        observer = nullptr;
    });
    QTest::mouseClick(&window, Qt::LeftButton);
    QTest::mouseClick(&window, Qt::LeftButton);
    // The first click deleted the observer, so the second has nobody to count it.
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(observer, nullptr);
}
