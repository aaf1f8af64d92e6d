/*
 * Checks a scroll bar that turns content length, visible length and offset into a knob position
 * and size, and turns the part a user hit back into a new offset. Both conversions are static
 * functions and are tested first with plain numbers. The remaining tests use real widgets: one
 * follows the backing view through moves, hiding and deletion, the other runs the full loop in
 * which the bar reports a hit and its owner answers with follow.
 */
#include "controls/SCScroller.h"

#include <QTest>
#include <gtest/gtest.h>

#include <optional>

namespace {
using Part = SCScroller::Part;
}

TEST(SCScroller, DisplayFollowsTheVisiblePart)
{
    // Hidden while everything fits, the knob covers the visible share.
    EXPECT_TRUE(SCScroller::displayFor(300, 300, 0).hidden);
    EXPECT_TRUE(SCScroller::displayFor(100, 300, 0).hidden);
    // 1000 - 250 leaves 750 to scroll, so offset 375 gives 0.5; the knob covers 250 / 1000 = 0.25.
    const SCScroller::Display middle = SCScroller::displayFor(1000, 250, 375);
    EXPECT_FALSE(middle.hidden);
    EXPECT_DOUBLE_EQ(middle.value, 0.5);
    EXPECT_DOUBLE_EQ(middle.knobProportion, 0.25);
}

TEST(SCScroller, OffsetForEachPartHit)
{
    struct Case
    {
        Part part;
        double value;
        double offset;
        // Empty when there is nothing to scroll to, as when paging beyond either end.
        std::optional<double> expected;
    };
    // Content 1000 seen through 300: 700 can be scrolled.
    const QList<Case> cases = {
        {Part::DecrementPage, 0, 500, 200},
        {Part::DecrementPage, 0, 100, 0},
        {Part::DecrementPage, 0, 0, std::nullopt},
        {Part::IncrementPage, 0, 100, 400},
        {Part::IncrementPage, 0, 600, 700},
        {Part::IncrementPage, 0, 700, std::nullopt},
        {Part::KnobSlot, 0.5, 100, std::nullopt},
        {Part::Knob, 0.5, 100, 350},
        {Part::IncrementLine, 1, 100, 700},
    };
    // Pages move by the visible 300 and are clamped to 0 and 700: 600 + 300 becomes 700. Knob and
    // line hits ignore the old offset and use the value, so 0.5 * 700 gives 350.
    for (const Case &c : cases)
        EXPECT_EQ(SCScroller::offsetForPart(c.part, c.value, 1000, 300, c.offset), c.expected) << int(c.part);
}

TEST(SCScroller, BackingViewFollowsFrameAndVisibility)
{
    QWidget parent;
    parent.resize(300, 300);
    auto *scroller = new SCScroller(QRectF(10, 0, 15, 200));
    QWidget *back = scroller->viewBackAlways();
    ASSERT_TRUE(back);
    // Both widgets get the same parent, so their geometries can be compared in the same
    // coordinates.
    back->setParent(&parent);
    scroller->setParent(&parent);
    parent.show();
    EXPECT_EQ(back->geometry(), QRect(10, 0, 15, 200));

    scroller->setFrame(QRectF(285, 0, 15, 250));
    EXPECT_EQ(back->geometry(), QRect(285, 0, 15, 250));
    // A plain setGeometry must move the backing view as well, not just setFrame.
    scroller->setGeometry(0, 5, 15, 100);
    EXPECT_EQ(back->geometry(), QRect(0, 5, 15, 100));

    scroller->setHidden(true);
    EXPECT_TRUE(back->isHidden());
    scroller->show();
    EXPECT_FALSE(back->isHidden());

    // The backing view goes with the scroll bar.
    QPointer<QWidget> watched(back);
    delete scroller;
    // QPointer clears itself when its widget is destroyed, so null proves that the scroll bar
    // deleted its backing view although that view had another parent.
    EXPECT_TRUE(watched.isNull());
}

TEST(SCScroller, ReportsThePartTheUserHitWithItsValue)
{
    SCScroller scroller(QRectF(0, 0, 15, 300));
    scroller.show();
    scroller.follow(1000, 300, 350);
    EXPECT_FALSE(scroller.isHidden());
    EXPECT_NEAR(scroller.doubleValue(), 0.5, 1e-4);
    EXPECT_NEAR(scroller.knobProportion(), 0.3, 1e-9);

    QList<std::pair<Part, double>> reported;
    QObject::connect(&scroller, &SCScroller::scrollerAction, [&](SCScroller *sender) {
        // Recorded before follow runs, because follow overwrites the value being reported.
        reported.append({sender->hitPart(), sender->doubleValue()});
        // The owner scrolls and shows the new place, as the windows do.
        if (const std::optional<double> offset =
                SCScroller::offsetForPart(sender->hitPart(), sender->doubleValue(), 1000, 300, 350))
            sender->follow(1000, 300, *offset);
    });
    scroller.triggerAction(QAbstractSlider::SliderPageStepAdd);
    // The handler calls follow, which moves the bar again; a single entry shows that this move is
    // not reported as another hit.
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported[0].first, Part::IncrementPage);
    // The owner's place (350 + 300 of 700) wins over the track's own step.
    EXPECT_NEAR(scroller.doubleValue(), 650.0 / 700, 1e-4);

    // Dragging the knob.
    scroller.setSliderPosition(25000);
    ASSERT_EQ(reported.size(), 2);
    EXPECT_EQ(reported[1].first, Part::Knob);
    // Position 25000 reads as 0.25. The handler turns that into 0.25 * 700 = 175 and follows to
    // the same place.
    EXPECT_NEAR(reported[1].second, 0.25, 1e-4);

    scroller.follow(200, 300, 0);
    EXPECT_TRUE(scroller.isHidden());
}
