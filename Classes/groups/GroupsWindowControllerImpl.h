#pragma once

#include "controls/SSWindowController.h"
#include "controls/SSWindowDelegate.h"
#include "contacts/PersonObj.h"
#include "core/GroupsWindowController.h"
#include "groups/GroupsViewControllerImpl.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>

class GroupsToolBarController;
class KitHostView;
class SSWindow;

// The window of the group membership editor, one for the run: each opening
// builds a new editor for a person, sizes the window for the person's
// groups and keeps it where the user put it beside the main window. An
// editor lives until its save has returned, also when Save closes the
// window (it is released by deferred deletion). Main thread.
class GroupsWindowControllerImpl : public QObject,
                                   public GroupsWindowController,
                                   public SSWindowController,
                                   public SSWindowDelegate
{
    Q_OBJECT
public:
    explicit GroupsWindowControllerImpl(ToolBox *toolBox, QObject *parent = nullptr);
    ~GroupsWindowControllerImpl() override;

    // GroupsWindowController.
    QWidget *window() const override;
    void close() override;
    void setPersonObj(const PersonObj &personObj) override;
    void callGroups() override;
    void showWindow() override;

    // Toolbar and touch bar commands; the result word of the editor.
    void cancel();
    void edit();
    void save();
    void controlBack(const QString &word);
    // The touch bar as a model: "groupsTbCancel" while editing, "groupsTbEdit".
    QStringList touchBarItemIdentifiers() const;

    // SSWindowController.
    bool resetWindowPos() override;
    // SSWindowDelegate.
    void windowWillClose() override;
    void windowDidMove() override;
    void windowDidResize() override;

    GroupsViewControllerImpl *groupsViewController() const { return m_groupsViewController.data(); }
    GroupsToolBarController *groupsToolBarController() const { return m_toolBarController.get(); }
    const PersonObj &personObj() const { return m_personObj; }

    static QString pointKey();
    static QString sizeKey();

private:
    void ensureWindow();
    void windowSizeAndPos();
    void releaseEditor();

    ToolBox *m_toolBox;
    PersonObj m_personObj;
    std::unique_ptr<SSWindow> m_window;
    KitHostView *m_kitView = nullptr;
    std::unique_ptr<GroupsToolBarController> m_toolBarController;
    QPointer<GroupsViewControllerImpl> m_groupsViewController;
};
