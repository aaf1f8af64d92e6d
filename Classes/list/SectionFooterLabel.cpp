/*
 * Makes the footer label of a list section and measures the height its title needs. Both functions
 * set the font size and the limit of four lines for themselves, so a change in one needs the same
 * change in the other.
 */
#include "list/SectionFooterLabel.h"

#include "kit/KitFont.h"
#include "list/PaletteColor.h"

#include <QFontMetricsF>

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
    constexpr int maxLines = 4;
    constexpr double room = 6;
    const QFontMetricsF metrics(KitFont::systemFont(13));
    const QRectF wrapped = metrics.boundingRect(QRectF(0, 0, std::max(width, 1.0), metrics.lineSpacing() * maxLines),
                                                Qt::TextWordWrap, title);
    // With a line spacing of 16 and a minimum of 20, two lines give 32 + 6 = 38.
    return std::max(minimum, std::ceil(std::min(wrapped.height(), metrics.lineSpacing() * maxLines) + room));
}
