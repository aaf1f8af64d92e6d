#pragma once

#include "kit/KitLabel.h"

// The label a list view makes from a section's footer title.
class SectionFooterLabel : public KitLabel
{
    Q_OBJECT
public:
    using KitLabel::KitLabel;

    // The title itself when addPosX is above 0, else "  title"; font 13, dark
    // grey, up to 4 lines. The list view gives it its frame.
    static SectionFooterLabel *sectionFooterWithTitle(const QString &title, double addPosX);
    // The height such a label needs to show all of its lines at the width,
    // with a little room above and below; at least minimum.
    static double heightForTitle(const QString &title, double width, double minimum);
};
