/*
 * Sends mouse events and touches to buttons and switches inside a shown view and records which
 * actions run. A press reports touch-down and highlights the control; the release reports
 * touch-up-inside if it falls within the control. Images are looked up by state, with the normal
 * one as fallback.
 */
#include "kit/KitButton.h"
#include "kit/KitSwitch.h"
#include "KitTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(KitControl, ReportsTouchDownAndTouchUpInside)
{
    KitView root(QRectF(0, 0, 200, 100));
    auto *button = new KitButton(QRectF(10, 10, 50, 30));
    root.addSubview(button);
    root.show();
    QStringList events;
    button->addTarget(KitControl::TouchDown, [&](KitControl *) { events << "down"; });
    button->addTarget(KitControl::TouchUpInside, [&](KitControl *) { events << "up"; });

    kittest::click(&root, QPointF(20, 20));
    EXPECT_EQ(events, (QStringList{"down", "up"}));
    EXPECT_FALSE(button->isHighlighted());

    // Released outside: no touch-up-inside.
    events.clear();
    // Press and release are sent separately here, so the highlight can be seen while the button is
    // held.
    kittest::mouse(&root, QEvent::MouseButtonPress, QPointF(20, 20));
    EXPECT_TRUE(button->isHighlighted());
    // The release goes straight to the button, as Qt does for the widget that took the press. At
    // 150, 80 it is outside the button's 50 by 30.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(150, 80), root.mapToGlobal(QPointF(150, 80)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(button, &release);
    EXPECT_EQ(events, QStringList{"down"});

    events.clear();
    button->setEnabled(false);
    kittest::click(&root, QPointF(20, 20));
    EXPECT_TRUE(events.isEmpty());
}

TEST(KitControl, BackgroundImagesFallBackToNormal)
{
    KitButton button;
    QImage normal(2, 2, QImage::Format_ARGB32);
    normal.fill(Qt::red);
    QImage highlighted(2, 2, QImage::Format_ARGB32);
    highlighted.fill(Qt::blue);
    button.setBackgroundImage(normal, KitControl::Normal);
    EXPECT_EQ(button.currentBackgroundImage(), normal);
    button.setHighlighted(true);
    // Highlighted has no image of its own yet, so the normal one stays.
    EXPECT_EQ(button.currentBackgroundImage(), normal);
    button.setBackgroundImage(highlighted, KitControl::Highlighted);
    EXPECT_EQ(button.currentBackgroundImage(), highlighted);
    // Selected and highlighted together have no image either; the highlighted one is preferred to
    // the normal one.
    button.setSelected(true);
    EXPECT_EQ(button.currentBackgroundImage(), highlighted);
}

TEST(KitSwitch, PressReportsTheShownStateWithoutFlipping)
{
    KitView root(QRectF(0, 0, 100, 50));
    auto *control = new KitSwitch(QRectF(0, 0, 52, 30));
    root.addSubview(control);
    root.show();
    QList<bool> reported;
    // Reads the state during the touch: if the press flipped the switch first, the list would
    // start with true.
    control->addTarget(KitControl::TouchDown, [&](KitControl *sender) {
        reported << static_cast<KitSwitch *>(sender)->isOn();
    });
    kittest::click(&root, QPointF(10, 10));
    // The code sets the state, and that reports nothing: two presses give two entries.
    control->setOn(true);
    kittest::click(&root, QPointF(10, 10));
    EXPECT_EQ(reported, (QList<bool>{false, true}));
    EXPECT_TRUE(control->isOn());
}

TEST(KitControl, AnActionMayDeleteItsControl)
{
    KitView root(QRectF(0, 0, 100, 50));
    auto *button = new KitButton(QRectF(0, 0, 50, 50));
    root.addSubview(button);
    root.show();
    int later = 0;
    // The first action deletes the sender, so the control must stop and not go on to the second
    // action or touch its own members.
    button->addTarget(KitControl::TouchDown, [&](KitControl *sender) { delete sender; });
    button->addTarget(KitControl::TouchDown, [&](KitControl *) { ++later; });
    button->touchesBegan(KitTouch(root.mapToGlobal(QPointF(5, 5)), 1));
    EXPECT_EQ(later, 0);
    // The deleted button has also left its parent's list, so no dangling pointer stays there.
    EXPECT_TRUE(root.subviews().isEmpty());
}

} // namespace
