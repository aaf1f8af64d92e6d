#pragma once

#include "controls/SSWindowController.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class SCButtonTB;
class SSWindow;
class TouchBarModel;
class ToolBox;

// The main window's window controller: clicks that reach the window itself,
// the cancel command, and the touch bar. The touch bar is kept as a model
// (TouchBarModel): the buttons of the list's state and of the detail pane,
// rebuilt whenever some part of the program asks for refreshTouchBar().
class MainWindowController : public QObject, public SSWindowController
{
    Q_OBJECT
public:
    // What decides the touch bar's buttons.
    struct TouchBarState
    {
        bool loadThreadExecuting = false;
        bool mailingThreadExecuting = false;
        bool assignAllMode = false;
        bool assignMode = false;
        bool mailingMode = false;
        // The own card is shown for a contact being created.
        bool wmPersonShown = false;
        bool isPersonViewNew = false;
        // The contact sheet is shown in the detail pane.
        bool abPersonShown = false;
        bool isEditing = false;
        qint64 totalGroups = 0;
    };
    struct StripPlan
    {
        QStringList identifiers;
        double gap = 8;
        bool assignExisting = false;
    };

    static inline const QString touchBarScroll = QStringLiteral("mainTbScroll");
    static inline const QString touchBarSplit = QStringLiteral("mainTbSplit");

    // Attaches itself to the main window.
    explicit MainWindowController(SSWindow *window, QObject *parent = nullptr);
    ~MainWindowController() override;

    // The controller of the main window; none for any other window. Panes
    // that change what the touch bar shows ask it for refreshTouchBar().
    static MainWindowController *of(const QWidget *window);

    ToolBox *toolBox() const { return m_toolBox; }
    void setToolBox(ToolBox *toolBox) { m_toolBox = toolBox; }

    // SSWindowController.
    QWidget *window() const override;
    void close() override;
    void mouseDown(QMouseEvent *event) override;

    // Forwards the cancel command to the application delegate.
    void cancelPressed();

    // The touch bar: made when asked for and none is kept.
    TouchBarModel *touchBar();
    // Discards the touch bar, so the next request builds it anew.
    void refreshTouchBar();
    bool hasTouchBar() const { return m_touchBar != nullptr; }
    bool assignExisting() const { return m_assignExisting; }
    // Continue is enabled while some recipient has a usable address.
    void handleButtonContinue();
    // After every change of the toolbar's Assign item: rebuilds the touch
    // bar when the Assign button should come or go.
    void handleButtonAssign();

    TouchBarState touchBarState() const;
    static QStringList defaultItemIdentifiers(const TouchBarState &state);
    static StripPlan planStrip(const TouchBarState &state);
    static bool assignExpected(const TouchBarState &state);

private:
    std::unique_ptr<TouchBarModel> makeTouchBar();
    SCButtonTB *buttonFor(const QString &identifier);
    void refreshPersonButtons();
    bool reachesWindow(const QMouseEvent *event) const;

    QPointer<SSWindow> m_window;
    ToolBox *m_toolBox = nullptr;
    std::unique_ptr<TouchBarModel> m_touchBar;
    bool m_assignExisting = false;
    // The strip's buttons, each made on first use and kept.
    QHash<QString, SCButtonTB *> m_buttons;
};
