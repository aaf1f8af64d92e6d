/*
 * Builds a section's header label and gives it a frame as high as its own wrapped text.
 */
#include "controls/SectionTitleLabel.h"

#include "kit/KitFont.h"
#include "controls/PaletteColor.h"

SectionTitleLabel *SectionTitleLabel::sectionLabelWithTitle(const QString &title,
                                                            const KitColor &textColor, double width,
                                                            double addPosX)
{
    auto *label = new SectionTitleLabel;
    label->setText(addPosX > 0 ? title : QStringLiteral("  ") + title);
    label->setFont(KitFont::systemFont(16));
    label->setTextColor(textColor.isNull() ? PaletteColor::darkGrayColor() : textColor);
    label->setNumberOfLines(4);
    label->setLineBreakMode(KitLabel::WordWrap);
    label->setBackgroundColor(PaletteColor::colorWithRed(0.9373, 0.9373, 0.9569, 1));
    // The label measures itself, so its text, font, line limit and wrap mode are set before this
    // call. The frame keeps the full width even when the text is narrower.
    const QSizeF size = label->textSizeWithin(QSizeF(width, 999));
    label->setFrame(QRectF(0, 0, width, size.height()));
    return label;
}
