/*
 * Draws a bar into an off-screen image to check single pixels, switches the stored appearance and
 * the system's dark state to see which one decides, and drags a simulated mouse over an index
 * strip. The drawing tests pass the dark flag in themselves, so they do not depend on the stored
 * setting. The strip reports through a recording delegate, whose list keeps order and repeats.
 */
#include "foundation/Defaults.h"
#include "kit/KitAppearance.h"
#include "kit/KitLabel.h"
#include "list/RegisterView.h"
#include "list/RegisterViewDelegate.h"
#include "controls/SCGradiantView.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// The image starts fully transparent, so a pixel the bar leaves alone keeps alpha 0.
QImage paint(const SCGradiantView &bar, bool dark)
{
    QImage image(bar.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    bar.drawBar(painter, QSizeF(bar.size()), dark);
    return image;
}

TEST(SCGradiantView, ClearFramelessBarDrawsOnlyItsLineRect)
{
    SCGradiantView bar;
    bar.resize(100, 30);
    bar.setClearBackground(true);
    bar.setNoFrame(true);
    EXPECT_EQ(paint(bar, false), [&] {
        QImage empty(100, 30, QImage::Format_ARGB32);
        empty.fill(Qt::transparent);
        return empty;
    }());
    // Bottom-up: a rectangle at y 0 lies along the bar's foot.
    bar.setLineRect(QRectF(10, 0, 20, 1));
    // In a bar 30 high, the rectangle's foot row is image row 29. It spans x 10 to 29, so 15 lies
    // inside and 50 outside.
    const QImage image = paint(bar, false);
    EXPECT_EQ(image.pixel(15, 29), QColor::fromRgbF(0.52f, 0.52f, 0.52f).rgb());
    EXPECT_EQ(qAlpha(image.pixel(15, 0)), 0);
    EXPECT_EQ(qAlpha(image.pixel(50, 29)), 0);
}

TEST(SCGradiantView, GradientFramesAndLines)
{
    SCGradiantView bar;
    bar.resize(100, 30);
    bar.setTopLine(true);
    const QImage light = paint(bar, false);
    EXPECT_EQ(light.pixel(50, 0), QColor::fromRgbF(0.69f, 0.69f, 0.69f).rgb());  // top line
    EXPECT_EQ(light.pixel(50, 29), QColor::fromRgbF(0.69f, 0.69f, 0.69f).rgb()); // bottom line
    // Rows 2 and 27 keep clear of the lines in rows 0 and 29.
    EXPECT_GT(light.pixelColor(50, 2).lightnessF(), light.pixelColor(50, 27).lightnessF()); // lighter at the top
    const QImage dark = paint(bar, true);
    EXPECT_LT(dark.pixelColor(50, 15).lightnessF(), 0.35);
}

TEST(SCGradiantView, AppearanceChoiceOverridesTheDesktop)
{
    Defaults::useFile(vendaro::test::freshFolder("bars") + "/settings.ini");
    KitAppearance::setSystemIsDark(true);
    // 1 stays light on a dark system, 0 follows the system and 2 stays dark on a light one. Each
    // change must show in the very next call.
    Defaults::setInteger(QStringLiteral("UiAppearance"), 1);
    EXPECT_FALSE(SCGradiantView::barIsDark());
    Defaults::setInteger(QStringLiteral("UiAppearance"), 0);
    EXPECT_TRUE(SCGradiantView::barIsDark());
    KitAppearance::setSystemIsDark(false);
    EXPECT_FALSE(SCGradiantView::barIsDark());
    Defaults::setInteger(QStringLiteral("UiAppearance"), 2);
    EXPECT_TRUE(SCGradiantView::barIsDark());
}

struct IndexRecorder : RegisterViewDelegate
{
    QList<qint64> sections;
    void indexPressedForSection(qint64 section) override { sections << section; }
};

// The point is in root's coordinates and is mapped for the target. A release reports no button as
// still held.
void send(QWidget *root, QWidget *target, QEvent::Type type, const QPointF &point)
{
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, target->mapFrom(root, point), root->mapToGlobal(point), Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

TEST(RegisterView, TouchesAndDragsReportTheEntriesPassedOver)
{
    RegisterView strip(QRectF(0, 0, 32, 300));
    IndexRecorder delegate;
    strip.setDelegate(&delegate);
    for (int i = 0; i < 5; ++i) {
        auto *label = new KitLabel(QRectF(0, i * 28, 32, 28));
        label->setTag(i);
        strip.addSubview(label);
    }
    strip.show();
    // This label gets every later event, even for points outside it, as a widget does in Qt while
    // the button is held.
    QWidget *first = strip.childAt(10, 10);
    ASSERT_NE(first, nullptr);
    send(&strip, first, QEvent::MouseButtonPress, QPointF(10, 10));
    send(&strip, first, QEvent::MouseMove, QPointF(10, 30));
    send(&strip, first, QEvent::MouseMove, QPointF(10, 56)); // on the border: the lower entry
    send(&strip, first, QEvent::MouseMove, QPointF(-40, 60)); // off to the side
    send(&strip, first, QEvent::MouseMove, QPointF(10, 200)); // below every entry
    send(&strip, first, QEvent::MouseMove, QPointF(10, 100));
    send(&strip, first, QEvent::MouseButtonRelease, QPointF(10, 100));
    // With entries 28 high, y 10, 30, 56 and 100 fall in 0, 1, 2 and 3. The point at the side adds
    // no second 2, y 200 is past the end at 140, and the release adds nothing.
    EXPECT_EQ(delegate.sections, (QList<qint64>{0, 1, 2, 3}));
}

} // namespace
