/*
 * Turns the card's mode and the shared flags into one value that says which header buttons show
 * and which take clicks. It touches no widget, so the caller applies the result and asks again
 * after a change of mode or content. The Save rule stands apart so that it can be refreshed alone
 * after a single edit.
 */
#include "person/PersonCardButtons.h"

#include "contacts/NameObj.h"
#include "person/PersonCardSections.h"

bool PersonCardButtons::saveEnabledFor(qint64 parmMode, const NameObj &names, bool hasModifications)
{
    // A new contact with just a phone number keeps Save off, although it has modifications.
    if (parmMode == PersonCardSections::New && names.firstName().isEmpty() && names.lastName().isEmpty()
        && names.nickname().isEmpty() && names.company().isEmpty())
        return false;
    return hasModifications;
}

PersonCardButtons PersonCardButtons::handleButtonStates(qint64 parmMode, bool isEditing, bool assignAllMode,
                                                        const NameObj &names, bool hasModifications,
                                                        bool containerEditable)
{
    PersonCardButtons b;
    b.groupsShown = !isEditing;
    b.printShown = !isEditing;
    b.editShown = !isEditing;
    b.cancelShown = isEditing;
    b.saveShown = isEditing;
    b.deleteShown = isEditing && parmMode == PersonCardSections::Edit;
    b.viewShown = parmMode == PersonCardSections::Browse;
    b.editEnabled = !assignAllMode && containerEditable;
    b.deleteEnabled = !assignAllMode && containerEditable;
    b.groupsEnabled = !assignAllMode;
    if (parmMode != PersonCardSections::Browse)
        b.saveEnabled = saveEnabledFor(parmMode, names, hasModifications);
    return b;
}
