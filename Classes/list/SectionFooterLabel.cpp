#include "list/SectionFooterLabel.h"

#include "kit/KitFont.h"
#include "list/PaletteColor.h"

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
