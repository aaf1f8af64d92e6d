#pragma once

#include "core/ListArea.h"
#include "kit/KitView.h"
#include "kit/KitViewController.h"
#include "list/ContactListPanel.h"
#include "list/PanelLayout.h"
#include "list/RegisterViewDelegate.h"
#include "controls/SCGradiantView.h"
#include "controls/SCButtonAction.h"
#include "controls/SCScroller.h"
#include "controls/SCTextField.h"

#include <QAbstractButton>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QString>

#include <functional>
#include <memory>

class AreaListData;
class AssignedObj;
class AreaListStandIn;
class KitActivityIndicator;
class KitImageView;
class ListView;
class PersonObj;
class QTimer;
class QWidget;
class RegisterView;
class ToolBox;

// The contact list panel, the left pane of the main window: its list view,
// index strip, activity indicator, bottom bar with the entry count and its
// own scroll bar, laid out for the window, the zoom step, the side of the
// scroll bar and the bars of the modes; it follows the divider of the split
// view and the appearance, and turns the search field's changes into filter
// requests.
//
// The list itself (load, filter, rows, commands, right pane) is the contact
// list's, reached through AreaListData; until one is set the panel shows an
// empty list.
//
// The list view, the index strip and the activity indicator are toolkit
// views of the left host view; the bars and the scroll bar are widgets of
// the main window's content view, placed bottom-up (PanelLayout).
class AreaViewController : public KitViewController,
                           public RegisterViewDelegate,
                           public ContactListPanel,
                           public ListArea
{
    Q_OBJECT
public:
    explicit AreaViewController(QObject *parent = nullptr);
    ~AreaViewController() override;

    ToolBox *toolBox() const { return m_toolBox; }
    void setToolBox(ToolBox *toolBox) { m_toolBox = toolBox; }
    // Made by the main view controller; not owned.
    SCScroller *scrollerArea() const { return m_scrollerArea; }
    void setScrollerArea(SCScroller *scroller);
    // The contact list (not owned); the stand-in when none is set.
    AreaListData *listData() const;
    void setListData(AreaListData *data);
    // What a refresh request and a service command of the search field do.
    void setRefreshContacts(std::function<void()> refresh) { m_refreshContacts = std::move(refresh); }
    void setTerminationRequest(std::function<void()> terminate) { m_terminate = std::move(terminate); }

    // The panel's views (none before the view loaded).
    ListView *tableView() override { return m_tableView; }
    RegisterView *viewRegister() const { return m_viewRegister; }
    KitActivityIndicator *activityIndRefresh() const { return m_activityIndRefresh; }
    KitImageView *imageRefresh() const { return m_imageRefresh; }
    QPushButton *buttonSysPref() const { return m_buttonSysPref; }
    SCGradiantView *viewBottom() const { return m_viewBottom; }
    SCTextField *textEntries() const { return m_textEntries; }

    // The bars of the modes, made by their owners and placed by arrange
    // while their bar is shown.
    struct HeaderBar
    {
        QPointer<SCGradiantView> view;
        QPointer<SCButtonAction> done;
        QPointer<SCTextField> text;
        QPointer<QAbstractButton> allOn;
        QPointer<QAbstractButton> allOff;
        QPointer<SCTextField> textChangeAll;
    };
    struct ProgressPanel
    {
        QPointer<QWidget> view;
        QPointer<QWidget> indicator;
        QPointer<QWidget> image;
        QPointer<SCTextField> text;
        QPointer<QWidget> bar;
        QPointer<SCTextField> status;
        QPointer<QWidget> cancel;
    };
    struct MailingFooter
    {
        QPointer<SCGradiantView> view;
        QPointer<SCTextField> textOk;
        QPointer<SCTextField> textError;
        QPointer<QAbstractButton> continueButton;
    };
    void setHeaderBar(const HeaderBar &bar) { m_header = bar; }
    const HeaderBar &headerBar() const { return m_header; }
    void setProgressPanel(const ProgressPanel &panel) { m_progress = panel; }
    void setMailingFooter(const MailingFooter &footer) { m_footer = footer; }

    // The main window's content view, where the bars lie.
    QWidget *contentView() override;

    // Layout.
    PanelLayout::Input layoutInput() const;
    void arrange() override;
    virtual void windowDidResize();
    // The split view's divider moved or its panes were resized.
    void splitViewDidResizeSubviews();
    void updateScroller() override;
    void scrollerVerticalChanged();
    // After the toolbar changed the zoom step.
    void buttonZoomPressed(bool zoomIn);
    virtual void changeThemeArea();
    // Reloads the list view 0.1 s from now; requests meanwhile make one reload.
    void handleReloadTableView() override;

    // The search field.
    bool isSearching() const { return m_isSearching; }
    QString oldSearchTerm() const { return m_oldSearchTerm; }
    void searchFieldDidChange();
    void searchDidEndEditing();
    // The mode of the filter run a change of the search text asks for: 0 a
    // full run, 1 narrowing, -1 none (an empty list cannot narrow).
    static qint64 searchRequestFor(const QString &oldTerm, const QString &newTerm, qint64 shownSections);
    // The value of "exchangeGrouping" a typed service command stands for;
    // -1 for any other text.
    static qint64 serviceCommandValue(const QString &text);

    // What the contact list does for the panel; the preferences and the
    // selection list ask for these too. handleSearch: 0 a run from the full
    // list after a short timer, 1 narrowing, 9 a full run at once.
    void handleSearch(qint64 mode) override;
    void handleLoadLaunch() override;
    void handleRefreshContacts() override;
    void moveRowUp();
    void moveRowDown();
    void loadTableViewOnMain() override;
    void sectionIndexTitlesForTableView() override;
    void startActivityInd(bool refreshWrites) override;
    void stopActivityInd() override;
    void hideImageRefresh() override;
    void refreshFailed(const QString &message) override;
    void setCountText(const QString &text) override;
    void searchFieldEnable(const QString &enable) override;
    void buttonGroupOn(const QString &on) override;
    void buttonFilterOn(const QString &on) override;
    void handleToolBarButtonStatus() override;
    void showSysPrefButton(bool shown, const QPointF &centre) override;
    void setToolbarItems(const ListCommands::ToolbarStatus &status) override;
    void refreshTouchBar() override;
    // The contact list's header bar and progress panel came, changed or went.
    void headerBarChanged(const AssignmentHeaderBar &bar) override;
    void progressPanelChanged(const StepProgressPanel &panel) override;
    // The footer of mailing mode: built on first use, then shown or hidden.
    void showMailingFooter(bool shown, const MailingCounters::Footer &footer) override;
    const MailingFooter &mailingFooter() const { return m_footer; }

    // Commands the application delegate routes here.
    virtual void done();
    virtual void add();
    virtual void buttonMailingAreaPressed();
    virtual void handlePrintFromMenu();
    virtual void buttonGroupsSetSelected(const QString &selected);
    virtual void buttonFilterSetSelected(const QString &selected);
    void buttonContinuePressed();

    // What the selection list and the membership editor ask of the list
    // (the contact list answers them through AreaListData).
    // Filters the list again from the stored group settings.
    void applyFilter() override;
    // "assignGroup" with the five parts "container£§-type£§-group£§-name£§-
    // count" starts assigning contacts to that group; "canceledFilter" (no
    // parameter) asks nothing.
    void controlBackWithParam(const QString &word, const QString &param) override;
    // Lays the right pane out again; re-evaluates the toolbar's Assign item.
    void callArrangeDetail() override;
    void handleBarButtons() override;
    // The membership editor saved a person's groups: in assignment mode the
    // target's count follows, and the shown row takes the new groups.
    void updateCountOfAssign(const QList<AssignedObj> &newGroups, const QList<AssignedObj> &oldGroups) override;
    void updateGroupOfPerson(const PersonObj &person) override;
    // Mailing review: whether a recipient's contact is gone, and the seven
    // state counts for the open selection list.
    void determineNfExisting() override;
    void filterMailingCount() override;

    // The export and print windows' feed. handleBlocking tells the open
    // export window (else the open print window) whether the list is being
    // rebuilt; arrayPersonObjectsForExport hands it the shown persons in
    // list order. A list that cannot answer yet leaves them without contacts.
    void handleBlocking() override;
    void arrayPersonObjectsForExport() override;

    // Result words of the mailing subsystem: "mailingStarted" (the mailing
    // window's Continue starts the recipient review), and from the review's
    // detail pane "addressOrNumberSelected", "addressOrNumberAutomatic" and
    // "contactCreated". A list that does not answer them does nothing.
    void controlBack(const QString &word) override;
    // The detail pane's Delete of a not-found recipient (the user agreed):
    // the recipient goes, and its row leaves the not-found section.
    void deleteNotFoundPerson(const PersonObj &placeholder) override;

    void indexPressedForSection(qint64 section) override;

protected:
    void viewDidLoad() override;

private:
    void buildListRegion();
    void buildBottomBar();
    void buildMailingFooter();
    void placeBars(const PanelLayout::Frames &frames);
    void placeHeader(const PanelLayout::Header &frames);
    void placeProgress(const PanelLayout::Progress &frames);
    void placeFooter(const PanelLayout::Footer &frames);
    void watchSplitView();
    bool barShown(const QWidget *bar) const;
    void reloadTableViewLaunch();

    ToolBox *m_toolBox = nullptr;
    QPointer<SCScroller> m_scrollerArea;
    AreaListData *m_listData = nullptr;
    std::unique_ptr<AreaListStandIn> m_standIn;
    std::function<void()> m_refreshContacts;
    std::function<void()> m_terminate;

    ListView *m_tableView = nullptr;
    RegisterView *m_viewRegister = nullptr;
    KitActivityIndicator *m_activityIndRefresh = nullptr;
    KitImageView *m_imageRefresh = nullptr;
    QPointer<QPushButton> m_buttonSysPref;
    QPointer<SCGradiantView> m_viewBottom;
    QPointer<SCTextField> m_textEntries;
    HeaderBar m_header;
    ProgressPanel m_progress;
    MailingFooter m_footer;
    QTimer *m_timerReloadTableView = nullptr;

    bool m_isSearching = false;
    QString m_oldSearchTerm;
    // The count text, and a refresh failure shown in its place until the
    // next refresh starts.
    QString m_countText;
    QString m_refreshFailure;
    bool m_refreshFailureAlerted = false;
    // The pane width last kept in the setting, so that resizes that leave
    // the pane as it is write nothing.
    qint64 m_storedPaneWidth = -1;
};
