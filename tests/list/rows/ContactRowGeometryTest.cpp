/*
 * Pins the measures of a contact row as plain numbers, without any widget. The functions are given
 * the zoom step and, where needed, the panel width and display flags, so a changed formula shows
 * up as a changed figure here.
 */
#include "list/ContactRowGeometry.h"

#include <gtest/gtest.h>

TEST(ContactRowGeometry, HeightsAndFontsPerZoomStep)
{
    struct Step
    {
        qint64 s;
        double row, header, name, comment, groups, index, indexHeight;
    };
    // The figures follow simple rules: a row is 4s + 22 high, a header 2s + 14 but at most 22, an
    // index letter s + 24. For s = 4 that makes 38, 22 and 28.
    const Step steps[] = {
        {1, 26, 16, 13, 10, 9, 10, 25},
        {2, 30, 18, 14, 11, 9, 11, 26},
        {4, 38, 22, 16, 13, 10, 12, 28},
        {5, 42, 22, 18, 14, 11, 12, 29},
        {8, 54, 22, 21, 17, 12, 14, 32},
        {9, 58, 22, 22, 18, 13, 14, 33},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.s);
        EXPECT_EQ(ContactRowGeometry::rowHeight(step.s, true), step.row);
        EXPECT_EQ(ContactRowGeometry::headerHeight(step.s), step.header);
        EXPECT_EQ(ContactRowGeometry::nameFontSize(step.s), step.name);
        EXPECT_EQ(ContactRowGeometry::commentFontSize(step.s), step.comment);
        EXPECT_EQ(ContactRowGeometry::groupNamesFontSize(step.s), step.groups);
        EXPECT_EQ(ContactRowGeometry::indexFontSize(step.s), step.index);
        // Index 2 is the third label, so two label heights lie above it; at s = 4 it starts at 56.
        EXPECT_EQ(ContactRowGeometry::indexLabelFrame(2, step.s), QRectF(0, 2 * step.indexHeight, 32, step.indexHeight));
    }
    EXPECT_EQ(ContactRowGeometry::rowHeight(4, false), 100) << "the no-access placeholder row";
}

TEST(ContactRowGeometry, PhotoAndTextColumns)
{
    // s = 4: p = 4s + 21 (square photos) or 4s + 18 (rounded), one more on
    // a dense screen; the texts start after the photo and a gap.
    EXPECT_EQ(ContactRowGeometry::photoFrame(4, false, false), QRectF(0, 0, 37, 37));
    EXPECT_EQ(ContactRowGeometry::photoFrame(4, true, true), QRectF(1, 1, 35, 35));
    EXPECT_EQ(ContactRowGeometry::photoCornerRadius(4, true), 18.5);
    // Square and rounded photos both lead to 44, so the texts keep their column when the photo
    // shape changes. Without a photo they start at 10.
    EXPECT_EQ(ContactRowGeometry::textX(4, false, true, false), 1 + 37 + 6);
    EXPECT_EQ(ContactRowGeometry::textX(4, true, true, false), 1 + 3 + 34 + 6);
    EXPECT_EQ(ContactRowGeometry::textX(4, true, false, false), 10);
    // Name and comment in a 300-point panel at s = 4, texts from x 44.
    EXPECT_EQ(ContactRowGeometry::nameFrame(4, 300, 44, false), QRectF(44, 0, 240, 37));
    // With a comment the name frame moves up and ends at -5 + 35 = 30, while the comment frame
    // starts at 17: the two frames overlap by 13 points.
    EXPECT_EQ(ContactRowGeometry::nameFrame(4, 300, 44, true), QRectF(44, -5, 240, 11 + 8 + 16));
    EXPECT_EQ(ContactRowGeometry::commentFrame(4, 300, 44, true), QRectF(44, 1 + 16, 240, 4 + 13 + 9));
}

TEST(ContactRowGeometry, SwitchColumnAndIcons)
{
    EXPECT_EQ(ContactRowGeometry::switchFrame(1, 300), QRectF(250, 2, 38, 22));
    EXPECT_EQ(ContactRowGeometry::switchFrame(9, 300), QRectF(230, 13, 55, 32));
    EXPECT_EQ(ContactRowGeometry::refusalFrame(4, 300), QRectF(203, 0, 100, 37));
    // The colour bar ends at 284 + 12 = 296 and the source icon below at 286 + 10 = 296, so both
    // leave 4 points to the panel's edge.
    EXPECT_EQ(ContactRowGeometry::colorBarFrame(6, 300, false), QRectF(284, 2, 12, 12));
    EXPECT_EQ(ContactRowGeometry::sourceIconFrame(3, 300, true, true, false), QRectF(286, 21, 10, 10));
    EXPECT_EQ(ContactRowGeometry::contactTypeIconFrame(2, 300, false), QRectF(286, 17, 11.7, 9));
    // One context is filled step by step, so the last call has both flags set.
    ContactRowGeometry::GroupNamesContext where;
    EXPECT_EQ(ContactRowGeometry::groupNamesFrame(4, 300, 44, where), QRectF(114, 0, 240 - 58, 14));
    where.colorShown = true;
    EXPECT_EQ(ContactRowGeometry::groupNamesFrame(3, 300, 44, where).width(), 240 - 70);
    where.switchMode = true;
    // In switch mode the frame starts at the text column and ends at 44 + 198 = 242, which leaves
    // the right side to the switch.
    EXPECT_EQ(ContactRowGeometry::groupNamesFrame(2, 300, 44, where), QRectF(44, 0, 240 - 42, 13));
}
