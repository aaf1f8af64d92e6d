#pragma once

#include <QtGlobal>

// The list settings that decide how a person's name is shown and sorted.
// The shared services object hands over its current mirrors of them; the
// records read them at the time of the call and keep none.
struct NameDisplaySettings
{
    // 1 given name first, 2 family name first, 0 follow the system.
    qint64 displayOrdering = 0;
    // The system's order (1 or 2), used while displayOrdering is 0.
    qint64 defaultDisplayOrdering = 1;
    // The company is shown with a person's name.
    bool companyInList = false;
    // The age at death is marked with a cross, else with the peace sign.
    bool deathAsCross = true;
    // Lists sort by family name.
    bool sortByLastName = false;
};
