#pragma once

#include "settings/PreferencesPane.h"

#include <QObject>
#include <QPointer>

class QWidget;

// The base of every preferences pane: it keeps the shared services object
// and the window the pane is shown in, makes the pane's view on first use
// (loadView, then viewDidLoad) and owns it while no window shows it.
//
// Panes with an edit mode (the Accounts pane, the Advanced pane's test
// address) use the edit-button helpers, which follow the window's protocol:
// showEditButton() on viewDidAppear, switchToDoneButton() on edit(),
// switchToEditButton() on done(), removeEditButtons() on viewWillDisappear;
// each rebuilds the touch-bar strip afterwards.
class PreferencesViewController : public QObject, public PreferencesPane
{
    Q_OBJECT
public:
    explicit PreferencesViewController(QObject *parent = nullptr);
    ~PreferencesViewController() override;

    void setToolBox(ToolBox *toolBox) override { m_toolBox = toolBox; }
    ToolBox *toolBox() const { return m_toolBox; }
    void setWindowController(PreferencesWindowController *windowController) override
    {
        m_windowController = windowController;
    }
    PreferencesWindowController *windowController() const { return m_windowController; }

    double usedHeight() const override { return m_usedHeight; }
    QWidget *view() override;
    bool isViewLoaded() const { return !m_view.isNull(); }

protected:
    // Makes the view; the default is an empty widget of the pane's width.
    virtual QWidget *loadView();
    // Runs once, after the view was made.
    virtual void viewDidLoad() {}
    void setUsedHeight(double height) { m_usedHeight = height; }

    void showEditButton();
    void switchToDoneButton();
    void switchToEditButton();
    void removeEditButtons();

private:
    ToolBox *m_toolBox = nullptr;
    PreferencesWindowController *m_windowController = nullptr;
    QPointer<QWidget> m_view;
    double m_usedHeight = 0;
};
