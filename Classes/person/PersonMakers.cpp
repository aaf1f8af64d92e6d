#include "person/PersonMakers.h"

#include "person/BirthdayCalculator.h"

void PersonMakers::install()
{
    BirthdayCalculator::registerAsBirthdayBox();
}
