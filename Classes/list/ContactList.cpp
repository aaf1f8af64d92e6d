/*
 * Joins the contact list's model, table source, right pane and header bar with the two modes that
 * put switches on the rows. Commands go to the model or to a mode, and what these report comes
 * back through this object, which forwards it to the panel given to setPanel or drops it while
 * there is none. The current row is kept as a path in the shown table, m_didSelectIndexPath, and
 * is looked up in the model again at each use, since a load or search can put another person
 * there. The assignment and mailing modes share the header bar and the row switches; mailingMode()
 * decides which of them gets a press.
 */
#include "list/ContactList.h"

#include "contacts/ContactRefresh.h"
#include "contacts/ContactServices.h"
#include "contacts/ContactStoreAccess.h"
#include "contacts/ContactWrites.h"
#include "core/GlobalLoc.h"
#include "core/ToolBox.h"
#include "export/ExportWindowController.h"
#include "export/PrintWindowController.h"
#include "list/AreaViewController.h"
#include "list/AssignmentMode.h"
#include "list/ContactListModel.h"
#include "list/ContactListSource.h"
#include "controls/ListView.h"
#include "list/MailingReviewMode.h"
#include "list/RightPaneSlot.h"
#include "list/RowSwitch.h"
#include "groups/FilterViewController.h"
#include "mailing/RecipientReview.h"
#include "mailing/TableMailingObj.h"
#include "person/AbPersonViewController.h"
#include "person/WmPersonViewController.h"
#include "controls/SCSearchFieldCP.h"
#include "ui/AlertSheet.h"

#include <QAction>
#include <QTimer>

namespace {

// The key is read as Latin-1, so characters outside that set would be garbled before the lookup.
QString loc(const char *key)
{
    return GlobalLoc::localized(QString::fromLatin1(key));
}

// The panel and the export and print windows take their states as text: "1" for on, "0" for off.
QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

// The source is built from *m_model, so the model must be declared before it in the class: members
// are initialised in the order of their declaration, not in the order written here.
ContactList::ContactList(ToolBox &toolBox, QObject *parent)
    : QObject(parent),
      m_toolBox(toolBox),
      m_model(std::make_unique<ContactListModel>(toolBox)),
      m_source(std::make_unique<ContactListSource>(toolBox, *m_model)),
      m_slot(std::make_unique<RightPaneSlot>(toolBox, *this)),
      m_progress(std::make_unique<StepProgressPanel>()),
      m_headerBar(std::make_unique<AssignmentHeaderBar>())
{
    // The model reports to this object, not to the widget, so its calls have a target even before
    // setPanel.
    m_model->setPanel(this);
    // The modes call back into this object as their host, so they are made in the body, once the
    // slot, the source and the header bar exist.
    m_assignment = std::make_unique<AssignmentMode>(toolBox, *m_model, *this);
    m_review = std::make_unique<MailingReviewMode>(toolBox, *this);

    m_source->showSysPrefButton = [this](bool shown, const QPointF &centre) {
        if (m_panel)
            m_panel->showSysPrefButton(shown, centre);
    };
    m_source->switchChanged = [this](RowSwitch *sender) { switchPressed(sender); };
    // The path is stored at once, but the selection waits for the next turn of the event loop, so
    // the table is not changed from inside its source's callback. selectRow reads the path when it
    // runs, so of several calls the last path wins.
    m_source->currentRowShown = [this](const IndexPath &path) {
        m_didSelectIndexPath = path;
        QTimer::singleShot(0, this, &ContactList::selectRow);
    };
    m_source->rowSelected = [this](const IndexPath &path) { rowSelected(path); };
    m_source->menuItems = [this](const IndexPath &path) { return menuItemsForRow(path); };
    m_source->reloadEnded = [this] { reloadEnded(); };
    // A load can end without publishing a list. Then the person waiting in m_personToReveal stays
    // waiting for the next one.
    connect(m_model.get(), &ContactListModel::loadEnded, this, [this](bool published) {
        if (published)
            revealNewPerson();
    });
    connect(m_model.get(), &ContactListModel::searchPublished, this, &ContactList::revealNewPerson);

    m_slot->stateChanged = [this] { paneChanged(); };
    m_slot->disablePrintMenu = [this] { hideButtons(); };
    // Only the highlight in the table goes; m_didSelectIndexPath keeps its path.
    m_slot->deselectRow = [this] {
        if (ListView *list = listView())
            list->deselectRowAtIndexPath(list->indexPathForSelectedRow(), false);
    };

    m_headerBar->donePressed = [this] { done(); };
    // One pair of buttons serves both modes, so the mode is asked at the press and not when the
    // bar is connected.
    m_headerBar->allOnOffPressed = [this](bool allOn) {
        if (m_toolBox.mailingMode())
            m_review->buttonOnOffPressed(allOn);
        else
            m_assignment->buttonOnOffPressed(allOn);
    };
}

ContactList::~ContactList()
{
    // The workers end before what they reach goes.
    m_review.reset();
    // The assignment mode holds a reference to the model and must go before it.
    m_assignment.reset();
    // reset() empties the pointer before it deletes the model, so a callback that runs while the
    // model winds down finds m_model null. prepareRowDrawing tests for this.
    m_model.reset();
}

void ContactList::setRefresh(ContactRefresh *refresh)
{
    m_model->setRefresh(refresh);
}

void ContactList::setPanel(ContactListPanel *panel)
{
    m_panel = panel;
    // The list view is made with the panel's view, after this.
    if (panel && !m_rowDrawingWatched) {
        // The flag lets the filter be installed once, however often setPanel is called.
        m_rowDrawingWatched = true;
        QTimer::singleShot(0, this, [this] {
            if (ListView *list = listView())
                list->installEventFilter(this);
        });
    }
}

// The first list waits for the address books to be read. Once the window
// is on screen, the rows' drawing is made ready meanwhile, in steps short
// enough to leave the main thread free for the user, so that showing the
// first list takes less of it.
bool ContactList::eventFilter(QObject *watched, QEvent *event)
{
    // The filter takes itself off at the first paint, so the preparation starts once. The event is
    // still passed on below, and the list paints as usual.
    if (event->type() == QEvent::Paint && watched == listView()) {
        watched->removeEventFilter(this);
        prepareRowDrawing(0);
    }
    return QObject::eventFilter(watched, event);
}

// Each step runs from its own zero timer, so waiting events are served between two steps and the
// calls do not pile up on the stack. If the source answers true for steps 0 and 1 and false for
// step 2, it is called three times. The chain also ends as soon as the first startup is complete.
void ContactList::prepareRowDrawing(int step)
{
    QTimer::singleShot(0, this, [this, step] {
        // A step may come while the list is taken down: its model's workers
        // serve events as they end, and the model is gone by then.
        if (!m_model || m_model->firstStartupCompleted())
            return;
        if (m_source->prepareRowDrawing(listView(), step))
            prepareRowDrawing(step + 1);
    });
}

// Null while there is no panel. The view is asked for at each use and not stored, because it is
// made later than the panel is set.
ListView *ContactList::listView() const
{
    return m_panel ? m_panel->tableView() : nullptr;
}

// The list ---------------------------------------------------------------------------------

void ContactList::handleLoadLaunch()
{
    m_model->handleLoadLaunch();
}

void ContactList::loadLaunch()
{
    m_model->loadLaunch();
}

void ContactList::handleSearch(qint64 mode)
{
    m_model->handleSearch(mode);
}

void ContactList::applyFilter()
{
    // A changed filter takes the same way as a changed search, so both are applied together to the
    // list.
    m_model->handleSearch(0);
}

bool ContactList::firstStartupCompleted() const
{
    return m_model->firstStartupCompleted();
}

qint64 ContactList::numberOfShownSections() const
{
    return m_model->tableArrays().size();
}

QStringList ContactList::shownSectionKeys() const
{
    QStringList keys;
    // shown.section is an index into allArrays, not the place in the table. With sections 0, 2 and
    // 5 shown, the result has three keys, and its index 1 holds the key of section 2.
    for (const ShownSection &shown : m_model->tableArrays())
        keys.append(m_model->allArrays().keyOf(shown.section));
    return keys;
}

ListViewDataSource *ContactList::tableDataSource()
{
    return m_source.get();
}

ListViewDelegate *ContactList::tableDelegate()
{
    return m_source.get();
}

void ContactList::handleRefreshContacts()
{
    // Without a refresh object the request is dropped silently.
    if (ContactRefresh *refresh = m_model->refresh())
        refresh->handleRefreshContacts();
}

// Commands ---------------------------------------------------------------------------------

void ContactList::add()
{
    // Without access to the contact store no new person can be saved, so the user is led to the
    // system setting and neither the pane nor the windows change.
    if (!m_toolBox.cnContactStore()) {
        m_toolBox.alertToSysPrefContactsWindow(m_toolBox.nsWindow());
        return;
    }
    m_slot->addNewPersonViewController();
    if (closeWindows)
        closeWindows(true, true, true, true);
}

void ContactList::buttonMailingAreaPressed()
{
    if (closeWindows)
        closeWindows(true, true, true, true);
    if (openMailingWindow)
        openMailingWindow(1);
}

void ContactList::buttonContinuePressed()
{
    if (closeWindows)
        closeWindows(true, true, true, true);
    if (openMailingWindow)
        openMailingWindow(4);
}

void ContactList::handlePrintFromMenu()
{
    if (openPrintWindow)
        openPrintWindow();
}

void ContactList::indexPressedForSection(qint64 section)
{
    // The section counts the shown sections, in the order of shownSectionKeys, and not those of
    // allArrays.
    if (ListView *list = listView())
        list->scrollToTitleAtIndexPath(IndexPath::indexPathForRow(0, section), ListView::ScrollPositionTop, false);
}

void ContactList::buttonExactChanged()
{
    // The setting is turned over before the search starts, so that the search already runs with
    // the new value.
    m_toolBox.setSearchExact(!m_toolBox.searchExact());
    m_model->handleSearch(0);
}

void ContactList::buttonSysPrefPressed()
{
    MacBox::openContactsPrivacyPane();
}

void ContactList::moveRowUp()
{
    if (ListView *list = listView())
        list->moveUp();
}

void ContactList::moveRowDown()
{
    if (ListView *list = listView())
        list->moveDown();
}

void ContactList::selectRow()
{
    // The list is not scrolled here, unlike in revealNewPerson, so the user's place in it is kept.
    if (ListView *list = listView())
        list->selectRowAtIndexPath(m_didSelectIndexPath, false, ListView::ScrollPositionNone);
}

void ContactList::hideButtons()
{
    m_toolBox.menuPrintEnable(false);
}

// Takes a snapshot of the modes and leaves the decision to ListCommands. Nothing here watches
// these flags, so code that changes one has to call this again, as executeDeleteContact does after
// it ends editing.
void ContactList::handleToolBarButtonStatus()
{
    ListCommands::Modes modes;
    modes.busy = m_toolBox.loadThreadExecuting() || m_toolBox.mailingThreadExecuting() || m_toolBox.assignAllMode();
    modes.isEditing = m_toolBox.isEditing();
    modes.assignMode = m_toolBox.assignMode();
    modes.mailingMode = m_toolBox.mailingMode();
    modes.isPersonViewNew = m_toolBox.isPersonViewNew();
    modes.sheetShown = m_slot->abPersonViewController() != nullptr;
    if (m_panel)
        m_panel->setToolbarItems(ListCommands::toolbarStatus(modes));
}

void ContactList::handleBlocking()
{
    const QString blocked = flag(ListCommands::isBlocked(*m_model, m_toolBox.loadThreadExecuting()));
    // Only one window is told: with both open, the export window gets the state and the print
    // window does not. arrayPersonObjectsForExport chooses in the same way.
    if (m_toolBox.windowIsOpen(m_toolBox.exportWindow())) {
        if (ExportWindowController *controller = m_toolBox.exportWindowController())
            controller->handleBlockedExport(blocked);
    } else if (m_toolBox.windowIsOpen(m_toolBox.printWindow())) {
        if (PrintWindowController *controller = m_toolBox.printWindowController())
            controller->handleBlockedPrint(blocked);
    }
}

void ContactList::arrayPersonObjectsForExport()
{
    const std::optional<QList<PersonObj>> persons = ListCommands::shownPersons(*m_model, m_toolBox.mailingMode());
    // None: the list is being rebuilt, so the window gets no list at all.
    const QList<PersonObj> handed = persons.value_or(QList<PersonObj>());
    if (m_toolBox.windowIsOpen(m_toolBox.exportWindow())) {
        if (ExportWindowController *controller = m_toolBox.exportWindowController())
            controller->personObjectsToExport(handed);
    } else if (m_toolBox.windowIsOpen(m_toolBox.printWindow())) {
        if (PrintWindowController *controller = m_toolBox.printWindowController())
            controller->personObjectsToPrint(handed);
    }
}

void ContactList::buttonGroupsSetSelected(const QString &selected)
{
    // "2" asks for the real state, taken from the model's counters: with a group filter in force
    // it becomes "1", otherwise "0". Other texts go through unchanged, and text that is no number
    // counts as 0 in the comparison.
    const QString text = selected.toLongLong() == 2 ? flag(m_model->counters().groupFilteringExists) : selected;
    buttonGroupOn(text);
}

void ContactList::buttonFilterSetSelected(const QString &selected)
{
    // The same rule as for the groups button, but with the mailing filter's counter.
    const QString text = selected.toLongLong() == 2 ? flag(m_model->counters().mailingFilteringExists) : selected;
    buttonFilterOn(text);
}

// Modes ------------------------------------------------------------------------------------

void ContactList::controlBackWithParam(const QString &word, const QString &param)
{
    if (!m_assignment->controlBack(word, param))
        return;
    // The source must know the switch mode and the group before the reload, because the reloaded
    // rows are built from them.
    m_source->setSwitchMode(true);
    m_source->setGroupToAssignId(m_assignment->groupToAssignId());
    reloadTableView();
}

// Both modes are ended without asking which one is on. The source leaves switch mode before the
// assignment ends, so that a reload coming from there builds rows without switches.
void ContactList::done()
{
    m_review->done();
    m_source->setSwitchMode(false);
    m_source->setGroupToAssignId(QString());
    m_assignment->done();
    refreshTouchBar();
}

void ContactList::updateCountOfAssign(const QList<AssignedObj> &newGroups, const QList<AssignedObj> &oldGroups)
{
    m_assignment->updateCountOfAssign(newGroups, oldGroups);
}

void ContactList::updateGroupOfPerson(const PersonObj &person)
{
    IndexPath allPath;
    const PersonObj *shown = m_model->personOfShownRow(m_didSelectIndexPath, &allPath);
    // The list may have changed since the row was chosen, so the path can now lead to someone
    // else. The id decides whether this is still the same person.
    if (!shown || shown->personId() != person.personId())
        return;
    // The lookup above gives a read-only record and fills allPath with the row's place in the full
    // lists. The change is made in the model's own record there, so the row still has the new
    // groups when it is built again.
    PersonObj *record = m_model->mutablePersonObjectInd(m_model->allArrays().positionAt(allPath.section, allPath.row),
                                                        allPath.section);
    record->setArrayGroups(person.arrayGroups());
    rowChanged(allPath.section, allPath.row);
}

void ContactList::controlBack(const QString &word)
{
    m_review->controlBack(word);
}

void ContactList::deleteNotFoundPerson(const PersonObj &placeholder)
{
    m_review->deleteNotFoundPerson(placeholder.personId());
}

void ContactList::determineNfExisting()
{
    m_review->determineNfExisting();
}

void ContactList::filterMailingCount()
{
    if (FilterViewController *dialog = m_toolBox.filterViewController())
        dialog->setParmArrayMailingCount(m_review->review().filterMailingCount());
}

void ContactList::showRecipient(const QString &personId)
{
    setDidSelectIndexPathForPerson(personId);
    const PersonObj *person = m_model->personOfShownRow(m_didSelectIndexPath);
    // An id that no shown row has leaves m_didSelectIndexPath null, and the pane stays as it was.
    if (!person)
        return;
    m_slot->addDetailViewController(*person, m_review->mailing(), &m_review->review());
    selectRow();
}

void ContactList::showMailingFooter(bool shown, const MailingCounters::Footer &footer)
{
    if (m_panel)
        m_panel->showMailingFooter(shown, footer);
}

// Right pane and selection -----------------------------------------------------------------

void ContactList::rowSelected(const IndexPath &shownPath)
{
    // The path is kept even if no person is found for it; later uses look it up again and stop
    // there.
    m_didSelectIndexPath = shownPath;
    const PersonObj *person = m_model->personOfShownRow(shownPath);
    if (!person)
        return;
    if (m_toolBox.mailingMode())
        m_slot->addDetailViewController(*person, m_review->mailing(), &m_review->review());
    else
        m_slot->addPersonViewController(*person);
}

// Searches the shown rows in order and takes the first match. With sections 0, 4 and 7 shown, a
// person in the second row of section 7 gets the path section 2, row 1.
void ContactList::setDidSelectIndexPathForPerson(const QString &personId)
{
    // Cleared first, so that callers can tell from a null path that the person is not shown.
    m_didSelectIndexPath = IndexPath();
    const ShownList &shown = m_model->tableArrays();
    if (personId.isEmpty() || shown.isEmpty())
        return;
    for (qsizetype k = 0; k < shown.size(); ++k) {
        // The test uses the section's number in the full lists, not k: section 0 may be missing
        // from the table, and then k = 0 is another section that must be searched.
        if (shown.at(k).section == 0 && !m_toolBox.mailingMode())
            continue;
        for (qsizetype r = 0; r < shown.at(k).rows.size(); ++r) {
            const IndexPath path = IndexPath::indexPathForRow(r, k);
            const PersonObj *person = m_model->personOfShownRow(path);
            if (person && person->personId() == personId) {
                m_didSelectIndexPath = path;
                return;
            }
        }
    }
}

void ContactList::paneChanged()
{
    // The source is built without the slot, so it has to be told of each change of the shown
    // person or content mode. changePersonContentMode and newDisplayingPerson do the same.
    m_source->setDisplaying(m_slot->displayingPerson(), m_slot->personContentMode());
    handleToolBarButtonStatus();
    refreshTouchBar();
}

void ContactList::callArrangeDetail()
{
    m_slot->callArrangeDetail();
}

void ContactList::changeThemeDetail()
{
    m_slot->changeTheme();
    // The header bar does not follow the theme or the zoom by itself; both handlers arrange it
    // again with the current size and colours.
    m_headerBar->arrangeButtonOnOff(m_toolBox.sizeValueList(), m_toolBox.darkMode());
}

void ContactList::zoomChanged()
{
    m_slot->zoomChanged();
    m_headerBar->arrangeButtonOnOff(m_toolBox.sizeValueList(), m_toolBox.darkMode());
}

void ContactList::reloadEnded()
{
    // The shown person's pane takes the memberships the reload brought.
    const PersonObj *person = m_model->personOfShownRow(m_didSelectIndexPath);
    if (!person)
        return;
    if (AbPersonViewController *sheet = m_slot->abPersonViewController()) {
        // The pane can show someone other than the person in the current row, and must not take
        // that person's groups.
        if (sheet->personObj().personId() == person->personId()) {
            sheet->setPersonObj(*person);
            sheet->updateLabelGroups();
        }
    } else if (WmPersonViewController *card = m_slot->wmPersonViewController()) {
        // The card takes only the memberships, while the sheet above takes the whole record. The
        // rest of the card stays as it is shown.
        if (card->parmMode() == 0 && card->personObj().personId() == person->personId()) {
            card->setArrayGroups(person->arrayGroups());
            card->updateLabelGroups();
        }
    }
}

// Row menu and deletion --------------------------------------------------------------------

std::optional<PersonObj> ContactList::personObjForEditing(const IndexPath &shownPath)
{
    // The section is checked here because menuItemsForRow then uses it as an index into
    // tableArrays. A load in progress, a bad section and a row without a person all end in the
    // same alert. The person is returned as a copy, which outlives a rebuild of the list.
    if (!m_toolBox.loadThreadExecuting() && shownPath.section >= 0
        && shownPath.section < m_model->tableArrays().size()) {
        m_deleteContactIndexPath = shownPath;
        if (const PersonObj *person = m_model->personOfShownRow(shownPath))
            return *person;
    }
    m_toolBox.alertTitle(loc("delete contact"), loc("area-wait-load"), loc("OK"));
    return std::nullopt;
}

QList<QAction *> ContactList::menuItemsForRow(const IndexPath &shownPath)
{
    const std::optional<PersonObj> person = personObjForEditing(shownPath);
    // The user has already been told by the alert, so an empty menu is enough.
    if (!person)
        return {};
    if (m_toolBox.mailingMode()) {
        // In a review only not-found recipients may be deleted; a recipient
        // whose addresses the user chose may go back to the automatic choice.
        if (m_model->tableArrays().at(shownPath.section).section != 0) {
            if (!m_review->offersAutomatic(*person))
                return {};
            // The action has no parent, so it passes to the caller with the returned list.
            auto *automatic = new QAction(loc("person-automatic"));
            // The id is captured, not the row: the list may be rebuilt while the menu is open, and
            // the path would then point elsewhere.
            const QString personId = person->personId();
            QObject::connect(automatic, &QAction::triggered, this,
                             [this, personId] { m_review->actionMenuAutomatic(personId); });
            return {automatic};
        }
    }
    auto *item = new QAction(loc("Delete"));
    const PersonObj target = *person;
    QObject::connect(item, &QAction::triggered, this, [this, target] { actionMenuDeleteContact(target); });
    return {item};
}

void ContactList::actionMenuDeleteContact(const PersonObj &person)
{
    AlertSheet::Content content;
    content.style = AlertSheet::Style::Warning;
    content.messageText = loc("delete contact");
    // Both texts are put in by one arg() call, which replaces them in a single pass. With two
    // calls in a row, a "%1" inside the first text would be taken for a placeholder.
    content.informativeText = QStringLiteral("%1\n\n%2").arg(loc(m_toolBox.mailingMode() ? "really delete" : "person-really-delete1"),
                                                              person.displayName(m_model->nameDisplaySettings()));
    content.buttons = {loc("Delete"), GlobalLoc::text(QStringLiteral("Cancel"))};
    // Button 0 deletes and button 1 cancels, so Escape counts as Cancel. The handler below
    // compares with the same numbers, so the order of the texts must not change alone.
    content.escapeButton = 1;
    // The answer comes later, when this object may be gone; the guarded pointer is then null and
    // the answer is dropped.
    QPointer<ContactList> self(this);
    AlertSheet::beginSheetModalForWindow(m_toolBox.nsWindow(), content, [self, person](int pressed) {
        if (!self)
            return;
        if (pressed == 0)
            self->executeDeleteContact(person);
        self->m_deleteContactIndexPath = IndexPath();
    });
}

void ContactList::executeDeleteContact(const PersonObj &person)
{
    // In a review the row is a recipient that matches no contact: the
    // recipient leaves the mailing, no card is touched.
    if (m_toolBox.mailingMode()) {
        m_review->deleteNotFoundPerson(person.personId());
        return;
    }
    ContactServices &services = m_toolBox.contactServices();
    // Its own write starts no refresh (the store notification is ignored).
    services.storeAccess().setDismissRefreshOnce(ContactStoreAccess::absoluteTimeNow());
    // If the deletion fails, the pane, the editing state and the list stay untouched.
    if (!services.contactWrites().deleteContact(person, person.contactType() != 0))
        return;
    // The pane goes only when it shows the deleted person; someone else's stays open.
    if (m_slot->personContentMode() != -1 && m_slot->displayingPerson() == person.personId())
        m_slot->removeShownPane();
    // Editing ends before the toolbar is updated, because handleToolBarButtonStatus reads this
    // flag.
    m_toolBox.setIsEditing(false);
    handleToolBarButtonStatus();
    refreshTouchBar();
    // The row is not taken out by hand; the new load builds the list without it.
    m_model->handleLoadLaunch();
}

// ContactListPanel -------------------------------------------------------------------------

void ContactList::loadTableViewOnMain()
{
    if (m_panel)
        m_panel->loadTableViewOnMain();
}

void ContactList::sectionIndexTitlesForTableView()
{
    if (m_panel)
        m_panel->sectionIndexTitlesForTableView();
}

void ContactList::startActivityInd(bool refreshWrites)
{
    if (m_panel)
        m_panel->startActivityInd(refreshWrites);
}

void ContactList::stopActivityInd()
{
    if (m_panel)
        m_panel->stopActivityInd();
}

void ContactList::hideImageRefresh()
{
    if (m_panel)
        m_panel->hideImageRefresh();
}

void ContactList::refreshFailed(const QString &message)
{
    if (m_panel)
        m_panel->refreshFailed(message);
}

void ContactList::setCountText(const QString &text)
{
    if (m_panel)
        m_panel->setCountText(text);
}

void ContactList::searchFieldEnable(const QString &enable)
{
    if (m_panel)
        m_panel->searchFieldEnable(enable);
}

void ContactList::buttonGroupOn(const QString &on)
{
    if (m_panel)
        m_panel->buttonGroupOn(on);
}

void ContactList::buttonFilterOn(const QString &on)
{
    if (m_panel)
        m_panel->buttonFilterOn(on);
}

void ContactList::handleBarButtons()
{
    if (m_panel)
        m_panel->handleBarButtons();
}

// AssignmentHost ---------------------------------------------------------------------------

void ContactList::reloadTableView()
{
    loadTableViewOnMain();
}

void ContactList::arrange()
{
    if (m_panel)
        m_panel->arrange();
}

void ContactList::closeCompetingWindows()
{
    // The second and third flags are set here, and the first and fourth windows are left alone.
    // closeSelectionList sets just the first.
    if (closeWindows)
        closeWindows(false, true, true, false);
}

void ContactList::closeSelectionList()
{
    if (closeWindows)
        closeWindows(true, false, false, false);
}

void ContactList::setListInteraction(bool enabled)
{
    if (ListView *list = listView())
        list->setUserInteractionEnabled(enabled);
}

void ContactList::alert(const QString &title, const QString &message)
{
    m_toolBox.alertTitle(title, message, QString());
}

void ContactList::confirm(const QString &message, const QString &informative, const std::function<void()> &onOk)
{
    AlertSheet::Content content;
    content.messageText = message;
    content.informativeText = informative;
    content.buttons = {loc("OK"), GlobalLoc::text(QStringLiteral("Cancel"))};
    content.escapeButton = 1;
    // The callback is copied into the handler because the sheet answers after this method has
    // returned. On Cancel nothing is called, so the asking mode gets no word of it.
    AlertSheet::beginSheetModalForWindow(m_toolBox.nsWindow(), content, [onOk](int pressed) {
        if (pressed == 0 && onOk)
            onOk();
    });
}

void ContactList::tutorial(qint64 number)
{
    m_toolBox.tutorial(number, m_toolBox.nsWindow());
}

void ContactList::rowChanged(qint64 allSection, qint64 allRow)
{
    ListView *list = listView();
    if (!list)
        return;
    // Only a row on screen has a cell to change; the others are built from
    // their record when they come into view.
    for (const IndexPath &path : list->indexPathsForVisibleRows()) {
        IndexPath allPath;
        // The visible paths count shown sections, while the caller gives a place in the full
        // lists, so each path is translated first. If only sections 0 and 3 are shown, a change in
        // section 3 is found under shown section 1.
        if (m_model->personOfShownRow(path, &allPath) && allPath.section == allSection && allPath.row == allRow) {
            // The whole table is reloaded, so one match is enough and the search ends here.
            list->reloadData();
            return;
        }
    }
}

void ContactList::showHeaderBar(const QString &title)
{
    m_headerBar->show(m_panel ? m_panel->contentView() : nullptr, title);
    m_headerBar->arrangeButtonOnOff(m_toolBox.sizeValueList(), m_toolBox.darkMode());
    // The panel is told last, when the bar has its final size and state.
    if (m_panel)
        m_panel->headerBarChanged(*m_headerBar);
}

void ContactList::hideHeaderBar()
{
    m_headerBar->hide();
    if (m_panel)
        m_panel->headerBarChanged(*m_headerBar);
}

void ContactList::setAllOnOffEnabled(bool enabled)
{
    m_headerBar->setAllOnOffEnabled(enabled);
}

void ContactList::switchPressed(RowSwitch *sender)
{
    if (m_toolBox.mailingMode()) {
        // The switch carries its row's place in the full lists, so no shown path has to be
        // translated here.
        m_review->switchChanged(sender->allSection(), sender->allRow(), sender->isOn());
        return;
    }
    m_assignment->switchChanged(sender->allSection(), sender->allRow(), sender->isOn());
}

// PersonPaneDelegate -----------------------------------------------------------------------

void ContactList::changePersonContentMode(const QString &mode)
{
    m_slot->changePersonContentMode(mode);
    // Must follow the slot's change, as the values are read back from the slot.
    m_source->setDisplaying(m_slot->displayingPerson(), m_slot->personContentMode());
}

void ContactList::switchPersonVC(const QString &word)
{
    m_slot->switchPersonVC(word);
}

void ContactList::refreshTouchBar()
{
    if (m_panel)
        m_panel->refreshTouchBar();
}

void ContactList::removePersonViewController()
{
    m_slot->removePersonViewController();
}

void ContactList::newDisplayingPerson(const QString &text)
{
    m_slot->newDisplayingPerson(text);
    m_source->setDisplaying(m_slot->displayingPerson(), m_slot->personContentMode());
    // The contact just created is shown in the list once a load has it.
    m_personToReveal = m_slot->displayingPerson();
}

// Runs after each published load or search until the waiting person is settled. Suppose a search
// hides the new contact: the first run finds no row, keeps the id and ends the search. When the
// full list is published, the second run finds the row and selects it, or gives up because no
// search is active any more.
void ContactList::revealNewPerson()
{
    if (m_personToReveal.isEmpty())
        return;
    setDidSelectIndexPathForPerson(m_personToReveal);
    if (!m_didSelectIndexPath.isNull()) {
        // Cleared once found, so that later loads do not scroll the list back to this person.
        m_personToReveal.clear();
        if (ListView *list = listView())
            list->selectRowAtIndexPath(m_didSelectIndexPath, false, ListView::ScrollPositionMiddle);
        return;
    }
    // Only a plain search is worth ending. In a mailing or an assignment, the mode's list is left
    // as it is and the waiting ends.
    if (!m_model->isSearching() || m_toolBox.mailingMode() || m_toolBox.assignMode()) {
        // Left out by the chosen groups: nothing to show.
        m_personToReveal.clear();
        return;
    }
    // A search the new contact does not match would hide it: the search
    // ends, and the whole list, with the new contact, comes back.
    m_toolBox.setTextSearchField(QString());
    // The search text is held in the tool box and in the field, so both are emptied; otherwise the
    // field would show a search that no longer applies.
    if (SCSearchFieldCP *field = m_toolBox.searchField())
        field->clear();
    // With an area controller the end of the search goes through it, as if the user had finished
    // typing. Without one, the model is asked directly.
    if (AreaViewController *area = m_toolBox.areaViewController())
        area->searchDidEndEditing();
    else
        m_model->handleSearch(0);
}
