#pragma once

#include <QString>

class PersonObj;

// What the person panes of the right pane (the own card and the contact
// sheet) ask of the contact list that hosts them. The list controller
// implements it and hands itself to each pane it makes; every call comes on
// the main thread.
class PersonPaneDelegate
{
public:
    virtual ~PersonPaneDelegate() = default;

    // The own card's mode: "2" while it edits, "0" when it shows.
    virtual void changePersonContentMode(const QString &mode) = 0;
    // Replaces the pane: "ad" by the contact sheet, "wm" by the own card in
    // edit mode, "wm-browse" by the own card showing the person.
    virtual void switchPersonVC(const QString &word) = 0;
    // The toolbar items follow the pane's mode.
    virtual void handleToolBarButtonStatus() = 0;
    // The main window's touch bar items follow the pane's state.
    virtual void refreshTouchBar() = 0;
    // Empties the pane (after a deletion or a discarded new contact).
    virtual void removePersonViewController() = 0;
    // A saved new contact: "%ld£§-%@" of the record origin and identifier.
    virtual void newDisplayingPerson(const QString &text) = 0;
    // Reloads the list from the cache table.
    virtual void handleLoadLaunch() = 0;
    // Compares the list with the contact store again.
    virtual void handleRefreshContacts() = 0;
    // Deletes the person's contact (the contact sheet's Delete), queued.
    virtual void executeDeleteContact(const PersonObj &person) = 0;
};
