#include "core/GroupsWindowController.h"

#include "core/ToolBox.h"

GroupsWindowController *GroupsWindowController::shared(ToolBox *toolBox)
{
    if (!toolBox)
        return nullptr;
    if (GroupsWindowController *existing = toolBox->groupsWindowController())
        return existing;
    if (!toolBox->groupsWindowMaker())
        return nullptr;
    // The shared object owns it: it lives for the run, whichever card made it.
    GroupsWindowController *controller = toolBox->groupsWindowMaker()(toolBox).release();
    toolBox->setOwnedGroupsWindowController(
        ToolBox::Owned<GroupsWindowController>(controller, [](GroupsWindowController *c) { delete c; }));
    toolBox->setGroupsWindowController(controller);
    return controller;
}
