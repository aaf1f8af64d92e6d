#pragma once

#include "controls/SSWindowController.h"
#include "settings/PreferencesWindowController.h"
#include "controls/WindowDelegateRelay.h"
#include "controls/WindowPlaceKeeper.h"
#include "ui/ToolbarDelegate.h"
#include "ui/TouchBarModel.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QRectF>

#include <memory>
#include <vector>

class PreferencesPane;
class SCButtonTB;
class SCSegmentedControlTB;
class SSWindow;
class Toolbar;

// The preferences window: one pane at a time out of the panes it was made
// with, chosen in its toolbar (one selectable item per active pane) or in
// its touch-bar strip. A switch asks the old pane to finish its edits,
// resizes the window to the new pane while its top left corner stays, and
// remembers the pane under "Pref-Selected-Identifier". Panes with an edit
// mode put a flexible space and an Edit or Done button at the toolbar's
// right end while they are shown.
//
// Made once per run; closing the window keeps the controller and its panes.
class PreferencesWindowControllerImpl : public QObject,
                                        public PreferencesWindowController,
                                        public SSWindowController,
                                        public ToolbarDelegate
{
    Q_OBJECT
public:
    using Panes = std::vector<std::unique_ptr<PreferencesPane>>;

    PreferencesWindowControllerImpl(Panes panes, const QString &title, QObject *parent = nullptr);
    ~PreferencesWindowControllerImpl() override;

    // PreferencesWindowController
    void setToolBox(ToolBox *toolBox) override { m_toolBox = toolBox; }
    QWidget *window() const override;
    void showWindow() override;
    void close() override;
    void selectControllerWithIdentifier(const QString &identifier) override;
    void windowSizeAndPos() override;
    void addTabBarItemWithIdentifier(const QString &identifier) override;
    void removeTabBarItemWithIdentifier(const QString &identifier) override;
    void refreshTouchBarPref() override;

    void selectControllerAtIndex(qsizetype index);
    void goNextTab();
    void goPreviousTab();
    // The identifiers of the active panes, in order: the toolbar's
    // selectable items.
    QStringList toolbarItemIdentifiers() const;
    qsizetype indexOfSelectedController() const;
    PreferencesPane *selectedViewController() const { return m_selected; }
    // The first content rectangle each pane was shown with, in this run.
    QRectF minimumViewRect(const QString &identifier) const { return m_minimumViewRects.value(identifier); }
    Toolbar *toolbar() const { return m_toolbar; }
    // The right button while an Edit or Done item is in the toolbar.
    QPushButton *buttonRight() const { return m_buttonRight; }

    // The touch bar: the pane chooser and, while the right button is
    // enabled, its copy, in one strip.
    const TouchBarModel &touchBar() const { return m_touchBar; }
    void makeTouchBar();
    // The chooser's selected segment changed.
    void menuChanged();

    // SSWindowController
    std::optional<bool> windowShouldClose(QObject *sender) override;
    bool resetWindowPos() override;
    bool handleEscape() override;

    // ToolbarDelegate: the active panes, and the right-hand Edit and Done
    // buttons.
    QStringList toolbarDefaultItemIdentifiers(Toolbar *toolbar) override;
    QStringList toolbarAllowedItemIdentifiers(Toolbar *toolbar) override;
    QStringList toolbarSelectableItemIdentifiers(Toolbar *toolbar) override;
    ToolbarItem *toolbarItemForItemIdentifier(Toolbar *toolbar, const QString &identifier,
                                              bool willBeInsertedIntoToolbar) override;

    // The window moved: its offset from the main window is stored.
    void windowDidMove();

Q_SIGNALS:
    // After every pane switch.
    void didChangeView();

private:
    SSWindow *ensureWindow();
    void buildToolbar();
    PreferencesPane *paneWithIdentifier(const QString &identifier) const;
    PreferencesPane *firstActivePane() const;
    void toolbarItemDidClick(const QString &identifier);
    void setSelectedViewController(PreferencesPane *pane);
    void showPane(PreferencesPane *pane);
    void fitWindowToPane(PreferencesPane *pane, const QSize &contentSize);
    void selectToolbarItem(const QString &identifier);
    QPushButton *makeButtonRight(const QString &identifier);
    TouchBarModel::Button chooserEntry();
    void cancel();

    ToolBox *m_toolBox = nullptr;
    Panes m_viewControllers;
    QHash<QString, QRectF> m_minimumViewRects;
    QString m_title;
    PreferencesPane *m_selected = nullptr;
    WindowPlaceKeeper m_place;

    WindowDelegateRelay m_windowEvents;
    std::unique_ptr<SSWindow> m_window;
    Toolbar *m_toolbar = nullptr;
    QPointer<QPushButton> m_buttonRight;

    TouchBarModel m_touchBar;
    std::unique_ptr<SCSegmentedControlTB> m_segmentedCtrlTb;
    std::unique_ptr<SCButtonTB> m_buttonTbRight;
};
