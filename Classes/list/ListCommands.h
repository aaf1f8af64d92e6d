#pragma once

#include "contacts/PersonObj.h"

#include <QList>

#include <optional>

class ContactListModel;

// The rules behind the list's commands that need no window: which toolbar
// items are on in the current mode, whether the export and print windows
// must wait for the list, and the shown persons they are handed.
class ListCommands
{
public:
    struct Modes
    {
        // The list load, the review's worker or an all-on/all-off run.
        bool busy = false;
        bool isEditing = false;
        bool assignMode = false;
        bool mailingMode = false;
        bool isPersonViewNew = false;
        // The contact sheet shows a selected contact.
        bool sheetShown = false;
    };

    struct ToolbarStatus
    {
        bool print = false;
        bool add = false;
        bool listSettings = false;
        bool searchField = false;
        bool groups = false;
        bool assign = false;
        bool mailing = false;
        bool exportItem = false;
        // File > Delete Contact deletes the sheet's contact; nothing to
        // delete without one.
        bool deleteContact = false;
        bool operator==(const ToolbarStatus &) const = default;
    };

    static ToolbarStatus toolbarStatus(const Modes &modes);

    // The list counts as being rebuilt: export and print wait.
    static bool isBlocked(const ContactListModel &model, bool loadThreadExecuting);

    // The shown persons in list order (without the review's not-found
    // recipients); none while the lists are rebuilt or a row maps to nothing,
    // never a part of the list.
    static std::optional<QList<PersonObj>> shownPersons(const ContactListModel &model, bool mailingMode);
};
