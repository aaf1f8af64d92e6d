#pragma once

class QWidget;

// The one window controller of the group membership editor, created by
// whichever card opens the editor first and kept in the shared services
// object; implemented by the groups subsystem.
class GroupsWindowController
{
public:
    virtual ~GroupsWindowController() = default;

    virtual QWidget *window() const = 0;
    virtual void close() = 0;
};
