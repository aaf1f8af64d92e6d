#include "settings/PrefSourceObj.h"

#include "settings/SCButtonCheck.h"
#include "settings/SCColorWell.h"

PrefSourceObj::~PrefSourceObj()
{
    delete switchSource.data();
    delete switchColor.data();
    delete colorWellSource.data();
}
