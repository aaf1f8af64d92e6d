#pragma once

#include <QString>

class ToolBox;

// One pane of the preferences window (general, list, advanced, accounts),
// handed to the preferences window controller when it is made; implemented
// by the preferences subsystem.
class PreferencesPane
{
public:
    // The panes in the order the preferences window shows them.
    enum class Kind { General, List, Advanced, Account };

    virtual ~PreferencesPane() = default;

    virtual void setToolBox(ToolBox *toolBox) = 0;
    // "GeneralPreferences", "ListPreferences", "AdvancedPreferences" or
    // "AccountPreferences".
    virtual QString identifier() const = 0;
};
