#pragma once

#include "controls/SSWindowController.h"
#include "settings/MoreWindowController.h"
#include "controls/WindowDelegateRelay.h"
#include "controls/WindowPlaceKeeper.h"
#include "ui/TouchBarModel.h"

#include <QObject>

#include <memory>

class KitHostView;
class MoreViewControllerImpl;
class SCButtonTB;
class SSWindow;

// The about window: made on the first command that shows it and kept for
// the run. Its height and its place relative to the main window are kept per
// screen layout (its width is its own). Its touch-bar strip carries the
// page's commands.
class MoreWindowControllerImpl : public QObject, public MoreWindowController, public SSWindowController
{
    Q_OBJECT
public:
    explicit MoreWindowControllerImpl(QObject *parent = nullptr);
    ~MoreWindowControllerImpl() override;

    // MoreWindowController
    void setToolBox(ToolBox *toolBox) override { m_toolBox = toolBox; }
    QWidget *window() const override;
    void showWindow() override;
    void close() override;

    void windowSizeAndPos();
    void windowDidMove();
    void windowDidResizeMore();
    MoreViewControllerImpl *moreViewController() const { return m_moreViewController.get(); }
    KitHostView *kitView() const { return m_kitView; }

    // The touch bar: help, feedback and the recommendation.
    const TouchBarModel &touchBar() const { return m_touchBar; }
    void makeTouchBar();

    // SSWindowController
    bool resetWindowPos() override;
    bool handleEscape() override;

private:
    SSWindow *ensureWindow();
    SCButtonTB *touchBarButton(const QString &identifier);

    ToolBox *m_toolBox = nullptr;
    WindowPlaceKeeper m_place;
    WindowDelegateRelay m_windowEvents;
    std::unique_ptr<SSWindow> m_window;
    KitHostView *m_kitView = nullptr;
    std::unique_ptr<MoreViewControllerImpl> m_moreViewController;
    TouchBarModel m_touchBar;
    std::unique_ptr<SCButtonTB> m_buttonTbHelp;
    std::unique_ptr<SCButtonTB> m_buttonTbFeedback;
    std::unique_ptr<SCButtonTB> m_buttonTbTell;
};
