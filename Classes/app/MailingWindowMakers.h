#pragma once

struct WindowFactory;

// Registers the makers of the mailing subsystem's windows where the program
// starts: the Accounts pane of the preferences window (chained in after the
// preferences subsystem's maker, which answers the other panes) and the
// mailing window opened on a tab.
class MailingWindowMakers
{
public:
    static void addTo(WindowFactory &factory);
};
