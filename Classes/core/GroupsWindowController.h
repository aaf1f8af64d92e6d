#pragma once

class PersonObj;
class QWidget;
class ToolBox;

// The one window controller of the group membership editor, as the person
// cards and the recipient detail pane open it: shared(), then
// setPersonObj(), window(), callGroups() and showWindow(). It belongs to
// the shared services object for the whole run, not to the card that made
// it; implemented by the groups subsystem, whose maker the shared object
// holds (ToolBox::setGroupsWindowMaker).
class GroupsWindowController
{
public:
    virtual ~GroupsWindowController() = default;

    virtual QWidget *window() const = 0;
    virtual void close() = 0;
    virtual void setPersonObj(const PersonObj &personObj) = 0;
    // A new editor for the person.
    virtual void callGroups() = 0;
    virtual void showWindow() = 0;

    // The run's controller: made on first use, registered with the shared
    // object and owned by it. None without a shared object or its maker.
    static GroupsWindowController *shared(ToolBox *toolBox);
};
