/*
 * Checks how the content offset of a scroll view changes by direct call, by bringing a rectangle
 * into view, by animation and by wheel. The offset ties the results together: bounds starts at it,
 * and a subview's widget is placed at its frame minus the offset. In the scrolling tests it ends
 * between 0 and the content height minus the view height.
 */
#include "kit/KitScrollView.h"
#include "KitTestSupport.h"

#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// Counts layout passes in place of doing them.
struct Counting : KitScrollView
{
    using KitScrollView::KitScrollView;
    int layouts = 0;
    void layoutSubviews() override { ++layouts; }
};

TEST(KitScrollView, OffsetMovesSubviewsAndLaysOutAtOnce)
{
    Counting scroll(QRectF(0, 0, 100, 200));
    scroll.setContentSize(QSizeF(100, 1000));
    auto *child = new KitView(QRectF(0, 300, 100, 40));
    scroll.addSubview(child);
    // Lets the layouts due from the setup run first, so that the count below grows only through
    // the offset change.
    kittest::spin();
    const int before = scroll.layouts;
    int scrolled = 0;
    QObject::connect(&scroll, &KitScrollView::didScroll, [&] { ++scrolled; });
    scroll.setContentOffset(QPointF(0, 250));
    EXPECT_EQ(scroll.layouts, before + 1);
    EXPECT_EQ(scrolled, 1);
    // The frame stays in content coordinates while the widget moves: 300 - 250 puts it at 50.
    EXPECT_EQ(child->frame(), QRectF(0, 300, 100, 40));
    EXPECT_EQ(child->geometry().topLeft(), QPoint(0, 50));
    EXPECT_EQ(scroll.bounds(), QRectF(0, 250, 100, 200));
}

TEST(KitScrollView, ScrollRectToVisibleMovesAsLittleAsNeededInsideTheContent)
{
    KitScrollView scroll(QRectF(0, 0, 100, 200));
    scroll.setContentSize(QSizeF(0, 1000));
    struct Case
    {
        double start;
        QRectF rect;
        double expected;
    };
    // The view is 200 high. A rectangle ending at 540 needs offset 540 - 200 = 340, and the
    // largest offset is 1000 - 200 = 800.
    const Case cases[] = {
        {0, QRectF(0, 50, 100, 40), 0},       // already visible
        {0, QRectF(0, 500, 100, 40), 340},    // below: bottom edge comes into view
        {400, QRectF(0, 100, 100, 40), 100},  // above: top edge comes into view
        {0, QRectF(0, 500, 100, 300), 500},   // taller than the view: its top
        {0, QRectF(0, 950, 100, 200), 800},   // clamped to the content's end
        {300, QRectF(0, -50, 100, 10), 0},    // clamped to the content's start
    };
    for (const Case &c : cases) {
        // The cases share one view, so each sets its own start.
        scroll.setContentOffset(QPointF(0, c.start));
        scroll.scrollRectToVisible(c.rect, false);
        EXPECT_EQ(scroll.contentOffset().y(), c.expected) << c.rect.y();
    }
}

TEST(KitScrollView, AnimatedScrollEndsAtItsTarget)
{
    KitScrollView scroll(QRectF(0, 0, 100, 200));
    scroll.setContentSize(QSizeF(0, 1000));
    // While the animation runs, the target already holds the final offset.
    scroll.setContentOffset(QPointF(0, 300), true);
    EXPECT_TRUE(scroll.isScrollAnimating());
    EXPECT_EQ(scroll.targetContentOffset(), QPointF(0, 300));
    EXPECT_TRUE(vendaro::test::waitUntil([&scroll] { return !scroll.isScrollAnimating(); }));
    EXPECT_EQ(scroll.contentOffset(), QPointF(0, 300));
}

TEST(KitScrollView, WheelScrollsWithinTheContent)
{
    KitScrollView scroll(QRectF(0, 0, 100, 200));
    scroll.setContentSize(QSizeF(0, 300));
    auto wheel = [&](int angle) {
        QWheelEvent event(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, angle), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&scroll, &event);
    };
    // One notch of 120 scrolls 48 points. Ten more would add 480 but stop at 300 - 200 = 100, and
    // twenty back stop at 0.
    wheel(-120);
    EXPECT_EQ(scroll.contentOffset().y(), 48);
    wheel(-1200);
    EXPECT_EQ(scroll.contentOffset().y(), 100);
    wheel(2400);
    EXPECT_EQ(scroll.contentOffset().y(), 0);
}

} // namespace
