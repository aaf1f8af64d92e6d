/*
 * Fills the window factory with makers for the settings, help and about windows; nothing is
 * created until a maker is called, and each call makes a new object.
 */
#include "app/SettingsWindowMakers.h"

#include "app/WindowFactory.h"
#include "settings/AdvancedPreferencesViewController.h"
#include "settings/GeneralPreferencesViewController.h"
#include "settings/HelpWindowControllerImpl.h"
#include "settings/ListSettingsWindowControllerImpl.h"
#include "settings/MoreWindowControllerImpl.h"
#include "settings/ListPreferencesViewController.h"
#include "settings/PreferencesWindowControllerImpl.h"

void SettingsWindowMakers::addTo(WindowFactory &factory)
{
    // This replaces any maker set before, so it must run before a maker that chains itself in; run
    // later, it would drop that one and its pane.
    factory.preferencesPane = [](PreferencesPane::Kind kind) -> std::unique_ptr<PreferencesPane> {
        switch (kind) {
        case PreferencesPane::Kind::General:
            return std::make_unique<GeneralPreferencesViewController>();
        case PreferencesPane::Kind::List:
            return std::make_unique<ListPreferencesViewController>();
        case PreferencesPane::Kind::Advanced:
            return std::make_unique<AdvancedPreferencesViewController>();
        // Listed without a default case, so a compiler can warn when a new kind is not handled.
        // Account leaves the switch and gives null.
        case PreferencesPane::Kind::Account:
            break;
        }
        return nullptr;
    };
    factory.helpWindowController = [] { return std::make_unique<HelpWindowControllerImpl>(); };
    factory.moreWindowController = [] { return std::make_unique<MoreWindowControllerImpl>(); };
    factory.listSettingsWindowController = [] { return std::make_unique<ListSettingsWindowControllerImpl>(); };
    factory.preferencesWindowController = [](WindowFactory::Panes panes, const QString &title) {
        return std::make_unique<PreferencesWindowControllerImpl>(std::move(panes), title);
    };
}
