#pragma once

#include "controls/SSWindowController.h"
#include "settings/HelpWindowController.h"
#include "controls/WindowDelegateRelay.h"
#include "controls/WindowPlaceKeeper.h"

#include <QObject>

#include <memory>

class HelpViewController;
class KitHostView;
class SSWindow;

// The help window: made on the first Help command and kept for the run, so
// that it opens again on the topic it showed. Its size and place relative to
// the main window are kept per screen layout.
class HelpWindowControllerImpl : public QObject, public HelpWindowController, public SSWindowController
{
    Q_OBJECT
public:
    explicit HelpWindowControllerImpl(QObject *parent = nullptr);
    ~HelpWindowControllerImpl() override;

    // HelpWindowController
    void setToolBox(ToolBox *toolBox) override { m_toolBox = toolBox; }
    QWidget *window() const override;
    void showWindow() override;
    void close() override;
    void changeThemeHelp() override;

    void windowSizeAndPos();
    void windowDidMove();
    void windowDidResize();
    HelpViewController *helpViewController() const { return m_helpViewController.get(); }
    KitHostView *kitView() const { return m_kitView; }

    // SSWindowController
    bool resetWindowPos() override;
    bool handleEscape() override;

private:
    SSWindow *ensureWindow();

    ToolBox *m_toolBox = nullptr;
    WindowPlaceKeeper m_place;
    WindowDelegateRelay m_windowEvents;
    std::unique_ptr<SSWindow> m_window;
    KitHostView *m_kitView = nullptr;
    std::unique_ptr<HelpViewController> m_helpViewController;
};
