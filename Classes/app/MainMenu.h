#pragma once

#include "core/MainMenuTags.h"

#include <QtGlobal>

#include <memory>

class AppDelegate;
class QMainWindow;
class QMenu;
class QMenuBar;

// The main menu of the main window and the tray menu. Items that other code
// changes later carry tags (MainMenuTags, found through MenuTags); item
// titles are string-table keys until translateTitles() runs. Each item's
// object name is the name of the command it runs, so code can recognise an
// item by what it does.
class MainMenu : public MainMenuTags
{
public:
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
