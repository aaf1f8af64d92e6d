#pragma once

#include <QString>

class ToolBox;

// What the preferences and display windows do after they stored a setting:
// the user defaults are written to disk at once, and the contact list (when
// there is one) redraws, re-filters or reloads as the setting requires.
class SettingsChanges
{
public:
    static void writeInteger(const QString &key, qint64 value);
    static void writeText(const QString &key, const QString &value);

    // The appearance choice (0 follow the desktop, 1 light, 2 dark): stored,
    // applied through the application delegate's theme change (the shared
    // object's appearance layer when there is no delegate), then the list's
    // rows are reloaded.
    static void appearanceChosen(ToolBox &box, qint64 choice);

    static void loadTableViewOnMain(const ToolBox &box);
    static void handleReloadTableView(const ToolBox &box);
    static void handleSearch(const ToolBox &box, qint64 mode);
    static void handleLoadLaunch(const ToolBox &box);
    static void handleRefreshContacts(const ToolBox &box);
    static void updateScrollerAndArrange(const ToolBox &box);
};
