#pragma once

#include "groups/GroupsModel.h"
#include "groups/GroupsViewController.h"
#include "kit/KitLabel.h"
#include "kit/KitViewController.h"
#include "controls/ListView.h"
#include "controls/ListViewDataSource.h"
#include "controls/ListViewDelegate.h"
#include "controls/SCScroller.h"

#include <QPointer>

#include <functional>

class KitHostView;
class QMainWindow;
class ToolBox;
class GroupsToolBarController;

// The group membership editor of one person: in view mode the groups the
// person is in; in edit mode also the other groups of the person's address
// book and the program's own groups, with check marks; Save writes the
// differences and answers "changeGroups", Cancel (or Save without a
// change) "canceled". Made by the window controller for each opening.
// Main thread.
class GroupsViewControllerImpl : public KitViewController,
                                 public GroupsViewController,
                                 public ListViewDataSource,
                                 public ListViewDelegate
{
    Q_OBJECT
public:
    struct Links
    {
        ToolBox *toolBox = nullptr;
        GroupsToolBarController *toolBar = nullptr;
        QMainWindow *nsWindow = nullptr;
        KitHostView *kitView = nullptr;
        // The window controller, which takes the result word.
        std::function<void(const QString &word)> parmControlBack;
    };

    GroupsViewControllerImpl(const PersonObj &person, const Links &links, QObject *parent = nullptr);
    ~GroupsViewControllerImpl() override;

    GroupsModel &model() { return m_model; }
    const PersonObj &personObj() const { return m_model.personObj; }
    bool editMode() const { return m_model.editMode; }

    void edit();
    void cancel();
    void save();
    void handleTextButtonRight();
    // Takes the editor's views out of the shared window. The view tree stays
    // with the editor and goes with it, so an editor released while one of
    // its own handlers still runs keeps everything that handler uses.
    void detachFromWindow();

    // GroupsViewController.
    void arrangeAfterZoom() override;
    void changeThemeGroups() override;
    void windowDidResize();

    ListView *tableView() const { return m_tableView.data(); }
    KitLabel *labelNoGroups() const { return m_labelNoGroups.data(); }

    // ListViewDataSource.
    qint64 numberOfSectionsInTableView(ListView *tableView) override;
    qint64 tableViewNumberOfRowsInSection(ListView *tableView, qint64 section) override;
    ListCell *tableViewCellForRowAtIndexPath(ListView *tableView, const IndexPath &indexPath) override;
    QString tableViewTitleForHeaderInSection(ListView *tableView, qint64 section) override;
    QString tableViewTitleForFooterInSection(ListView *tableView, qint64 section) override;
    // ListViewDelegate.
    double tableViewHeightForHeaderInSection(ListView *tableView, qint64 section) override;
    double tableViewHeightForFooterInSection(ListView *tableView, qint64 section) override;
    void tableViewDidSelectRowAtIndexPath(ListView *tableView, const IndexPath &indexPath) override;
    void didEndLoadTableView(ListView *tableView) override;

protected:
    void viewDidLoad() override;

private:
    void buildArrays();
    void setPopoverContentSize();
    double footerHeight(const QString &title) const;
    void arrangeGroups();
    void updateScroller();
    void scrollerVerticalChanged();
    QString sourceName() const;
    void controlBack(const QString &word);
    void updateShownPerson();

    GroupsModel m_model;
    Links m_links;
    // The services object may go first when everything is torn down.
    QPointer<ToolBox> m_toolBox;
    QPointer<QMainWindow> m_nsWindow;
    QPointer<KitHostView> m_kitView;
    // Parts of the editor's view tree, which the editor owns once detached.
    QPointer<ListView> m_tableView;
    QPointer<KitLabel> m_labelNoGroups;
    QPointer<SCScroller> m_scrollerVertical;
};
