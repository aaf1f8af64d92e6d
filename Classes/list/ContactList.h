#pragma once

#include "list/AreaListData.h"
#include "list/AssignmentHeaderBar.h"
#include "list/AssignmentHost.h"
#include "list/ContactListPanel.h"
#include "controls/IndexPath.h"
#include "list/StepProgressPanel.h"
#include "person/PersonPaneDelegate.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class AssignedObj;
class AssignmentMode;
class MailingReviewMode;
class ContactListModel;
class ContactListSource;
class ContactRefresh;
class PersonObj;
class QAction;
class RightPaneSlot;
class RowSwitch;
class ToolBox;

// The contact list of the main window's list panel: its data (load, filter,
// rows), its commands and toolbar states, the right pane slot with the
// selection, group assignment mode and the row menu with contact deletion.
// The panel (the main window's AreaViewController) shows it and reaches it
// through AreaListData; what the list needs of the panel it asks through
// ContactListPanel.
//
// Main thread only.
class ContactList : public QObject,
                    public AreaListData,
                    public ContactListPanel,
                    public AssignmentHost,
                    public PersonPaneDelegate
{
    Q_OBJECT
public:
    explicit ContactList(ToolBox &toolBox, QObject *parent = nullptr);
    ~ContactList() override;

    // Not owned.
    void setPanel(ContactListPanel *panel);
    void setRefresh(ContactRefresh *refresh);

    // Windows of other subsystems, reached through the application.
    std::function<void()> openPrintWindow;
    std::function<void(qint64 tab)> openMailingWindow;
    // Closes the windows a command competes with: the selection list, the
    // membership editor, export, print and mailing (any of them may be none).
    std::function<void(bool selectionList, bool membershipEditor, bool exportPrint, bool mailing)> closeWindows;

    ContactListModel &model() const { return *m_model; }
    ContactListSource &source() const { return *m_source; }
    RightPaneSlot &rightPane() const { return *m_slot; }
    AssignmentMode &assignment() const { return *m_assignment; }
    MailingReviewMode &mailingReview() const { return *m_review; }
    AssignmentHeaderBar &headerBar() const { return *m_headerBar; }
    StepProgressPanel &progressPanel() override { return *m_progress; }

    // The list ------------------------------------------------------------
    void handleLoadLaunch() override;
    void loadLaunch();
    void handleSearch(qint64 mode) override;
    void applyFilter();
    bool firstStartupCompleted() const override;
    qint64 numberOfShownSections() const override;
    QStringList shownSectionKeys() const override;
    ListViewDataSource *tableDataSource() override;
    ListViewDelegate *tableDelegate() override;
    void handleRefreshContacts() override;

    // Commands ------------------------------------------------------------
    void add();
    void buttonMailingAreaPressed();
    void buttonContinuePressed();
    void handlePrintFromMenu();
    void indexPressedForSection(qint64 section);
    void buttonExactChanged();
    void buttonSysPrefPressed();
    void moveRowUp();
    void moveRowDown();
    void selectRow();
    void hideButtons();
    void handleToolBarButtonStatus() override;
    void handleBlocking() override;
    void arrayPersonObjectsForExport();
    void buttonGroupsSetSelected(const QString &selected);
    void buttonFilterSetSelected(const QString &selected);

    // Modes ---------------------------------------------------------------
    void controlBackWithParam(const QString &word, const QString &param);
    void done();
    // Mailing mode (MailingReviewMode): "mailingStarted" and the detail
    // pane's result words, its Delete of a not-found recipient, and what
    // the selection list asks in mailing mode.
    void controlBack(const QString &word) override;
    void deleteNotFoundPerson(const PersonObj &placeholder) override;
    void determineNfExisting() override;
    void filterMailingCount() override;
    // Selects the row of a person and shows it in the detail pane as a
    // recipient (none when the person has no shown row).
    void showRecipient(const QString &personId);
    void showMailingFooter(bool shown, const MailingCounters::Footer &footer) override;
    void updateCountOfAssign(const QList<AssignedObj> &newGroups, const QList<AssignedObj> &oldGroups);
    void updateGroupOfPerson(const PersonObj &person);

    // Right pane and selection -------------------------------------------
    IndexPath didSelectIndexPath() const { return m_didSelectIndexPath; }
    void setDidSelectIndexPathForPerson(const QString &personId);
    void callArrangeDetail();
    void changeThemeDetail();
    void zoomChanged();

    // Row menu and deletion ----------------------------------------------
    QList<QAction *> menuItemsForRow(const IndexPath &shownPath);
    std::optional<PersonObj> personObjForEditing(const IndexPath &shownPath);
    void actionMenuDeleteContact(const PersonObj &person);
    void executeDeleteContact(const PersonObj &person) override;
    IndexPath deleteContactIndexPath() const { return m_deleteContactIndexPath; }

    // ContactListPanel: the list data's calls, passed to the panel.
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
    void handleBarButtons() override;

    // AssignmentHost.
    void reloadTableView() override;
    void arrange() override;
    void closeCompetingWindows() override;
    void closeSelectionList() override;
    void setListInteraction(bool enabled) override;
    void alert(const QString &title, const QString &message) override;
    void confirm(const QString &message, const QString &informative, const std::function<void()> &onOk) override;
    void tutorial(qint64 number) override;
    void rowChanged(qint64 allSection, qint64 allRow) override;
    void showHeaderBar(const QString &title) override;
    void hideHeaderBar() override;
    void setAllOnOffEnabled(bool enabled) override;

    // PersonPaneDelegate.
    void changePersonContentMode(const QString &mode) override;
    void switchPersonVC(const QString &word) override;
    void refreshTouchBar() override;
    void removePersonViewController() override;
    void newDisplayingPerson(const QString &text) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Selects the contact just created and scrolls to it; ends a search that
    // hides it.
    void revealNewPerson();
    void rowSelected(const IndexPath &shownPath);
    void reloadEnded();
    void paneChanged();
    void switchPressed(RowSwitch *sender);
    ListView *listView() const;
    void prepareRowDrawing(int step);

    ToolBox &m_toolBox;
    ContactListPanel *m_panel = nullptr;
    std::unique_ptr<ContactListModel> m_model;
    std::unique_ptr<ContactListSource> m_source;
    std::unique_ptr<RightPaneSlot> m_slot;
    std::unique_ptr<StepProgressPanel> m_progress;
    bool m_rowDrawingWatched = false;
    std::unique_ptr<AssignmentHeaderBar> m_headerBar;
    std::unique_ptr<AssignmentMode> m_assignment;
    std::unique_ptr<MailingReviewMode> m_review;
    IndexPath m_didSelectIndexPath;
    IndexPath m_deleteContactIndexPath;
    QString m_personToReveal;
};
