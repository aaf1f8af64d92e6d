#include "foundation/Defaults.h"
#include "ui/GeometryText.h"
#include "ui/ScreenKeeper.h"
#include "ui/UiCoordinates.h"
#include "ui/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

QRect screenArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

std::unique_ptr<QWidget> windowAt(const QRect &geometry)
{
    auto window = std::make_unique<QWidget>();
    window->setGeometry(geometry);
    window->show();
    return window;
}

} // namespace

TEST(UiCoordinates, FlipsAgainstThePrimaryScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // A frame touching the screen's top edge stands its height below the top, bottom-up.
    const QRectF topDown(10, screen.y(), 200, 100);
    const QRectF bottomUp = UiCoordinates::toBottomUp(topDown);
    EXPECT_DOUBLE_EQ(bottomUp.y(), screen.height() - 100.0);
    EXPECT_DOUBLE_EQ(bottomUp.x(), 10.0 - screen.x());
    EXPECT_EQ(UiCoordinates::toTopDown(bottomUp), topDown);
    EXPECT_EQ(UiCoordinates::mainScreenFrame(), QRectF(0, 0, screen.width(), screen.height()));
    EXPECT_EQ(UiCoordinates::mainScreenFrameText(),
              GeometryText::stringFromRect(QRectF(0, 0, screen.width(), screen.height())));
}

TEST(WindowPlacement, FormulasAndLimits)
{
    const QRectF main(100, 200, 1000, 700); // bottom-up: top edge at 900
    // 30 right of the list panel, 40 below the main window's top edge.
    EXPECT_EQ(WindowPlacement::positionForSize(QSizeF(300, 200), QPointF(30, 40), main, 250),
              QPointF(380, 900 - 200 - 40));
    EXPECT_EQ(WindowPlacement::pointForFrame(QRectF(380, 660, 300, 200), main, 250), QPointF(30, 40));

    // A stored point that would put the window at x 6000 gives x 0; y -1200 gives y 0.
    EXPECT_EQ(WindowPlacement::positionForSize(QSizeF(300, 200), QPointF(5650, 40), main, 250).x(), 0);
    EXPECT_EQ(WindowPlacement::positionForSize(QSizeF(300, 200), QPointF(30, 1900), main, 250).y(), 0);
    // The limits themselves still count as inside.
    EXPECT_EQ(WindowPlacement::positionForSize(QSizeF(0, 0), QPointF(4650, -2100), main, 250),
              QPointF(5000, 3000));
}

TEST(WindowPlacement, ChildComesBackAtItsOffsetAfterRestart)
{
    const QRect area = screenArea();
    const QString pointKey = QStringLiteral("test-window-point-") + UiCoordinates::mainScreenFrameText();
    const QString sizeKey = QStringLiteral("test-window-size");
    const double leftWidth = 120;
    const QPointF offset(15, 25);
    {
        auto main = windowAt(QRect(area.x() + 40, area.y() + 30, 500, 400));
        auto child = windowAt(QRect(0, 0, 200, 150));
        WindowPlacement::placeAtOffset(child.get(), main.get(), leftWidth, offset);
        EXPECT_EQ(child->frameGeometry().topLeft(), main->frameGeometry().topLeft() + QPoint(120 + 15, 25));
        child->resize(220, 160);
        WindowPlacement::savePlace(child.get(), main.get(), leftWidth, pointKey, sizeKey);
    }
    EXPECT_EQ(Defaults::string(pointKey), "{15, 25}");
    EXPECT_EQ(Defaults::string(sizeKey), "{220, 160}");

    // The next run: the main window comes back elsewhere, the child keeps its offset.
    auto main = windowAt(QRect(area.x() + 10, area.y() + 60, 500, 400));
    auto child = windowAt(QRect(0, 0, 100, 100));
    ASSERT_TRUE(WindowPlacement::restorePlace(child.get(), main.get(), leftWidth, pointKey, sizeKey));
    EXPECT_EQ(child->size(), QSize(220, 160));
    EXPECT_EQ(WindowPlacement::offsetOf(child.get(), main.get(), leftWidth), offset);

    EXPECT_FALSE(WindowPlacement::restorePlace(child.get(), main.get(), leftWidth, QStringLiteral("never-stored")));
}

TEST(WindowPlacement, PlaceOutsideEveryScreenIsBroughtBack)
{
    const QRect area = screenArea();
    auto main = windowAt(QRect(area.x(), area.y(), 400, 300));
    auto child = windowAt(QRect(0, 0, 200, 150));
    // Stored on a wider layout: far to the right, but within the formula's limits.
    WindowPlacement::placeAtOffset(child.get(), main.get(), 0, QPointF(area.width() + 2000, 50));
    EXPECT_TRUE(area.contains(child->frameGeometry())) << child->frameGeometry().x();
    EXPECT_EQ(child->frameGeometry().right(), area.right());

    // Above the top edge: pulled down to it.
    WindowPlacement::placeAtOffset(child.get(), main.get(), 0, QPointF(10, -900));
    EXPECT_EQ(child->frameGeometry().top(), area.top());
}

TEST(WindowPlacement, OnScreenKeepsVisibleFramesAndPinsOversizedOnes)
{
    const QRect area = screenArea();
    const QRect inside(area.x() + 5, area.y() + 5, 100, 100);
    EXPECT_EQ(WindowPlacement::onScreen(inside), inside);
    // Partly off the left edge: moved the least, just inside.
    EXPECT_EQ(WindowPlacement::onScreen(QRect(area.x() - 50, area.y() + 5, 100, 100)).x(), area.x());
    // Larger than the screen: its top left corner stays inside.
    const QRect huge(area.x() - 300, area.y() - 300, area.width() + 500, area.height() + 500);
    EXPECT_EQ(WindowPlacement::onScreen(huge).topLeft(), area.topLeft());
}

TEST(WindowPlacement, AWindowTallerThanTheScreenIsShrunkWhereItMayAndAFixedOneKeepsItsTopInside)
{
    const QRect area = screenArea();
    // Resizable, with its foot below the screen.
    QWidget tall;
    tall.setMinimumSize(100, 100);
    tall.setGeometry(area.x() + 20, area.y() + 145, 320, area.height() - 50);
    EXPECT_TRUE(WindowPlacement::keepOnScreen(&tall));
    EXPECT_TRUE(area.contains(tall.frameGeometry())) << tall.frameGeometry().y() << "+" << tall.height();
    EXPECT_EQ(tall.height(), area.height() - 50) << "moved up, not shrunk, where that is enough";

    tall.resize(320, area.height() + 300);
    EXPECT_TRUE(WindowPlacement::keepOnScreen(&tall));
    EXPECT_EQ(tall.height(), area.height());
    EXPECT_TRUE(area.contains(tall.frameGeometry()));

    // Its minimum is larger than the screen: as small as allowed, top left inside.
    QWidget fixed;
    fixed.setFixedSize(area.width() + 40, area.height() + 40);
    fixed.move(area.x() + 30, area.y() + 30);
    WindowPlacement::keepOnScreen(&fixed);
    EXPECT_EQ(fixed.size(), QSize(area.width() + 40, area.height() + 40));
    EXPECT_EQ(fixed.frameGeometry().topLeft(), area.topLeft());

    // Inside already: untouched.
    QWidget small;
    small.setGeometry(area.x() + 10, area.y() + 10, 100, 100);
    EXPECT_FALSE(WindowPlacement::keepOnScreen(&small));
    EXPECT_EQ(small.geometry(), QRect(area.x() + 10, area.y() + 10, 100, 100));
}

TEST(WindowPlacement, APlaceClampedToFitIsNotStoredAsTheUsersOffset)
{
    const QRect area = screenArea();
    const QString pointKey = QStringLiteral("clamped-window-point");
    Defaults::setString(pointKey, QStringLiteral("{60, 85}"));
    auto main = windowAt(QRect(area.x(), area.y(), 400, area.height() - 100));
    auto child = windowAt(QRect(0, 0, 200, 150));
    // {60, 85} would put the child's foot below the screen.
    child->resize(200, area.height() - 60);
    WindowPlacement::placeAtOffset(child.get(), main.get(), 0, QPointF(60, 85));
    EXPECT_TRUE(area.contains(child->frameGeometry()));
    EXPECT_TRUE(WindowPlacement::standsClamped(child.get()));
    WindowPlacement::savePlace(child.get(), main.get(), 0, pointKey);
    EXPECT_EQ(Defaults::string(pointKey), "{60, 85}");

    // Moved by the user: that place is theirs.
    child->move(child->pos() + QPoint(5, 0));
    EXPECT_FALSE(WindowPlacement::standsClamped(child.get()));
    WindowPlacement::savePlace(child.get(), main.get(), 0, pointKey);
    EXPECT_EQ(Defaults::string(pointKey),
              GeometryText::stringFromPoint(WindowPlacement::offsetOf(child.get(), main.get(), 0)));
    EXPECT_NE(Defaults::string(pointKey), "{60, 85}");

    // Shrunk to fit: neither that place nor that size is the user's.
    const QString sizeKey = QStringLiteral("clamped-window-size");
    Defaults::setString(sizeKey, QStringLiteral("{200, 150}"));
    child->setMinimumSize(100, 100);
    child->resize(200, area.height() + 200);
    ASSERT_TRUE(WindowPlacement::keepOnScreen(child.get()));
    ASSERT_TRUE(WindowPlacement::standsShrunk(child.get()));
    WindowPlacement::savePlace(child.get(), main.get(), 0, pointKey, sizeKey);
    EXPECT_EQ(Defaults::string(sizeKey), "{200, 150}");
    // Resized by the user: stored.
    child->resize(child->width() + 10, child->height() - 10);
    EXPECT_FALSE(WindowPlacement::standsShrunk(child.get()));
    WindowPlacement::savePlace(child.get(), main.get(), 0, pointKey, sizeKey);
    EXPECT_EQ(Defaults::string(sizeKey), GeometryText::stringFromSize(QSizeF(child->size())));
}

TEST(ScreenKeeper, EveryShownWindowComesUpInsideTheScreen)
{
    ScreenKeeper::install();
    ScreenKeeper::install();
    const QRect area = screenArea();
    QWidget window;
    window.setGeometry(area.right() - 100, area.bottom() - 50, 300, 200);
    window.show();
    EXPECT_TRUE(area.contains(window.frameGeometry())) << window.frameGeometry().x() << "," << window.frameGeometry().y();
    // A pop-up places itself (menus open where they fit).
    QWidget popup(nullptr, Qt::Popup);
    popup.setGeometry(area.right() - 10, area.y() + 10, 100, 100);
    popup.show();
    EXPECT_EQ(popup.geometry().x(), area.right() - 10);
}
