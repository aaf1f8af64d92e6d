/*
 * Checks how a colour with several representations picks one for a screen scale, and what counts
 * as null or opaque.
 */
#include "kit/KitColor.h"

#include <gtest/gtest.h>

namespace {

KitColor::Representation rep(double scale, double red)
{
    KitColor::Representation r;
    r.scale = scale;
    r.rgba = {red, 0, 0, 1};
    return r;
}

TEST(KitColor, PicksTheRepresentationForAScale)
{
    const KitColor color(QList<KitColor::Representation>{rep(1, 0.1), rep(2, 0.2), rep(3, 0.3)});
    EXPECT_EQ(color.bestRepresentationForProposedScale(1).rgba[0], 0.1);
    // 2.5 lies between 2 and 3 and takes the lower one: the highest scale that is not above the
    // one asked for.
    EXPECT_EQ(color.bestRepresentationForProposedScale(2.5).rgba[0], 0.2);
    EXPECT_EQ(color.bestRepresentationForProposedScale(8).rgba[0], 0.3);
    // Even the first is above the scale: the last of all.
    EXPECT_EQ(color.bestRepresentationForProposedScale(0.5).rgba[0], 0.3);
}

TEST(KitColor, NullInvalidAndOpaque)
{
    EXPECT_TRUE(KitColor().isNull());
    EXPECT_TRUE(KitColor(QColor()).isNull());
    EXPECT_FALSE(KitColor().toQColor().isValid());
    EXPECT_TRUE(KitColor::fromComponents(1, 1, 1, 1).isOpaque());
    EXPECT_FALSE(KitColor::fromComponents(1, 1, 1, 0.5).isOpaque());
    // An exact comparison works because 255 and 0 map to exactly 1 and 0.
    EXPECT_EQ(KitColor(QColor(255, 0, 0)).components(), (std::array<double, 4>{1, 0, 0, 1}));
}

} // namespace
