/*
 * Runs the static registration functions of four classes in turn; install() itself makes no pane
 * or window and keeps no state.
 */
#include "person/PersonMakers.h"

#include "person/BirthdayCalculator.h"
#include "person/ContactSheetController.h"
#include "person/PersonCardController.h"
#include "person/PhotoWindowController.h"

void PersonMakers::install()
{
    BirthdayCalculator::registerAsBirthdayBox();
    PersonCardController::registerAsWmPersonViewController();
    ContactSheetController::registerAsAbPersonViewController();
    PhotoWindowController::registerAsMailingPhotoWindow();
}
