#pragma once

#include <memory>

class ToolBox;

// Assembles the shared services object from the subsystems it serves: the
// core layers make the object itself; the contact-data services, the
// birthday calculator, the toolkit alert panel, the Print menu item of the
// mailing detail pane and the maker of the membership editor's window come
// from their own folders and are handed over here, so that the core
// includes none of them. The contact store is asked for access last, once
// everything that hears the answer is in place.
//
// The one way to make the object: the program's launch and every test that
// needs one call make().
class ToolBoxFactory
{
public:
    static std::unique_ptr<ToolBox> make();

private:
    static void wireContactServices(ToolBox &box);
    static void wireAlertPanel(ToolBox &box);
    static void wirePrintMenu(ToolBox &box);
};
