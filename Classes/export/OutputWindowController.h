#pragma once

#include "controls/SSWindowController.h"
#include "controls/SSWindowDelegate.h"

#include <QObject>
#include <QString>

#include <memory>

class SSWindow;
class ToolBox;

// What the export and print windows share in opening and closing: the
// window is built on the first ask, with this controller as its controller
// and delegate, and is registered with the shared services object; once
// built, the list is asked for its contacts (it answers at once, or once it
// is no longer being rebuilt); Escape cancels; a field list opened for the
// window in the filter window closes with it.
class OutputWindowController : public QObject, public SSWindowController, public SSWindowDelegate
{
    Q_OBJECT
public:
    ~OutputWindowController() override;

    // SSWindowController
    QWidget *window() const override;
    void close() override;
    bool handleEscape() override;

    // Escape and the window's own way out.
    virtual void cancel() = 0;

protected:
    using WindowSetter = void (ToolBox::*)(QWidget *);

    explicit OutputWindowController(WindowSetter registerWindow);

    // Builds the window (makeWindow first), its views and its run.
    virtual void buildWindow() = 0;
    void makeWindow(const QString &title);
    // Shows, raises and activates the window, built if need be.
    void showOutputWindow();
    // Asks the list for the contacts once the window's opening has ended.
    void requestContacts();
    void closeFilterWindow();
    bool isArabic() const;
    // The window and its views go; called by the window's controller
    // before its own members go, which the views' last signals may reach.
    void releaseWindow();

    ToolBox *m_toolBox = nullptr;
    std::unique_ptr<SSWindow> m_window;

private:
    WindowSetter m_registerWindow;
};
