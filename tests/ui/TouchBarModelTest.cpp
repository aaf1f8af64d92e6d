/*
 * Lays out button strips and checks the exact frames and total width that come back, then presses
 * buttons by identifier through a model. The two helpers build entries with only the fields a test
 * needs, leaving the rest at their defaults.
 */
#include "ui/TouchBarModel.h"

#include <gtest/gtest.h>

namespace {

TouchBarModel::Button button(const char *identifier, double naturalWidth)
{
    TouchBarModel::Button entry;
    entry.identifier = QString::fromLatin1(identifier);
    entry.naturalWidth = naturalWidth;
    return entry;
}

TouchBarModel::Button split()
{
    TouchBarModel::Button entry;
    entry.identifier = QStringLiteral("split");
    entry.split = true;
    return entry;
}

TEST(TouchBarModel, ButtonsAreAtLeast65WideEachFollowedByTheGap)
{
    QList<TouchBarModel::Button> strip{button("a", 40), button("b", 80), split(), button("c", 65)};
    const double width = TouchBarModel::layoutStrip(strip, 8);
    EXPECT_EQ(strip.at(0).frame, QRectF(0, -1, 65, 30));
    EXPECT_EQ(strip.at(1).frame, QRectF(73, -1, 80, 30));
    EXPECT_EQ(strip.at(3).frame, QRectF(73 + 88 + 6, -1, 65, 30));
    // The third entry is the split, which advances by 6 with no gap: c starts at 73 + 88 + 6 =
    // 167. The gap after the last button counts too, so the total is 240.
    EXPECT_EQ(width, 73 + 88 + 6 + 73);

    QList<TouchBarModel::Button> five;
    for (const char *id : {"1", "2", "3", "4", "5"})
        five.append(button(id, 65));
    EXPECT_EQ(TouchBarModel::layoutStrip(five, 8), 365);
}

TEST(TouchBarModel, PressesOnlyEnabledButtons)
{
    int pressed = 0;
    QList<TouchBarModel::Button> strip{button("on", 0), button("off", 0)};
    strip[0].action = [&pressed] { ++pressed; };
    strip[1].action = [&pressed] { ++pressed; };
    strip[1].enabled = false;
    TouchBarModel model;
    model.setStrip(strip, 2);
    EXPECT_TRUE(model.press(QStringLiteral("on")));
    EXPECT_FALSE(model.press(QStringLiteral("off")));
    EXPECT_FALSE(model.press(QStringLiteral("none")));
    EXPECT_EQ(pressed, 1);
    // Both natural widths are 0, so each button takes 65 plus the gap of 2: 2 * 67 = 134.
    EXPECT_EQ(model.documentWidth(), 134);
}

} // namespace
