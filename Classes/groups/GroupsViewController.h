#pragma once

// The group membership editor's view controller as the shared services
// object holds it while the editor is open; implemented by the groups
// subsystem.
class GroupsViewController
{
public:
    virtual ~GroupsViewController() = default;

    // Takes the current row height, reloads and re-lays out the editor.
    virtual void arrangeAfterZoom() = 0;
    // Re-colours the editor for the current appearance.
    virtual void changeThemeGroups() = 0;
};
