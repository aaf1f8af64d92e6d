/*
 * Checks the geometry, font and text behaviour that an action button, a text field and an image
 * button have right after construction from a frame, and how later calls change them. The text
 * field is tested both wrapping and truncating, where the text it shows differs from the value it
 * stores. The image button is also rendered into an image, whose pixels are searched for the
 * title.
 */
#include "kit/KitFont.h"
#include "controls/SCButtonAction.h"
#include "controls/SCButtonImage.h"
#include "controls/SCTextField.h"

#include <QImage>
#include <gtest/gtest.h>

TEST(ControlPresets, ActionButtonIsAlways22High)
{
    SCButtonAction button(QRectF(12, 30, 90, 40));
    // The requested height of 40 is replaced by 22, while the position and width are kept.
    EXPECT_EQ(button.geometry(), QRect(12, 30, 90, 22));
    EXPECT_EQ(button.text(), "");
    EXPECT_EQ(button.font().pixelSize(), 13);
    button.setText("A much longer title than before");
    button.sizeToFit();
    EXPECT_EQ(button.height(), 22);
    EXPECT_GT(button.width(), 90);
}

TEST(ControlPresets, TextFieldIsASelectableLabelThatWrapsAtItsFrameWidth)
{
    SCTextField field(QRectF(5, 6, 120, 20));
    EXPECT_EQ(field.geometry(), QRect(5, 6, 120, 20));
    EXPECT_DOUBLE_EQ(field.preferredMaxLayoutWidth(), 120);
    EXPECT_TRUE(field.wordWrap());
    EXPECT_EQ(field.font().pixelSize(), 13);
    EXPECT_TRUE(field.textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_FALSE(field.textInteractionFlags() & Qt::TextEditable);
    EXPECT_FALSE(field.autoFillBackground());

    field.setStringValue("one two three four five six seven eight nine ten eleven twelve");
    const QSize wrapped = field.fittingSize();
    // The text is far wider than 120 on one line, so a correct size stays within that width and
    // grows beyond one line in height.
    EXPECT_LE(wrapped.width(), 120);
    EXPECT_GT(wrapped.height(), field.fontMetrics().height());

    field.setTextColor(Qt::red);
    EXPECT_EQ(field.textColor(), QColor(Qt::red));
}

TEST(ControlPresets, TextFieldTruncatesButKeepsItsFullValue)
{
    SCTextField field(QRectF(0, 0, 80, 20));
    field.show();
    const QString name = "Alexandra Konstantinopoulou-Wetherington";
    field.setStringValue(name);
    field.setLinebreakMode(SCTextField::LineBreakMode::TruncateTail);
    // Truncation shows a single line, so choosing it must turn word wrap off.
    EXPECT_FALSE(field.wordWrap());
    // 0x2026 is the ellipsis character. text() returns the shortened display text, while
    // stringValue() keeps the full name.
    EXPECT_TRUE(field.text().endsWith(QChar(0x2026)));
    EXPECT_TRUE(field.text().startsWith("Alex"));
    field.setLinebreakMode(SCTextField::LineBreakMode::TruncateHead);
    EXPECT_TRUE(field.text().startsWith(QChar(0x2026)));
    EXPECT_EQ(field.stringValue(), name);

    // A wider field shows more of the value.
    const qsizetype shown = field.text().size();
    field.resize(300, 20);
    // The display text must be cut again from the full value on a resize, as the shortened text
    // has lost the characters needed here.
    EXPECT_GT(field.text().size(), shown);
}

TEST(ControlPresets, ImageButtonIsBorderlessAndDrawsItsAttributedTitle)
{
    SCButtonImage button(QRectF(0, 0, 120, 30));
    EXPECT_FALSE(button.isBordered());
    EXPECT_TRUE(button.text().isEmpty());
    button.setBordered(true);
    EXPECT_TRUE(button.isBordered());

    button.setBordered(false);
    QFont big = KitFont::boldSystemFont(20);
    button.setAttributedTitle("Go", QColor(0, 0, 255), Qt::AlignLeft | Qt::AlignVCenter, &big);
    EXPECT_EQ(button.text(), "Go");
    EXPECT_EQ(button.font().pixelSize(), 20);
    EXPECT_EQ(button.titleAlignment(), Qt::AlignLeft | Qt::AlignVCenter);

    // The title is drawn in its colour, at the left.
    QImage image(button.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    button.render(&image);
    int leftmostBlue = -1;
    // Scans columns from the left. The break leaves the inner loop, and the outer condition then
    // stops at the first column with blue in it.
    for (int x = 0; x < image.width() && leftmostBlue < 0; ++x) {
        for (int y = 0; y < image.height(); ++y) {
            const QColor c = image.pixelColor(x, y);
            // The limits accept blurred edges of blue letters, while the white background fails on
            // its red and green.
            if (c.blue() > 150 && c.red() < 100 && c.green() < 100) {
                leftmostBlue = x;
                break;
            }
        }
    }
    EXPECT_GE(leftmostBlue, 0);
    // Within the left third of the 120 wide button; a centred "Go" would begin further right.
    EXPECT_LT(leftmostBlue, 40);
}
