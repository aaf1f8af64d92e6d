/*
 * Checks the card header in two steps: first the static functions that work out frames, font sizes
 * and the details text from plain values, then two whole headers made by buildHeader(). The static
 * part needs no header object. A built header depends on its mode, 0 or 2, and on the record it is
 * given, and the height expected in mode 2 reuses photoSide() from the static part.
 */
#include "contacts/PersonObj.h"
#include "kit/KitButton.h"
#include "person/PersonHeaderView.h"

#include <gtest/gtest.h>

namespace {

TEST(PersonHeader, ThePhotoIsCentredAndGrowsWithTheZoomStep)
{
    // Arguments are width, zoom step and mode. The side grows by 2 a step, so step 6 gives 80 and
    // x is (400 - 80) / 2 = 160. Mode 0 puts the top at 25, mode 2 at 11.
    EXPECT_EQ(PersonHeaderView::photoFrame(400, 6, 0), QRectF(160, 25, 80, 80));
    EXPECT_EQ(PersonHeaderView::photoFrame(400, 6, 2), QRectF(160, 11, 80, 80));
    // (401 - 70) / 2 is 165.5; the frame starts at the whole number below.
    EXPECT_EQ(PersonHeaderView::photoFrame(401, 1, 0), QRectF(165, 25, 70, 70));
    EXPECT_EQ(PersonHeaderView::photoSide(9), 86);
    for (const auto &[zoom, size] : {std::pair{1, 24}, {2, 24}, {3, 25}, {5, 25}, {6, 26}, {8, 26}, {9, 27}})
        EXPECT_EQ(PersonHeaderView::nameFontSize(zoom), size) << zoom;
    // The ring lies outside the photo, by 0.5 a side with true and 1 with false: 80 + 2 * 0.5 =
    // 81.
    EXPECT_EQ(PersonHeaderView::ringFrame(QRectF(10, 10, 80, 80), true), QRectF(9.5, 9.5, 81, 81));
    EXPECT_EQ(PersonHeaderView::ringFrame(QRectF(10, 10, 80, 80), false), QRectF(9, 9, 82, 82));
}

TEST(PersonHeader, DetailsTextLines)
{
    struct Case
    {
        const char *nickname, *job, *department, *company, *first, *last;
        const char *expected;
    };
    const Case cases[] = {
        {"Bob", "Engineer", "", "ACME", "Robert", "", "“Bob”\nEngineer\nACME"},
        {"", "CEO", "", "", "", "", "CEO"},
        // Two characters: the leading line break stays.
        {"", "X", "", "", "", "", "\nX"},
        {"", "Lead", "Sales", "", "", "", "Lead - Sales"},
        {"", "", "Sales", "", "", "", "Sales"},
        // A company record: its company is its name, not a detail.
        {"", "", "", "ACME", "", "", ""},
        {"", "", "", "ACME", "", "Doe", "ACME"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(PersonHeaderView::detailsText(QString::fromUtf8(c.nickname), QString::fromUtf8(c.job),
                                                QString::fromUtf8(c.department), QString::fromUtf8(c.company),
                                                QString::fromUtf8(c.first), QString::fromUtf8(c.last)),
                  QString::fromUtf8(c.expected))
            << c.expected;
    }
}

TEST(PersonHeader, BuiltHeaderHeightsAndPlaceholders)
{
    PersonObj company;
    company.setIsPerson(false);
    // Declared after the record it is given a pointer to, so it is destroyed first.
    PersonHeaderView browse(400, 0, &company, nullptr, nullptr, nullptr);
    browse.buildHeader();
    EXPECT_EQ(browse.placeholderName(), QStringLiteral("photoCompanyFramelessMac"));
    EXPECT_TRUE(browse.photoButton()->isHidden()) << "no photo of its own: nothing to click";
    EXPECT_GE(browse.frame().height(), 80);

    PersonObj person;
    PersonHeaderView edit(400, 2, &person, nullptr, nullptr, nullptr);
    edit.buildHeader();
    EXPECT_EQ(edit.placeholderName(), QStringLiteral("photoFramelessMac"));
    EXPECT_FALSE(edit.photoButton()->isHidden());
    // 11 + 76 + 15 at the default zoom step of a header without a shared object.
    EXPECT_EQ(edit.frame().height(), 11 + PersonHeaderView::photoSide(4) + 15);
    EXPECT_EQ(edit.nameLabel(), nullptr);
}

} // namespace
