#pragma once

#include "export/ExportWindowController.h"
#include "groups/FilterWindowController.h"
#include "settings/HelpWindowController.h"
#include "mailing/HtmlWindowController.h"
#include "settings/ListSettingsWindowController.h"
#include "settings/MoreWindowController.h"
#include "settings/PreferencesPane.h"
#include "settings/PreferencesWindowController.h"
#include "export/PrintWindowController.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class SSWindow;
class ToolBox;

// Makes the controllers of the windows that the application delegate opens.
// Each subsystem that builds one of these windows sets its maker where the
// program starts; a maker that is not set, or that gives none, means the
// window does not exist in this build, and the command that would open it
// only closes what it closes first.
struct WindowFactory
{
    using Panes = std::vector<std::unique_ptr<PreferencesPane>>;

    std::function<std::unique_ptr<FilterWindowController>()> filterWindowController;
    std::function<std::unique_ptr<HelpWindowController>()> helpWindowController;
    std::function<std::unique_ptr<MoreWindowController>()> moreWindowController;
    std::function<std::unique_ptr<ExportWindowController>()> exportWindowController;
    std::function<std::unique_ptr<PrintWindowController>()> printWindowController;
    std::function<std::unique_ptr<HtmlWindowController>()> htmlWindowController;
    std::function<std::unique_ptr<ListSettingsWindowController>()> listSettingsWindowController;
    std::function<std::unique_ptr<PreferencesPane>(PreferencesPane::Kind kind)> preferencesPane;
    std::function<std::unique_ptr<PreferencesWindowController>(Panes panes, const QString &title)>
        preferencesWindowController;
    // Opens the mailing window on a tab (1 the stored mailings, 4 the
    // recipients after a review); the window keeps itself.
    std::function<void(ToolBox *toolBox, qint64 tab)> mailingWindowWithTab;
};
