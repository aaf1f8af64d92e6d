/*
 * Stores settings and passes their effect on to the theme and the contact list. The two write
 * methods only store and synchronize, so a caller must follow them with the list call its setting
 * needs; appearanceChosen() does the whole sequence itself. The list calls look the list area up
 * afresh each time and do nothing while the tool box has none.
 */
#include "settings/SettingsChanges.h"

#include "core/AppCommands.h"
#include "core/ToolBox.h"
#include "foundation/Defaults.h"
#include "core/ListArea.h"

void SettingsChanges::writeInteger(const QString &key, qint64 value)
{
    Defaults::setInteger(key, value);
    Defaults::synchronize();
}

void SettingsChanges::writeText(const QString &key, const QString &value)
{
    Defaults::setString(key, value);
    Defaults::synchronize();
}

void SettingsChanges::appearanceChosen(ToolBox &box, qint64 choice)
{
    writeInteger(QStringLiteral("UiAppearance"), choice);
    // Exactly one of the two paths changes the theme. The rows are reloaded after that call has
    // returned, not before it.
    if (AppCommands *commands = box.appCommands())
        commands->themeChanged();
    else
        box.determineTheme();
    loadTableViewOnMain(box);
}

void SettingsChanges::loadTableViewOnMain(const ToolBox &box)
{
    if (ListArea *area = box.listArea())
        area->loadTableViewOnMain();
}

void SettingsChanges::handleReloadTableView(const ToolBox &box)
{
    if (ListArea *area = box.listArea())
        area->handleReloadTableView();
}

void SettingsChanges::handleSearch(const ToolBox &box, qint64 mode)
{
    if (ListArea *area = box.listArea())
        area->handleSearch(mode);
}

void SettingsChanges::handleLoadLaunch(const ToolBox &box)
{
    if (ListArea *area = box.listArea())
        area->handleLoadLaunch();
}

void SettingsChanges::handleRefreshContacts(const ToolBox &box)
{
    if (ListArea *area = box.listArea())
        area->handleRefreshContacts();
}

void SettingsChanges::updateScrollerAndArrange(const ToolBox &box)
{
    if (ListArea *area = box.listArea()) {
        area->updateScroller();
        area->arrange();
    }
}
