#pragma once

#include <QtGlobal>

// The tags of the main menu's items that code outside the menu changes: the
// list's toolbar enables the commands and drives the View menu. Tags of the
// commands menu and of the View menu count separately.
struct MainMenuTags
{
    // Top-level items.
    static constexpr qint64 commandsMenuTag = 2;
    static constexpr qint64 editMenuTag = 3;
    static constexpr qint64 viewMenuTag = 4;
    // Items of the commands menu.
    static constexpr qint64 addContactTag = 1;
    static constexpr qint64 addGroupTag = 2;
    static constexpr qint64 groupsTag = 3;
    static constexpr qint64 assignTag = 4;
    static constexpr qint64 mailingTag = 5;
    static constexpr qint64 exportTag = 6;
    static constexpr qint64 closeKeyWindowTag = 10;
    static constexpr qint64 closeAllWindowsTag = 11;
    static constexpr qint64 printTag = 12;
    static constexpr qint64 deleteContactTag = 13;
    // Items of the View menu; the toolbar controller gives them their actions.
    static constexpr qint64 zoomInTag = 3;
    static constexpr qint64 zoomOutTag = 4;
    static constexpr qint64 buttonDescriptionTag = 5;
    static constexpr qint64 bottomBarTag = 7;
    static constexpr qint64 toolbarTag = 99;
};
