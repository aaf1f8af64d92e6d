#pragma once

#include <QtGlobal>

#include <memory>

class AppDelegate;
class QMainWindow;
class QMenu;
class QMenuBar;

// The main menu of the main window and the tray menu. Items that other code
// changes later carry tags (MenuTags); item titles are string-table keys
// until translateTitles() runs. Each item's object name is the name of the
// command it runs, so code can recognise an item by what it does.
class MainMenu
{
public:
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

    // Builds the menu bar into the window, with untranslated titles.
    static QMenuBar *build(QMainWindow *window, AppDelegate *delegate);
    // Translates every title three levels deep: the top-level menus, their
    // items and the items of their submenus (GlobalLoc::translatedTitle).
    static void translateTitles(QMenuBar *menuBar);
    // Removes trailing items the Edit menu must not end with: a character
    // palette item, then a dictation item, then a separator.
    static void cleanUpEditMenu(QMenuBar *menuBar);

    // The tray menu: back to the main window, the preferences, and quitting.
    static std::unique_ptr<QMenu> buildDockMenu(AppDelegate *delegate);
};
