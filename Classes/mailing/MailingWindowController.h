#pragma once

#include <QString>
#include <QtGlobal>

class QWidget;
class ToolBox;

// The mailing window's controller as the contact list opens it and the
// shared services object holds it (it registers itself whenever it shows a
// tab); implemented by the mailing subsystem (MailingWindowControllerImpl,
// opened with MailingWindowControllerImpl::openWithTab).
class MailingWindowController
{
public:
    virtual ~MailingWindowController() = default;

    virtual void setToolBox(ToolBox *toolBox) = 0;
    virtual QWidget *window() const = 0;
    virtual void showWindow() = 0;
    virtual void close() = 0;
    // Tab 1 shows the stored mailings at once; any other value selects the
    // recipients tab on the next turn of the event loop.
    virtual void callForTab(qint64 tab) = 0;
    // Results of the selection list opened for the mailing: "groupsChanged"
    // with the chosen groups ("id£§:n" entries), "aonChanged" with the
    // preferred labels (">>label<<" entries).
    virtual void controlBackWithValue(const QString & /*word*/, const QString & /*value*/) {}
    // Results of the message composer: "messageSaved"; others are ignored.
    virtual void controlBack(const QString & /*word*/) {}
    // An SMTP account was saved: the message tab shows the accounts anew.
    virtual void refreshTab5() {}
    // The main window moved: the window keeps its place relative to it.
    virtual void resetWindowPos() {}
};
