/*
 * Checks how a label measures, wraps, cuts, shrinks and colours its text. The static textSize
 * takes the text, font, break mode, line limit and box and is tested without a label; the other
 * tests set up a label and read back its text, displayed lines, font scale or rendered image.
 * Expected heights are computed from the font's own line spacing, so they follow whatever font the
 * platform supplies.
 */
#include "kit/KitFont.h"
#include "kit/KitLabel.h"
#include "KitTestSupport.h"
#include "foundation/ShownText.h"

#include <QFontMetricsF>
#include <gtest/gtest.h>

namespace {

const QString Long = QStringLiteral("The quick brown fox jumps over the lazy dog and keeps running far away");

TEST(KitLabel, MeasuresWrappedTextWithinABox)
{
    const QFont font = KitFont::systemFont(15);
    const double line = QFontMetricsF(font).lineSpacing();
    // The line limit of 0 means no limit, as the wrapped text below shows by growing past three
    // lines.
    const QSizeF one = KitLabel::textSize(QStringLiteral("Word"), font, KitLabel::TruncateTail, 0, QSizeF(300, 999));
    EXPECT_EQ(one.height(), std::ceil(line));
    EXPECT_LE(one.width(), 300);

    const QSizeF wrapped = KitLabel::textSize(Long, font, KitLabel::WordWrap, 0, QSizeF(120, 999));
    EXPECT_GT(wrapped.height(), 3 * line);
    EXPECT_LE(wrapped.width(), 120);
    // The box height and the line limit both cut the lines.
    EXPECT_EQ(KitLabel::textSize(Long, font, KitLabel::WordWrap, 2, QSizeF(120, 999)).height(), std::ceil(2 * line));
    // Only whole lines count: a box 3.5 lines high holds three, so the height is three line
    // spacings rounded up, not the height of the box.
    EXPECT_EQ(KitLabel::textSize(Long, font, KitLabel::WordWrap, 0, QSizeF(120, line * 3.5)).height(),
              std::ceil(3 * line));
    // Without a width nothing wraps.
    EXPECT_EQ(KitLabel::textSize(Long, font, KitLabel::WordWrap, 0, QSizeF(0, 0)).height(), std::ceil(line));
}

// Texts from contact data may be megabytes long; a label lays out only what
// can be read on screen, and measures what it would show.
TEST(KitLabel, HugeTextsAreCutBeforeLayout)
{
    const QString pair = QString::fromUtf8("\xF0\x9F\x98\x80"); // one character, two code units
    const struct
    {
        const char *what;
        QString text;
        // A cut text ends in an ellipsis that counts towards the limit: maximumLength + 1 letters
        // become maximumLength - 1 letters and the ellipsis. In the last case that cut would fall
        // between the two units of the first pair, so the whole pair goes and the result is one
        // unit shorter than the limit.
        QString shown;
    } cases[] = {
        {"short", QStringLiteral("Note"), QStringLiteral("Note")},
        {"at the limit", QString(ShownText::maximumLength, QLatin1Char('a')),
         QString(ShownText::maximumLength, QLatin1Char('a'))},
        {"over the limit", QString(ShownText::maximumLength + 1, QLatin1Char('a')),
         QString(ShownText::maximumLength - 1, QLatin1Char('a')) + QChar(0x2026)},
        {"a pair at the cut", QString(ShownText::maximumLength - 2, QLatin1Char('a')) + pair + pair,
         QString(ShownText::maximumLength - 2, QLatin1Char('a')) + QChar(0x2026)},
    };
    for (const auto &c : cases) {
        KitLabel label(QRectF(0, 0, 300, 40));
        label.setText(c.text);
        EXPECT_EQ(label.text(), c.shown) << c.what;
    }

    const QFont font = KitFont::systemFont(13);
    // Thirty million characters in one unbroken run. Equal sizes on both sides mean that textSize
    // measures the cut text, just as a label would show it.
    const QString huge(30 * 1000 * 1000, QLatin1Char('n'));
    EXPECT_EQ(KitLabel::textSize(huge, font, KitLabel::CharWrap, 0, QSizeF(300, 0)),
              KitLabel::textSize(ShownText::cut(huge), font, KitLabel::CharWrap, 0, QSizeF(300, 0)));
}

TEST(KitLabel, TruncatesTheLastLineByItsMode)
{
    KitLabel label(QRectF(0, 0, 120, 30));
    label.setFont(KitFont::systemFont(15));
    label.setText(Long);
    // No break mode or line limit has been set yet, so one line with its ellipsis at the end is
    // what a new label gives.
    ASSERT_EQ(label.displayedLines().size(), 1);
    EXPECT_TRUE(label.displayedLines().first().endsWith(QChar(0x2026)));

    label.setLineBreakMode(KitLabel::TruncateHead);
    EXPECT_TRUE(label.displayedLines().first().startsWith(QChar(0x2026)));

    label.setLineBreakMode(KitLabel::TruncateTail);
    label.setNumberOfLines(2);
    // The box height cuts lines as well as the line limit does, so the frame has to grow along
    // with the limit to make room for the second line.
    label.setFrame(QRectF(0, 0, 120, 60));
    const QStringList lines = label.displayedLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("The quick")));
    EXPECT_TRUE(lines.last().endsWith(QChar(0x2026)));
}

TEST(KitLabel, ShrinksToFitDownToTheMinimumScale)
{
    KitLabel label(QRectF(0, 0, 100, 20));
    label.setFont(KitFont::systemFont(16));
    label.setText(QStringLiteral("Slightly too long"));
    // A zero width switches wrapping off, so this is the full width of the text on one line. It
    // must exceed the label's 100 points, or there would be nothing to shrink.
    const double natural = label.textSizeWithin(QSizeF(0, 0)).width();
    ASSERT_GT(natural, 100);
    EXPECT_EQ(label.fontScaleInBounds(), 1.0);

    label.setAdjustsFontSizeToFitWidth(true);
    label.setMinimumScaleFactor(0.5);
    EXPECT_LT(label.fontScaleInBounds(), 1.0);
    // The ideal scale is 100 / natural; a natural width of 125 would give 0.8. The 0.05 leaves
    // room for a scale found in steps, but not for one much smaller than needed.
    EXPECT_GE(label.fontScaleInBounds(), 100 / natural - 0.05);
    EXPECT_FALSE(label.displayedLines().first().endsWith(QChar(0x2026)));

    // This text does not fit even at half size, so the scale stops at the minimum and truncation
    // takes over.
    label.setText(Long);
    EXPECT_DOUBLE_EQ(label.fontScaleInBounds(), 0.5);
    EXPECT_TRUE(label.displayedLines().first().endsWith(QChar(0x2026)));
}

TEST(KitLabel, DrawsTheHighlightedColourWhileHighlighted)
{
    KitLabel label(QRectF(0, 0, 60, 30));
    label.setFont(KitFont::boldSystemFont(24));
    // Full block characters fill their cells, which leaves many solid pixels in the text colour to
    // count.
    label.setText(QStringLiteral("\u2588\u2588\u2588"));
    label.setTextColor(QColor(Qt::black));
    label.setHighlightedTextColor(QColor(Qt::red));
    // Renders the label afresh on each call and names the colour that most of its solid pixels
    // have.
    auto dominant = [&] {
        const QImage image = kittest::render(&label);
        int red = 0, black = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Skips the transparent background and the faint edge pixels, whose colour says
                // little about the text colour.
                if (c.alpha() < 200)
                    continue;
                (c.red() > 200 && c.green() < 60 ? red : black) += 1;
            }
        return red > black ? QStringLiteral("red") : QStringLiteral("black");
    };
    EXPECT_EQ(dominant(), "black");
    label.setHighlighted(true);
    EXPECT_EQ(dominant(), "red");
}

} // namespace
