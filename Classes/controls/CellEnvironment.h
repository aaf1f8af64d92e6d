#pragma once

#include "kit/KitColor.h"
#include "kit/KitFont.h"

#include <QFont>

// What the standard cell layouts read of the shared services object: the
// left margin, the layout kind, the list fonts and size step, the label and
// title colours and the appearance. The defaults are those of list size 4 in
// the light appearance.
struct CellEnvironment
{
    double defPosX = 15;
    bool ipad = true;
    QFont fontDefault = KitFont::systemFont(16);
    QFont fontContent = KitFont::systemFont(17);
    qint64 sizeValueList = 4;
    KitColor colorLabel = KitColor::fromComponents(0, 0, 0, 1);
    KitColor titleColor = KitColor::fromComponents(0, 0.4784, 1, 1);
    KitColor highlightedTitleColor = KitColor::fromComponents(0, 0.4784, 1, 1);
    bool darkMode = false;
    qint64 designToday = 0;
};
