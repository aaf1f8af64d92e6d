#pragma once

#include "kit/KitLabel.h"

// The label a list view makes from a section's header title.
class SectionTitleLabel : public KitLabel
{
    Q_OBJECT
public:
    using KitLabel::KitLabel;

    // Text "  title" (two spaces before it) unless addPosX is above 0; font
    // 16; the text colour (dark grey when null); up to 4 lines; as high as the
    // text wrapped at the width.
    static SectionTitleLabel *sectionLabelWithTitle(const QString &title, const KitColor &textColor,
                                                    double width, double addPosX);
};
