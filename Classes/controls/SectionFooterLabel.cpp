/*
 * Builds a section's footer label and works out the height for its title; font 13, word wrap and
 * the four-line limit appear in both methods and must be changed together.
 */
#include "controls/SectionFooterLabel.h"

#include "kit/KitFont.h"
#include "controls/PaletteColor.h"

#include <algorithm>
#include <cmath>

SectionFooterLabel *SectionFooterLabel::sectionFooterWithTitle(const QString &title, double addPosX)
{
    auto *label = new SectionFooterLabel;
    label->setText(addPosX > 0 ? title : QStringLiteral("  ") + title);
    label->setFont(KitFont::systemFont(13));
    label->setTextColor(PaletteColor::darkGrayColor());
    label->setNumberOfLines(4);
    label->setLineBreakMode(KitLabel::WordWrap);
    label->setBackgroundColor(PaletteColor::colorWithRed(0.9373, 0.9373, 0.9569, 1));
    return label;
}

double SectionFooterLabel::heightForTitle(const QString &title, double width, double minimum)
{
    // Measured as the label lays its text out when it draws.
    constexpr double room = 6;
    const QSizeF text = textSize(title, KitFont::systemFont(13), WordWrap, 4, QSizeF(std::max(width, 1.0), 0));
    // For a text height of 31.2 the sum 37.2 rounds up to 38; a minimum of 44 would win over that.
    return std::max(minimum, std::ceil(text.height() + room));
}
