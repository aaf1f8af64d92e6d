#pragma once

struct WindowFactory;

// Registers the makers of the preferences subsystem's windows where the
// program starts: the preferences window with its General, List and Advanced
// panes, the display window, help and about.
//
// The Accounts pane belongs to the mailing subsystem: its maker is chained
// in after this one, answering PreferencesPane::Kind::Account and handing
// every other kind to the maker set here, which answers none for Account.
class SettingsWindowMakers
{
public:
    static void addTo(WindowFactory &factory);
};
