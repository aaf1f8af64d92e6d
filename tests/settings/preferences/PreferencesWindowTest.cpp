/*
 * Checks how the preferences window drives its panes, using fakes that write each call into a
 * shared log. The fixture hands four of them to the controller and keeps plain pointers to change
 * their size or their answer to a commit. The tests switch panes by identifier, toolbar or touch
 * bar, then compare the log with the window's size, place, title and toolbar. A pane that refuses
 * to commit stops both a switch and the closing of the window.
 */
#include "EventLoop.h"
#include "SettingsFixture.h"

#include "foundation/Defaults.h"
#include "settings/PreferencesViewController.h"
#include "settings/PreferencesWindowControllerImpl.h"
#include "controls/WindowPlaceKeeper.h"
#include "ui/GeometryText.h"
#include "ui/Toolbar.h"
#include "ui/ToolbarItem.h"

#include <QMainWindow>
#include <QPushButton>

namespace {

// A pane that records what the window asks of it.
class FakePane : public PreferencesViewController
{
public:
    // The log is held by reference and must outlive the pane. With editMode the pane brings its
    // own Edit button into the window.
    FakePane(QStringList &log, QString identifier, QString label, double height, bool editMode = false)
        : m_log(log)
        , m_identifier(std::move(identifier))
        , m_label(std::move(label))
        , m_editMode(editMode)
    {
        setUsedHeight(height);
    }
    QString identifier() const override { return m_identifier; }
    QString toolbarItemImage() const override { return QStringLiteral("prefGeneral"); }
    QString toolbarItemLabel() const override { return m_label; }
    double usedWidth() const override { return m_width; }
    void viewWillAppear() override
    {
        record("viewWillAppear");
        // The view takes the pane's size before it is shown, so the window has a size to fit
        // itself to.
        view()->resize(int(usedWidth()), int(usedHeight()));
    }
    void viewDidAppear() override
    {
        record("viewDidAppear");
        // The button is added on appearing and removed in viewWillDisappear(). The two must stay
        // paired, or the next pane would inherit the button.
        if (m_editMode)
            showEditButton();
    }
    void viewWillDisappear() override
    {
        record("viewWillDisappear");
        if (m_editMode)
            removeEditButtons();
    }
    void viewDidDisappear() override { record("viewDidDisappear"); }
    // Answers whether the pane may be left; setCommits(false) makes the window stay on it.
    bool commitEditing() override
    {
        record("commitEditing");
        return m_commits;
    }
    // edit() and done() swap the button for its counterpart, so that the next press leads back
    // again.
    void edit() override
    {
        record("edit");
        switchToDoneButton();
    }
    void done() override
    {
        record("done");
        switchToEditButton();
    }

    void setHeight(double height) { setUsedHeight(height); }
    void setWidth(double width) { m_width = width; }
    void setCommits(bool commits) { m_commits = commits; }

private:
    void record(const char *call) { m_log << m_identifier + "." + call; }

    QStringList &m_log;
    QString m_identifier;
    QString m_label;
    bool m_editMode;
    bool m_commits = true;
    double m_width = 535;
};

class PreferencesWindowTest : public SettingsFixture
{
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        makeToolBox();
        // The left width enters the window's place: the test of the default place expects 290 -
        // 200 = 90.
        box->setLeftWidth(200);
        PreferencesWindowControllerImpl::Panes panes;
        // The plain pointers are only for the tests. Ownership goes to the panes list below and
        // with it to the controller, so they are dangling once the controller is gone.
        general = new FakePane(log, "GeneralPreferences", "General", 214);
        list = new FakePane(log, "ListPreferences", "List", 133);
        advanced = new FakePane(log, "AdvancedPreferences", "Advanced", 180, true);
        accounts = new FakePane(log, "AccountPreferences", "Accounts", 263, true);
        accounts->setWidth(550);
        for (FakePane *pane : {general, list, advanced, accounts})
            panes.emplace_back(pane);
        controller = std::make_unique<PreferencesWindowControllerImpl>(std::move(panes), "General");
        controller->setToolBox(box.get());
    }
    void TearDown() override
    {
        // Destroys the panes while the log they refer to still exists, and the controller before
        // the base class ends the toolbox.
        controller.reset();
        SettingsFixture::TearDown();
    }

    QWidget *open()
    {
        QWidget *window = controller->window();
        controller->showWindow();
        // Size and place are read only after the window has settled, since showing and resizing
        // are carried out through events.
        settle();
        return window;
    }
    // Measures the pane's area alone, without the toolbar and the window frame.
    QSize content() const
    {
        auto *window = static_cast<QMainWindow *>(controller->window());
        return window->centralWidget()->size();
    }

    QStringList log;
    FakePane *general = nullptr;
    FakePane *list = nullptr;
    FakePane *advanced = nullptr;
    FakePane *accounts = nullptr;
    std::unique_ptr<PreferencesWindowControllerImpl> controller;
};

} // namespace

TEST_F(PreferencesWindowTest, OpensOnTheStoredPaneOrTheFirstOne)
{
    // An identifier that matches no pane must not leave the window empty; it falls back to the
    // first pane.
    Defaults::setString("Pref-Selected-Identifier", "NoSuchPane");
    open();
    EXPECT_EQ(controller->selectedViewController(), general);
    EXPECT_EQ(controller->window()->windowTitle(), "General");
    EXPECT_EQ(controller->toolbar()->selectedItemIdentifier(), "GeneralPreferences");

    controller->selectControllerWithIdentifier("ListPreferences");
    EXPECT_EQ(Defaults::string("Pref-Selected-Identifier"), "ListPreferences");
    EXPECT_EQ(controller->window()->windowTitle(), "List");
    EXPECT_EQ(controller->indexOfSelectedController(), 1);
    EXPECT_EQ(controller->toolbarItemIdentifiers(),
              (QStringList{"GeneralPreferences", "ListPreferences", "AdvancedPreferences", "AccountPreferences"}));
}

TEST_F(PreferencesWindowTest, SwitchSendsTheCallsInOrderAndReselectingChangesNothing)
{
    open();
    // Drops the calls from opening, so that the comparison starts with the switch.
    log.clear();
    controller->selectControllerWithIdentifier("ListPreferences");
    // The old pane is asked to commit after viewWillDisappear() but before viewDidDisappear(), and
    // the new one hears nothing until the old one is gone. A refusal can thus still stop the
    // switch.
    EXPECT_EQ(log, (QStringList{"GeneralPreferences.viewWillDisappear", "GeneralPreferences.commitEditing",
                                "GeneralPreferences.viewDidDisappear", "ListPreferences.viewWillAppear",
                                "ListPreferences.viewDidAppear"}));
    log.clear();
    controller->selectControllerWithIdentifier("ListPreferences");
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(PreferencesWindowTest, WindowFitsEachPaneAndKeepsItsTopLeftCorner)
{
    QWidget *window = open();
    EXPECT_EQ(content(), QSize(535, 214));
    const QPoint corner = window->pos();
    controller->selectControllerWithIdentifier("ListPreferences");
    settle();
    EXPECT_EQ(content(), QSize(535, 133));
    EXPECT_EQ(window->pos(), corner);

    // The Accounts pane keeps its own width; nothing of it is cut.
    controller->selectControllerWithIdentifier("AccountPreferences");
    settle();
    EXPECT_EQ(content(), QSize(550, 263));
    EXPECT_EQ(window->pos(), corner);
}

TEST_F(PreferencesWindowTest, FirstShownBoundsStayTheMinimumForTheRun)
{
    open();
    EXPECT_EQ(controller->minimumViewRect("GeneralPreferences"), QRectF(0, 0, 535, 214));
    controller->selectControllerWithIdentifier("ListPreferences");
    // The height changes while the pane is out of sight. On its return the content grows to 300,
    // but the minimum keeps the 214 of the first showing.
    general->setHeight(300);
    controller->selectControllerWithIdentifier("GeneralPreferences");
    settle();
    EXPECT_EQ(controller->minimumViewRect("GeneralPreferences"), QRectF(0, 0, 535, 214));
    EXPECT_EQ(content(), QSize(535, 300));
}

TEST_F(PreferencesWindowTest, RefusedCommitKeepsThePaneAndTheWindowOpen)
{
    QWidget *window = open();
    general->setCommits(false);
    controller->selectControllerWithIdentifier("ListPreferences");
    EXPECT_EQ(controller->selectedViewController(), general);
    // The toolbar must keep marking the pane that is really shown, not the one that was asked for.
    EXPECT_EQ(controller->toolbar()->selectedItemIdentifier(), "GeneralPreferences");
    // Closing asks the same question, so a refusal keeps the window visible. Below, the same call
    // succeeds once the pane commits.
    window->close();
    EXPECT_TRUE(window->isVisible());

    general->setCommits(true);
    window->close();
    EXPECT_FALSE(window->isVisible());
}

TEST_F(PreferencesWindowTest, EditModeButtonsInToolbarAndTouchBar)
{
    open();
    controller->selectControllerWithIdentifier("AdvancedPreferences");
    // mid(4) skips the items of the four panes. What remains is the space that pushes the button
    // to the right edge, and the button itself.
    EXPECT_EQ(controller->toolbar()->itemIdentifiers().mid(4), (QStringList{"FlexibleSpaceItem", "button-edit"}));
    ASSERT_TRUE(controller->buttonRight());
    EXPECT_EQ(controller->buttonRight()->text(), "Edit");

    // The click reaches the pane's edit(), which changes the button to Done. buttonRight() is
    // asked again each time, because the earlier button may have been replaced.
    controller->buttonRight()->click();
    EXPECT_EQ(controller->toolbar()->itemIdentifiers().mid(4), (QStringList{"FlexibleSpaceItem", "button-done"}));
    EXPECT_EQ(controller->buttonRight()->text(), "Done");
    const TouchBarModel &touchBar = controller->touchBar();
    EXPECT_EQ(touchBar.stripIdentifiers(), (QStringList{"refTbMenu", "refTbRight"}));
    const TouchBarModel::Button *right = touchBar.button("refTbRight");
    ASSERT_TRUE(right);
    EXPECT_EQ(right->title, "Done");
    EXPECT_GE(right->frame.width(), 65);
    EXPECT_EQ(right->frame.y(), -1);
    // The button follows the chooser with a gap of 8. Its width is at least 65, even for a short
    // title.
    EXPECT_EQ(right->frame.x(), touchBar.button("refTbMenu")->frame.right() + 8);

    // The touch-bar copy presses the same button.
    EXPECT_TRUE(touchBar.press("refTbRight"));
    // One press leads to exactly one done(), although the button exists in the toolbar and in the
    // touch bar.
    EXPECT_EQ(log.filter(".done").size(), 1);
    EXPECT_EQ(controller->buttonRight()->text(), "Edit");

    // Leaving the pane takes its right items away.
    controller->selectControllerWithIdentifier("GeneralPreferences");
    EXPECT_EQ(controller->toolbar()->itemIdentifiers().size(), 4);
    EXPECT_EQ(controller->touchBar().stripIdentifiers(), QStringList{"refTbMenu"});
}

TEST_F(PreferencesWindowTest, TouchBarChooserListsThePanesAndSwitches)
{
    open();
    controller->makeTouchBar();
    const TouchBarModel::Button *chooser = controller->touchBar().button("refTbMenu");
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->segments, (QStringList{"General", "List", "Advanced", "Accounts"}));
    EXPECT_EQ(chooser->selectedSegment, 0);
    EXPECT_DOUBLE_EQ(chooser->frame.height(), 30);
    EXPECT_DOUBLE_EQ(chooser->frame.y(), 0);

    // Segments count from 0 in the order of the panes, so 2 selects the third one.
    EXPECT_TRUE(controller->touchBar().chooseSegment("refTbMenu", 2));
    EXPECT_EQ(controller->selectedViewController(), advanced);

    // A click in the toolbar keeps the chooser in step.
    controller->toolbar()->itemWithIdentifier("ListPreferences")->trigger();
    EXPECT_EQ(controller->selectedViewController(), list);
    // The chooser is looked up anew instead of using the pointer from above, which may no longer
    // be valid after the switch.
    EXPECT_EQ(controller->touchBar().button("refTbMenu")->selectedSegment, 1);
}

TEST_F(PreferencesWindowTest, PlaceIsKeptRelativeToTheMainWindowPerScreenLayout)
{
    // Narrow panes and a main window at the screen's left edge, so that no
    // place below is moved back onto the (small) test screen.
    for (FakePane *pane : {general, list, advanced, accounts})
        pane->setWidth(300);
    mainWindow->move(0, 0);
    settle();
    QWidget *window = open();
    const WindowPlaceKeeper keeper(QStringLiteral("pref-window-point"));
    // Without a stored place: 290 right of the main window's left edge.
    const QPointF offset = WindowPlaceKeeper::offsetOf(*box, window);
    // The offset is measured from the end of the main window's left area, not from its edge: 290 -
    // 200 gives 90.
    EXPECT_NEAR(offset.x(), 290 - 200, 1);
    EXPECT_NEAR(offset.y(), 25, 1);

    // The window stores its place once the move has settled. Waiting for
    // that leaves no store pending that would later measure against a main
    // window moved in the meantime.
    const QString unmoved = Defaults::string(keeper.pointKey());
    window->move(window->pos() + QPoint(40, 30));
    ASSERT_TRUE(vendaro::test::waitUntil([&] { return Defaults::string(keeper.pointKey()) != unmoved; }));
    const QPointF moved = GeometryText::pointFromString(Defaults::string(keeper.pointKey()));
    // The stored point moves along with the window, from about (90, 25) to (130, 55).
    EXPECT_NEAR(moved.x(), offset.x() + 40, 1);
    EXPECT_NEAR(moved.y(), offset.y() + 30, 1);

    // The main window moves: the preferences follow with the same offset.
    mainWindow->move(mainWindow->pos() + QPoint(25, 10));
    settle();
    // The main window has moved by (25, 10), but the offset must still be about (130, 55). The
    // stored place is therefore relative and not a point on the screen.
    controller->resetWindowPos();
    EXPECT_NEAR(WindowPlaceKeeper::offsetOf(*box, window).x(), moved.x(), 1);
    EXPECT_NEAR(WindowPlaceKeeper::offsetOf(*box, window).y(), moved.y(), 1);

    // Another screen layout has no stored place: the default applies.
    Defaults::remove(keeper.pointKey());
    controller->windowSizeAndPos();
    EXPECT_NEAR(WindowPlaceKeeper::offsetOf(*box, window).x(), 90, 1);
}
