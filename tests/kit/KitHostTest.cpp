/*
 * Checks how views are hosted in a widget's window and how they are drawn. A host passes its size
 * to its window, and the window to the view of its root controller, which is made on first use.
 * The drawing tests render a view to an image and read single pixels, and the last test counts the
 * signals of the dark setting.
 */
#include "kit/KitAppearance.h"
#include "kit/KitHostView.h"
#include "kit/KitImageView.h"
#include "KitTestSupport.h"
#include "kit/KitViewController.h"
#include "kit/KitWindow.h"

#include <QPointer>
#include <gtest/gtest.h>

namespace {

// Counts the loads, to show that asking for the view twice makes it once.
struct Controller : KitViewController
{
    int loads = 0;
    void viewDidLoad() override { ++loads; }
};

TEST(KitHostView, TheWindowFollowsTheHostUnlessToldOtherwise)
{
    KitHostView host;
    host.resize(300, 200);
    host.show();
    EXPECT_EQ(host.kitWindow()->frame(), QRectF(0, 0, 300, 200));
    // From here the window keeps the frame it is given, even when the host grows to 400 by 400.
    host.setWindowFollowsSize(false);
    host.kitWindow()->setFrame(QRectF(0, 0, 250, 100));
    host.resize(400, 400);
    EXPECT_EQ(host.kitWindow()->frame(), QRectF(0, 0, 250, 100));
}

TEST(KitViewController, MakesItsViewOnceAndHandsItToTheWindow)
{
    KitHostView host;
    host.resize(300, 200);
    host.show();
    Controller controller;
    // Asking whether the view is loaded must not load it; view() does that.
    EXPECT_FALSE(controller.isViewLoaded());
    KitView *view = controller.view();
    EXPECT_EQ(controller.view(), view);
    EXPECT_EQ(controller.loads, 1);
    host.kitWindow()->setRootViewController(&controller);
    EXPECT_EQ(view->superview(), host.kitWindow());
    EXPECT_EQ(view->frame(), QRectF(0, 0, 300, 200));
    host.resize(320, 240);
    // Runs the pending layout at once, so the new size can be read without waiting for the event
    // loop.
    host.kitWindow()->layoutIfNeeded();
    EXPECT_EQ(view->frame(), QRectF(0, 0, 320, 240));

    // A view outside any tree belongs to its controller.
    QPointer<KitView> orphan;
    {
        // The controller goes at the end of the block, and the QPointer turns null if its view was
        // deleted with it.
        Controller other;
        orphan = other.view();
    }
    EXPECT_TRUE(orphan.isNull());
}

TEST(KitImageView, ContentModesPlaceTheImage)
{
    const QSizeF image(40, 20);
    const QSizeF bounds(20, 20);
    EXPECT_EQ(KitImageView::imageRect(image, bounds, KitContentMode::ScaleToFill), QRectF(0, 0, 20, 20));
    // Fit takes the smaller of 20/40 and 20/20: at 0.5 the image is 20 by 10 and sits 5 down.
    EXPECT_EQ(KitImageView::imageRect(image, bounds, KitContentMode::ScaleAspectFit), QRectF(0, 5, 20, 10));
    // Fill takes the larger factor, 1, so the 40 wide image sticks out by 10 on both sides.
    // Unscaled centring gives the same rectangle here.
    EXPECT_EQ(KitImageView::imageRect(image, bounds, KitContentMode::ScaleAspectFill), QRectF(-10, 0, 40, 20));
    EXPECT_EQ(KitImageView::imageRect(image, bounds, KitContentMode::Center), QRectF(-10, 0, 40, 20));

    KitImageView view(QRectF(0, 0, 10, 10));
    QImage red(10, 10, QImage::Format_ARGB32);
    red.fill(Qt::red);
    QImage blue(10, 10, QImage::Format_ARGB32);
    blue.fill(Qt::blue);
    view.setImage(red);
    view.setHighlightedImage(blue);
    EXPECT_EQ(kittest::render(&view).pixelColor(5, 5), QColor(Qt::red));
    view.setHighlighted(true);
    EXPECT_EQ(kittest::render(&view).pixelColor(5, 5), QColor(Qt::blue));
}

TEST(KitView, AlphaFadesTheViewAndItsSubviews)
{
    KitView root(QRectF(0, 0, 10, 10));
    auto *view = new KitView(QRectF(0, 0, 10, 10));
    auto *child = new KitView(QRectF(0, 0, 5, 5));
    child->setBackgroundColor(QColor(Qt::black));
    view->addSubview(child);
    view->setBackgroundColor(QColor(Qt::black));
    root.addSubview(view);
    view->setAlpha(0.5);
    const QImage image = kittest::render(&root);
    EXPECT_NEAR(qAlpha(image.pixel(8, 8)), 128, 2);
    // The child lies over its parent at this point. Fading them one by one would give about 191;
    // 128 shows that both are faded as one picture.
    EXPECT_NEAR(qAlpha(image.pixel(2, 2)), 128, 2);
    view->setAlpha(1);
    EXPECT_EQ(qAlpha(kittest::render(&root).pixel(2, 2)), 255);
}

TEST(KitAppearance, ReportsOnlyChanges)
{
    int changes = 0;
    QObject::connect(KitAppearance::instance(), &KitAppearance::darkChanged, [&] { ++changes; });
    // Starting from light, the first call and the last change the setting, while the repeated one
    // in between stays silent.
    KitAppearance::setDark(true);
    KitAppearance::setDark(true);
    KitAppearance::setDark(false);
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(KitAppearance::isDark());
}

} // namespace
