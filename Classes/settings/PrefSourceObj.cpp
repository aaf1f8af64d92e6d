/*
 * Deletes a row's controls, skipping those that were already destroyed elsewhere.
 */
#include "settings/PrefSourceObj.h"

#include "controls/SCButtonCheck.h"
#include "controls/SCColorWell.h"

PrefSourceObj::~PrefSourceObj()
{
    delete switchSource.data();
    delete switchColor.data();
    delete colorWellSource.data();
}
