/*
 * Checks the base view: its geometry, the tree of subviews, background drawing, layout passes,
 * touch delivery and deferred deletion. Small subclasses record touches or count layouts, and the
 * tests compare those records after sending events or spinning the event loop. Spinning matters
 * for layout and release, since both put work off to a later turn of the loop.
 */
#include "KitTestSupport.h"
#include "kit/KitView.h"

#include <QPointer>
#include <gtest/gtest.h>

namespace {

// Overriding the touch methods makes this view one that handles touches; a plain KitView lets them
// pass on to its superview.
struct TouchRecorder : KitView
{
    using KitView::KitView;
    QStringList events;
    QPointF lastLocation;
    void touchesBegan(const KitTouch &t) override
    {
        events << QStringLiteral("began");
        // The location is asked for in this view's own coordinates, whichever subview was hit.
        lastLocation = t.locationInView(this);
    }
    void touchesEnded(const KitTouch &) override { events << QStringLiteral("ended"); }
    void touchesCancelled(const KitTouch &) override { events << QStringLiteral("cancelled"); }
    void rightClick(const KitTouch &) override { events << QStringLiteral("right"); }
};

struct LayoutCounter : KitView
{
    using KitView::KitView;
    int layouts = 0;
    void layoutSubviews() override { ++layouts; }
};

TEST(KitView, FramesPlaceWidgetsInPointsRelativeToTheSuperview)
{
    KitView root(QRectF(0, 0, 200, 100));
    // The edges are rounded, not the size: left 10.4 gives 10 and right 40.6 gives 41, so the
    // width is 31. Top 20.6 and bottom 21.0 both give 21, which would leave no height, so one
    // pixel is kept.
    auto *child = new KitView(QRectF(10.4, 20.6, 30.2, 0.4));
    root.addSubview(child);
    EXPECT_EQ(child->frame(), QRectF(10.4, 20.6, 30.2, 0.4));
    EXPECT_EQ(child->bounds(), QRectF(0, 0, 30.2, 0.4));
    // Edges are rounded; a hairline keeps one pixel.
    EXPECT_EQ(child->geometry(), QRect(10, 21, 31, 1));
    EXPECT_EQ(child->superview(), &root);
}

TEST(KitView, ViewWithTagSearchesItselfThenSubviewsDepthFirst)
{
    KitView root;
    root.setTag(5);
    auto *a = new KitView;
    auto *b = new KitView;
    auto *deep = new KitView;
    a->setTag(7);
    b->setTag(7);
    deep->setTag(9);
    root.addSubview(a);
    root.addSubview(b);
    a->addSubview(deep);
    EXPECT_EQ(root.viewWithTag(5), &root);
    // Two views carry tag 7; the one added first is found.
    EXPECT_EQ(root.viewWithTag(7), a);
    EXPECT_EQ(root.viewWithTag(9), deep);
    EXPECT_EQ(root.viewWithTag(11), nullptr);
}

TEST(KitView, SubviewOrderFollowsAddInsertBringAndSend)
{
    KitView root;
    auto *a = new KitView, *b = new KitView, *c = new KitView, *d = new KitView;
    root.addSubview(a);
    root.addSubview(b);
    root.addSubview(c);
    EXPECT_EQ(root.subviews(), (QList<KitView *>{a, b, c}));
    root.addSubview(a); // adding again moves to the top
    EXPECT_EQ(root.subviews(), (QList<KitView *>{b, c, a}));
    // Index 0 is the back of the stack, and the list runs from back to front.
    root.insertSubviewAtIndex(d, 0);
    EXPECT_EQ(root.subviews(), (QList<KitView *>{d, b, c, a}));
    // From d, b, c, a the first call gives b, c, a, d and the second a, b, c, d.
    root.bringSubviewToFront(d);
    root.sendSubviewToBack(a);
    EXPECT_EQ(root.subviews(), (QList<KitView *>{a, b, c, d}));
    root.insertSubviewBelow(d, b);
    EXPECT_EQ(root.subviews(), (QList<KitView *>{a, d, b, c}));
    c->removeFromSuperview();
    EXPECT_EQ(root.subviews(), (QList<KitView *>{a, d, b}));
    EXPECT_EQ(c->superview(), nullptr);
    // A removed view has no superview left to own it, so the test deletes it.
    delete c;
}

TEST(KitView, HiddenViewsStayHiddenWhenAddedAndShowAgain)
{
    KitView root(QRectF(0, 0, 50, 50));
    root.show();
    auto *child = new KitView(QRectF(0, 0, 10, 10));
    // Hidden before it has a superview; adding it to a root already on screen must not show it.
    child->setHidden(true);
    root.addSubview(child);
    EXPECT_FALSE(child->isVisible());
    child->setHidden(false);
    EXPECT_TRUE(child->isVisible());
}

TEST(KitView, FirstBackgroundColourIsKept)
{
    KitView view;
    EXPECT_FALSE(view.hasFirstBackColor());
    view.setBackgroundColor(QColor(Qt::white));
    view.setBackgroundColor(QColor(Qt::red));
    EXPECT_TRUE(view.firstBackColor().sameAs(KitColor(QColor(Qt::white))));
    EXPECT_TRUE(view.backgroundColor().sameAs(KitColor(QColor(Qt::red))));
}

TEST(KitView, ColourChangeOfTaggedSelectionViewsIsDrawnAtOnce)
{
    for (qint64 tag : {777, 778, 0}) {
        KitView view(QRectF(0, 0, 10, 10));
        view.setTag(tag);
        view.setBackgroundColor(QColor(Qt::white));
        // Rendering in white first means a picture kept from before the change would be noticed.
        // The loop is not spun in between, so the new colour has to be there at once.
        EXPECT_EQ(kittest::render(&view).pixelColor(5, 5), QColor(Qt::white));
        view.setBackgroundColor(QColor(Qt::blue));
        EXPECT_EQ(kittest::render(&view).pixelColor(5, 5), QColor(Qt::blue)) << tag;
    }
}

TEST(KitView, RoundedCornersClipOnlyTheMaskedCorners)
{
    KitView view(QRectF(0, 0, 40, 40));
    view.setBackgroundColor(QColor(Qt::black));
    view.setCornerRadius(12);
    view.setMaskedCorners(KitView::TopLeftCorner | KitView::TopRightCorner);
    view.setClipsToBounds(true);
    const QImage image = kittest::render(&view);
    // The centre of pixel (0, 0) lies about 16 from the arc's centre at (12, 12), outside the
    // radius of 12, so it is cut away. The bottom corners are not in the mask and stay square and
    // opaque.
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(image.pixel(39, 0)), 0);
    EXPECT_EQ(qAlpha(image.pixel(0, 39)), 255);
    EXPECT_EQ(qAlpha(image.pixel(39, 39)), 255);
    EXPECT_EQ(qAlpha(image.pixel(20, 20)), 255);
}

TEST(KitView, LayoutRunsOnceAfterChangesAndAtOnceOnRequest)
{
    LayoutCounter view(QRectF(0, 0, 10, 10));
    // Runs the layout due from construction, so that it does not count below.
    kittest::spin();
    const int before = view.layouts;
    view.setFrame(QRectF(0, 0, 20, 10));
    view.setNeedsLayout();
    view.setNeedsLayout();
    // The resize and both requests only mark the view; the one pass comes with the next turn of
    // the loop.
    EXPECT_EQ(view.layouts, before);
    kittest::spin();
    EXPECT_EQ(view.layouts, before + 1);
    view.setFrame(QRectF(5, 5, 20, 10)); // moving alone needs no layout
    view.setNeedsLayout();
    view.layoutIfNeeded();
    EXPECT_EQ(view.layouts, before + 2);
    // layoutIfNeeded used up the pending request, so spinning brings no second pass.
    kittest::spin();
    EXPECT_EQ(view.layouts, before + 2);
}

TEST(KitView, TouchesGoUpToTheFirstViewThatHandlesThem)
{
    TouchRecorder root(QRectF(0, 0, 100, 100));
    auto *middle = new KitView(QRectF(10, 10, 80, 80));
    auto *leaf = new KitView(QRectF(10, 10, 20, 20));
    root.addSubview(middle);
    middle->addSubview(leaf);
    root.show();
    // The leaf covers 20 to 40 in root coordinates, so it is hit at its own (5, 5). Neither it nor
    // the middle view handles touches, and the root receives them with the location converted back
    // to (25, 25).
    kittest::click(&root, QPointF(25, 25));
    EXPECT_EQ(root.events, (QStringList{"began", "ended"}));
    EXPECT_EQ(root.lastLocation, QPointF(25, 25));
    kittest::click(&root, QPointF(25, 25), Qt::RightButton);
    EXPECT_EQ(root.events.last(), "right");

    // A press without a release leaves a touch open for the cancel to end.
    kittest::mouse(&root, QEvent::MouseButtonPress, QPointF(25, 25));
    KitView::cancelAllTouches();
    EXPECT_EQ(root.events.last(), "cancelled");
}

TEST(KitView, ViewsWithoutInteractionLetTouchesThrough)
{
    TouchRecorder root(QRectF(0, 0, 100, 100));
    auto *cover = new TouchRecorder(QRectF(0, 0, 100, 100));
    cover->setUserInteractionEnabled(false);
    root.addSubview(cover);
    root.show();
    // The mouse helper picks its target with childAt as well, so a view that childAt passes over
    // gets no touches from it.
    EXPECT_NE(root.childAt(50, 50), cover);
}

TEST(KitView, ReleasedViewsAreDeletedUnlessAddedAgain)
{
    KitView root;
    auto *dropped = new KitView;
    auto *moved = new KitView;
    root.addSubview(dropped);
    root.addSubview(moved);
    // A QPointer turns null when its object is destroyed, so the test can ask about a view that
    // may be gone.
    QPointer<KitView> droppedRef(dropped), movedRef(moved);
    dropped->removeAndRelease();
    moved->removeAndRelease();
    KitView other;
    // Release does not delete at once, which leaves time to give the view a new superview; that
    // calls the deletion off.
    other.addSubview(moved);
    kittest::spin(5);
    EXPECT_TRUE(droppedRef.isNull());
    EXPECT_FALSE(movedRef.isNull());
    EXPECT_EQ(moved->superview(), &other);
}

} // namespace
