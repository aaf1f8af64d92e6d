#pragma once

#include <QtGlobal>

#include <optional>

class NameObj;

// Which header buttons of the person card show and which take clicks, for
// the card's mode and the shared flags.
struct PersonCardButtons
{
    bool editShown = false;
    bool cancelShown = false;
    bool saveShown = false;
    bool deleteShown = false;
    bool viewShown = false;
    bool printShown = false;
    bool groupsShown = false;
    bool editEnabled = true;
    bool deleteEnabled = true;
    bool groupsEnabled = true;
    // Left as it is in browse mode.
    std::optional<bool> saveEnabled;

    // `isEditing` is the shared editing flag (new and edit mode);
    // `assignAllMode` an assign-all run of the list; `containerEditable`
    // whether the address book of the person takes changes (a read-only one
    // offers neither Edit nor Delete).
    static PersonCardButtons handleButtonStates(qint64 parmMode, bool isEditing, bool assignAllMode,
                                                const NameObj &names, bool hasModifications,
                                                bool containerEditable = true);
    // In new mode Save waits for a first name, last name, nickname or
    // company; otherwise it follows whether there is anything to save.
    static bool saveEnabledFor(qint64 parmMode, const NameObj &names, bool hasModifications);
};
