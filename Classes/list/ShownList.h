#pragma once

#include <QList>

// One section of the list as it is shown: the number of a section of the
// full lettered list and the row numbers of that section that are shown,
// both ascending.
struct ShownSection
{
    qint32 section = 0;
    QList<qint32> rows;

    bool operator==(const ShownSection &) const = default;
};

// The list being shown (or the work copy a filter run narrows). A value:
// copies are cheap and never change one another, so a finished filter run
// replaces the shown list in one assignment on the main thread.
using ShownList = QList<ShownSection>;
