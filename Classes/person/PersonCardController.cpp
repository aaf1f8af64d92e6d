/*
 * Runs one person card through its browse, edit and new modes. m_state holds the person, the mode
 * and the row layout, and the table is built on that same state; its oldPersonObj is the baseline
 * that decides whether there is something to save. Edits go into personObj, Save hands both copies
 * to the store and renews the baseline, and Cancel copies the baseline over the edits. The toolbox
 * has to be set before the view loads, since it brings the store. After a change of mode the
 * sections and rows must be recomputed before the table reloads.
 */
#include "person/PersonCardController.h"

#include "contactstore/ContactStore.h"
#include "contactstore/StoreContact.h"

#include "core/AppCommands.h"
#include "contacts/ContactServices.h"
#include "contacts/ContactStoreAccess.h"
#include "core/GlobalLoc.h"
#include "core/StoredFormats.h"
#include "core/ToolBox.h"
#include "foundation/Defaults.h"
#include "kit/KitButton.h"
#include "kit/KitFont.h"
#include "kit/KitHostView.h"
#include "kit/KitView.h"
#include "kit/KitWindow.h"
#include "controls/ListView.h"
#include "person/PersonHeaderView.h"
#include "controls/PaletteColor.h"
#include "person/NotesWindowController.h"
#include "person/PersonCardActions.h"
#include "person/PersonCardButtons.h"
#include "person/PersonCardEdits.h"
#include "person/PersonCardStore.h"
#include "person/PersonCardTable.h"
#include "person/PersonPaneCommands.h"
#include "person/PersonPaneDelegate.h"
#include "person/PhotoWindowController.h"
#include "controls/SCButtonAction.h"
#include "controls/SCScroller.h"
#include "controls/SCSegmentedControlTB.h"
#include "controls/SCTextField.h"
#include "ui/NamedImage.h"
#include "ui/Workspace.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QTimer>

namespace {

constexpr double headerHeight = 46;
constexpr double tableTop = 44;
// A read each half second over six seconds makes about twelve reads at most; refreshNotes stops
// earlier once a different note turns up.
constexpr int noteRefreshIntervalMs = 500;
constexpr qint64 noteRefreshSeconds = 6;

QString localized(const char *key)
{
    return GlobalLoc::localized(QString::fromLatin1(key));
}

} // namespace

PersonCardController::PersonCardController()
{
}

PersonCardController::~PersonCardController()
{
    stopNoteRefresh();
    // The card leaves through saveWhenRemovingVc or finishEditing, which
    // close the notes editor first; one still open here is only let go.
    if (m_notesWindowController)
        m_notesWindowController->deleteLater();
    // The table outlives its data source when the view stays in a window a
    // moment longer: it must not ask the gone card for rows.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
    if (isViewLoaded() && view()->parentWidget())
        view()->removeAndRelease();
}

// Registers a factory, so that code that knows only WmPersonViewController can create this card.
void PersonCardController::registerAsWmPersonViewController()
{
    WmPersonViewController::setFactory([] { return std::make_unique<PersonCardController>(); });
}

// Each call with a toolbox builds a new store and destroys the one before, so a pointer from
// cardStore() must not be kept across it. A null toolbox leaves the store as it is.
void PersonCardController::setToolBox(ToolBox *toolBox)
{
    m_state.toolBox = toolBox;
    if (toolBox)
        m_store = std::make_unique<PersonCardStore>(toolBox->contactServices(), toolBox->allContactKeys());
}

// Null until a toolbox has been set, which is why the callers test it.
PersonCardStore *PersonCardController::cardStore() const
{
    return m_store.get();
}

// Each dimension comes from the host on the right if it is positive there, otherwise from the
// view's own frame. A host 700 wide and 0 high with a view of 480 by 600 gives 700 by 600. The
// cast is needed because view() is not const.
QSizeF PersonCardController::hostSize() const
{
    const KitHostView *host = m_state.toolBox ? m_state.toolBox->kitViewRight() : nullptr;
    const bool hostWide = host && host->width() > 0;
    const bool hostHigh = host && host->height() > 0;
    QSizeF own;
    if (!hostWide || !hostHigh)
        own = const_cast<PersonCardController *>(this)->view()->frame().size();
    return QSizeF(hostWide ? host->width() : own.width(), hostHigh ? host->height() : own.height());
}

// --- loading -----------------------------------------------------------------------------

void PersonCardController::loadView()
{
    // This size is provisional, as arrangeWmPerson sets the frame from the host later. A window
    // 1200 wide with a left part of 400 gives 1200 - 400 - 57 = 743; the floor of 200 keeps a
    // narrow window from giving a negative width.
    ToolBox *box = m_state.toolBox;
    const double width = box && box->windowWidth() > 0 ? box->windowWidth() - box->leftWidth() - 57 : 480;
    const double height = box && box->windowHeight() > 0 ? box->windowHeight() : 600;
    setView(new KitView(QRectF(0, 0, std::max(width, 200.0), height)));
}

// Loads the person first, then builds header, switch and table, and takes the baseline last. The
// steps from the baseline on read what the earlier ones set up, so their order matters.
void PersonCardController::viewDidLoad()
{
    ToolBox *box = m_state.toolBox;
    PersonObj &person = m_state.personObj;
    if (person.nrType() == 1) {
        if (isNewMode()) {
            PersonCardStore::clearLabeledValues(person);
        } else {
            // The result is kept because lists that failed to load must not be saved;
            // buttonEditPressed tries again before it lets editing start.
            m_listsLoaded = addContactData();
        }
    }
    followStore();
    // handleButtonStates goes by this shared flag and not by the card's mode when there is a
    // toolbox, so it has to be set before the buttons are updated.
    if (box && m_state.isEditingMode())
        box->setIsEditing(true);

    m_viewHeader = new QWidget(view());
    m_viewHeader->setAutoFillBackground(true);
    m_labelGroups = new SCTextField(QRectF(), m_viewHeader);
    m_labelGroups->setLinebreakMode(SCTextField::LineBreakMode::TruncateTail);
    updateLabelGroups();
    buildButtons();
    if (box && isNewMode())
        box->setIsPersonViewNew(true);
    if (m_parmDelegate)
        m_parmDelegate->refreshTouchBar();

    m_segControlName = new SCSegmentedControlTB(QRectF(), view());
    m_segControlName->setSegmentCount(2);
    m_segControlName->setLabel(localized("person-simple"), 0);
    m_segControlName->setLabel(localized("person-extended"), 1);
    m_segControlName->setSelectedSegment(0);
    m_segControlName->sizeToFit();
    m_segControlName->setVisible(m_state.isEditingMode());
    connect(m_segControlName, &SCSegmentedControlTB::segmentChosen, this,
            &PersonCardController::segControlNameChanged);

    m_table = new PersonCardTable(m_state, *this, this);
    m_tableView = new ListView(QRectF(0, tableTop, view()->frame().width(), view()->frame().height() - tableTop),
                               ListView::StyleGrouped);
    m_tableView->setBackgroundColor(PaletteColor::clearColor());
    m_tableView->setContentInset(KitEdgeInsets{0, 0, 30, 0});
    m_tableView->setSeparatorStyle(2);
    m_tableView->setSectionHeaderHeight(25);
    m_tableView->setAllowsSelectionDuringEditing(true);
    m_table->setTableView(m_tableView);
    setTableEditing(m_state.isEditingMode());
    m_tableView->setRowHeight(m_table->determineRowHeight());
    view()->addSubview(m_tableView);
    // The table was added later and starts two units above the header's lower edge (44 against
    // 46), so without this it would cover that strip.
    m_viewHeader->raise();

    // The copy is taken only after addContactData has filled the person. Taken earlier, the loaded
    // lists would count as modifications.
    m_state.oldPersonObj = person.copy();
    // The row numbers must exist before arrangeWmPerson reloads the table and before rowNameFirst
    // is read for the focus.
    m_state.sectionsAndRows();
    handleButtonStates();
    arrangeWmPerson();
    if (m_state.isEditingMode())
        m_table->makeFirstResponderAfterDelay(PersonCardFocus::Control::name(m_state.sections,
                                                                              m_state.sections.rowNameFirst));
    // The clock starts before the timer, because refreshNotes measures its time limit from it at
    // each tick.
    if (m_parmNoteRefresh) {
        m_noteRefreshStart.start();
        m_timerRefreshNotes = new QTimer(this);
        m_timerRefreshNotes->setInterval(noteRefreshIntervalMs);
        connect(m_timerRefreshNotes, &QTimer::timeout, this, &PersonCardController::refreshNotes);
        m_timerRefreshNotes->start();
    }
    // True leaves out the header build and the reload, which arrangeWmPerson has just done.
    changeThemeWmPerson(true);
}

// Gives false without a store too, which turns Edit and Delete off for a contact that is not new.
bool PersonCardController::containerEditable() const
{
    PersonCardStore *store = cardStore();
    return store && store->isContainerEditable(m_state.personObj);
}

// Fills personObj in place and notes the store's revision of it, with 0 if there is none.
// storeDidChange compares against that number to tell whether this contact has changed.
bool PersonCardController::addContactData()
{
    PersonCardStore *store = cardStore();
    if (!store || !store->addContactData(m_state.personObj))
        return false;
    m_storedRevision = store->storedRevision(m_state.personObj.personId()).value_or(0);
    return true;
}

// Meant to run once per card: a second call would add a second connection, and storeDidChange
// would then run twice for one change.
void PersonCardController::followStore()
{
    ContactStore *store = m_state.toolBox ? m_state.toolBox->contactServices().cnContactStore() : nullptr;
    if (store)
        connect(store, &ContactStore::storeDidChange, this, &PersonCardController::storeDidChange);
}

void PersonCardController::storeDidChange()
{
    // Only a shown contact follows the store: an edit keeps the user's
    // values and its save merges them with the stored ones.
    PersonCardStore *store = cardStore();
    if (m_state.parmMode != PersonCardSections::Browse || !m_listsLoaded || !store || !m_tableView)
        return;
    // The signal names no contact, so the revision decides. An equal one means that this contact
    // is as it was loaded, and without one the card keeps the values it shows.
    const std::optional<quint64> revision = store->storedRevision(m_state.personObj.personId());
    if (!revision || *revision == m_storedRevision)
        return;
    // The reload works on a copy, so a failed read leaves the shown person untouched.
    PersonObj person = m_state.personObj.copy();
    const std::optional<quint64> loaded =
        store->reloadFromStore(person, m_state.toolBox ? m_state.toolBox->birthdayBox() : nullptr);
    if (!loaded)
        return;
    m_storedRevision = *loaded;
    // Both copies are renewed together; with personObj alone the reloaded values would look like
    // edits by the user.
    m_state.personObj = person.copy();
    m_state.oldPersonObj = person.copy();
    m_state.sectionsAndRows();
    m_tableView->reloadData();
    // The photo and the name stand in the table's header view, which reloading the rows does not
    // renew.
    buildHeaderArea();
}

// Creates and connects the buttons but leaves their places to arrangeWmPerson and their visibility
// to handleButtonStates. Both use these buttons without a null test, so this has to run before
// them; only Delete may be missing.
void PersonCardController::buildButtons()
{
    m_buttonCancel = PersonPaneCommands::titledButton(GlobalLoc::text(QStringLiteral("Cancel")), m_viewHeader);
    m_buttonEdit = PersonPaneCommands::titledButton(localized("Edit"), m_viewHeader);
    m_buttonSave = PersonPaneCommands::titledButton(localized("Save"), m_viewHeader);
    m_buttonPrint = PersonPaneCommands::imageButton(QStringLiteral("printer"), localized("Print"), m_viewHeader);
    m_buttonView = PersonPaneCommands::imageButton(QStringLiteral("quickLook"), localized("person-view-sheet"), m_viewHeader);
    m_buttonGroups = PersonPaneCommands::imageButton(QStringLiteral("groupsNormalRechts"), localized("groups-title-assign"), m_viewHeader);
    connect(m_buttonCancel, &QPushButton::clicked, this, &PersonCardController::buttonCancelPressed);
    connect(m_buttonEdit, &QPushButton::clicked, this, &PersonCardController::buttonEditPressed);
    connect(m_buttonSave, &QPushButton::clicked, this, &PersonCardController::buttonSavePressed);
    connect(m_buttonPrint, &QPushButton::clicked, this, &PersonCardController::buttonPrintPressed);
    connect(m_buttonView, &QPushButton::clicked, this, &PersonCardController::buttonViewPressed);
    connect(m_buttonGroups, &QPushButton::clicked, this, &PersonCardController::buttonGroupPersonPressed);
    m_buttonSave->hide();
    m_buttonGroups->hide();
    // A new contact has nothing to delete until it is saved.
    if (!isNewMode())
        makeButtonDelete();
}

// Does nothing if the button exists, so saveData can call it after storing a new contact. The
// button starts hidden, which lets handleButtonStates notice its first showing and lay the header
// out again.
void PersonCardController::makeButtonDelete()
{
    if (m_buttonDelete)
        return;
    m_buttonDelete = PersonPaneCommands::titledButton(localized("Delete"), m_viewHeader);
    PersonPaneCommands::showTitleInRed(m_buttonDelete);
    m_buttonDelete->hide();
    connect(m_buttonDelete, &QPushButton::clicked, this, &PersonCardController::buttonDeletePressed);
}

// --- states and layout ---------------------------------------------------------------

bool PersonCardController::hasModifications() const
{
    return PersonCardEdits::hasModifications(m_state.personObj, m_state.oldPersonObj, m_state.hasPhotoChanged);
}

void PersonCardController::handleButtonStates()
{
    ToolBox *box = m_state.toolBox;
    // The shared flag wins over the card's own mode, so whoever changes the mode must call
    // setIsEditing before this, as buttonEditPressed and leaveEditing do.
    const bool editing = box ? box->isEditing() : m_state.isEditingMode();
    // A new contact counts as editable without asking the store about it.
    const bool editable = isNewMode() || containerEditable();
    const PersonCardButtons states =
        PersonCardButtons::handleButtonStates(m_state.parmMode, editing, box && box->assignAllMode(),
                                              m_state.personObj.names(), hasModifications(), editable);
    // A disabled button tells why when it is the address book's doing.
    const QString readOnly = editable ? QString() : localized("person-read-only");
    m_buttonEdit->setToolTip(readOnly);
    m_buttonGroups->setVisible(states.groupsShown);
    m_buttonPrint->setVisible(states.printShown);
    m_buttonEdit->setVisible(states.editShown);
    m_buttonCancel->setVisible(states.cancelShown);
    m_buttonSave->setVisible(states.saveShown);
    m_buttonView->setVisible(states.viewShown);
    m_buttonEdit->setEnabled(states.editEnabled);
    m_buttonGroups->setEnabled(states.groupsEnabled);
    if (m_buttonDelete) {
        // isHidden() tells the button's own state; isVisible() would also be false while a parent
        // is not on screen yet.
        const bool wasShown = !m_buttonDelete->isHidden();
        m_buttonDelete->setVisible(states.deleteShown);
        m_buttonDelete->setEnabled(states.deleteEnabled);
        m_buttonDelete->setToolTip(readOnly);
        // Save stands left of Delete only while Delete shows, so its appearance calls for a new
        // layout. Testing for the change avoids a table reload at each update of the buttons.
        if (states.deleteShown && !wasShown && m_tableView)
            arrangeWmPerson();
    }
    if (states.saveEnabled)
        m_buttonSave->setEnabled(*states.saveEnabled);
}

// Refreshes Save alone after a single edit, such as a new photo or note, without touching the
// other buttons or the layout. Outside editing it returns at once, so controlBack can call it in
// browse mode too.
void PersonCardController::handleButtonSave()
{
    if (!m_state.isEditingMode() || !m_buttonSave)
        return;
    m_buttonSave->setEnabled(
        PersonCardButtons::saveEnabledFor(m_state.parmMode, m_state.personObj.names(), hasModifications()));
}

void PersonCardController::setTableEditing(bool editing)
{
    m_tableView->setEditing(editing, false);
}

// Lays out the card from the host's size, then rebuilds the table's header and reloads the rows.
// It reads which buttons are hidden and the row layout, so handleButtonStates and sectionsAndRows
// have to run first when the mode changes.
void PersonCardController::arrangeWmPerson()
{
    if (!m_tableView)
        return;
    const QSizeF host = hostSize();
    const double w = host.width();
    const double h = host.height();
    const qint64 size = m_state.toolBox ? m_state.toolBox->sizeValueList() : 4;
    view()->setFrame(QRectF(0, 0, w, h));
    m_viewHeader->setGeometry(QRect(0, 0, int(w), int(headerHeight)));

    // Sizes up to 2 give font 10, 3 to 6 give 11 and larger ones 12. Without a toolbox the size is
    // 4, hence font 11 and a label 16 high.
    const double fontSize = size <= 2 ? 10 : size <= 6 ? 11 : 12;
    const double labelHeight = size <= 2 ? 15 : size <= 6 ? 16 : 17;
    m_labelGroups->setFont(KitFont::systemFont(fontSize));
    m_labelGroups->setGeometry(QRectF(5, 0, w - 12, labelHeight).toRect());

    const auto placeX = [](QWidget *button, double x) { button->move(int(x), button->y()); };
    // Edit and Save can share a place because one shows only outside editing and the other only
    // during it.
    placeX(m_buttonEdit, w - 175);
    placeX(m_buttonSave, w - 175);
    if (m_buttonDelete) {
        // On a width of 600, a Delete button 70 wide goes to 520, and a Save button 80 wide moves
        // to 520 - 80 - 10 = 430 beside it.
        placeX(m_buttonDelete, w - m_buttonDelete->width() - 10);
        if (!m_buttonDelete->isHidden())
            placeX(m_buttonSave, m_buttonDelete->x() - m_buttonSave->width() - 10);
    }
    placeX(m_buttonView, w - m_buttonView->width() - 2 - m_buttonGroups->width() - 4);
    placeX(m_buttonGroups, w - m_buttonGroups->width() - 2);
    // Keeps Edit clear of View. With a width of 600 and View at 534, an Edit button 120 wide at
    // 425 would end at 545, so it moves to 534 - 120 - 3 = 411. The minimum keeps it from ever
    // moving right.
    if (m_buttonEdit->x() + m_buttonEdit->width() + 10 > m_buttonView->x())
        placeX(m_buttonEdit, std::min<double>(m_buttonView->x() - m_buttonEdit->width() - 3, m_buttonEdit->x()));
    placeX(m_buttonPrint, 30);

    // The maximum keeps the height from going negative in a host lower than the header.
    m_tableView->setFrame(QRectF(0, tableTop, w, std::max(0.0, h - tableTop)));
    KitEdgeInsets inset{0, 12, 0, 12};
    double cancelX = 5;
    // Above 480 the surplus is split between both sides, so the rows stay 456 wide. A width of 800
    // gives margins of 160 + 12 = 172 and puts Cancel at 142; at 500 the margin is 22 and Cancel
    // stops at 5.
    if (w > 480) {
        const double margin = std::floor((w - 480) * 0.5) + 12;
        inset.left = margin;
        inset.right = margin;
        cancelX = std::max(margin - 30, 5.0);
    }
    m_tableView->setCellInset(inset);
    m_buttonCancel->setGeometry(QRect(int(cancelX), 10, m_buttonCancel->width(), m_buttonCancel->height()));
    if (m_state.isEditingMode()) {
        // Cancel stands where the group names begin: while editing they
        // move beside it, up to Save.
        const double x = m_buttonCancel->geometry().right() + 8;
        // Without Save the names may run almost to the edge. If the room between the buttons is
        // used up, the width is set to 0 and not below.
        const double right = m_buttonSave->isHidden() ? w - 12 : m_buttonSave->x() - 8;
        m_labelGroups->setGeometry(QRectF(x, 0, std::max(0.0, right - x), labelHeight).toRect());
    }
    // The header takes its width from the table's frame, so it is built only after that frame has
    // been set.
    buildHeaderArea();
    m_tableView->reloadData();
}

void PersonCardController::changeThemeWmPerson(bool duringLoad)
{
    ToolBox *box = m_state.toolBox;
    const bool dark = box && box->darkMode();
    m_tableView->setSeparatorColor(dark ? KitColor(PaletteColor::darkGrayColor())
                                        : KitColor::fromComponents(0.88, 0.88, 0.88, 1));
    m_buttonView->setIcon(NamedImage::icon(QStringLiteral("quickLook")));
    m_labelGroups->setTextColor(dark ? QColor(Qt::lightGray) : QColor(Qt::darkGray));
    m_table->applyColours();
    QPalette header = m_viewHeader->palette();
    // The header fills its own background to hide the table beneath it. It copies the window's
    // colour, which therefore has to be fetched again after a change of theme.
    header.setColor(QPalette::Window, view()->window()->palette().color(QPalette::Window));
    m_viewHeader->setPalette(header);
    if (!duringLoad) {
        buildHeaderArea();
        m_tableView->reloadData();
    }
}

void PersonCardController::zoomChanged()
{
    m_state.blockJumpOnce = true;
    buildHeaderArea();
    // The new row height has to be in place before the rows reload. arrangeWmPerson follows
    // because the font and height of the group names depend on the list size as well.
    m_tableView->setRowHeight(m_table->determineRowHeight());
    m_tableView->reloadData();
    arrangeWmPerson();
}

// Changes the person only; the names on the card follow with the next updateLabelGroups.
void PersonCardController::setArrayGroups(const QList<AssignedObj> &arrayGroups)
{
    m_state.personObj.setArrayGroups(arrayGroups);
}

void PersonCardController::updateLabelGroups()
{
    // The label does not exist before the view has loaded; viewDidLoad fills it then.
    if (m_labelGroups)
        m_labelGroups->setStringValue(m_state.personObj.namesOfGroups());
}

// Builds a new header view from the current person and puts it in place of the old one. It has to
// be called after a change of photo, names, mode or width, since the header is not updated in
// place.
void PersonCardController::buildHeaderArea()
{
    if (!m_tableView)
        return;
    const double width = m_tableView->frame().width();
    const bool editing = m_state.isEditingMode();
    // The person header of the panes: photo or placeholder, and in browse
    // mode the name with nickname, job, department and company.
    auto *header = new PersonHeaderView(width, m_state.parmMode, &m_state.personObj, m_tableView, this,
                                        m_state.toolBox);
    header->buildHeader();
    double bottom = header->frame().height();
    if (editing) {
        // The name form switch sits under the photo and scrolls with the
        // rows it changes.
        m_segControlName->setParent(header);
        m_segControlName->move(int(std::floor((width - m_segControlName->frame().width()) * 0.5)), int(bottom));
        // Qt hides a widget when its parent changes, so the switch has to be shown again after
        // moving into the header.
        m_segControlName->show();
        // A header 120 high with a switch 24 high becomes 120 + 24 + 5 = 149 high.
        bottom += m_segControlName->frame().height() + 5;
    } else {
        // The switch leaves the old header before that is replaced below. As its child it would be
        // deleted along with it.
        m_segControlName->setParent(view());
        m_segControlName->hide();
    }
    header->setFrame(QRectF(0, 0, width, bottom));
    m_tableView->setTableHeaderView(header);
}

// --- modes -------------------------------------------------------------------------------

void PersonCardController::buttonEditPressed()
{
    if (!m_listsLoaded) {
        // Unloaded lists must never reach a save: editing waits until the
        // contact can be read again.
        if (!addContactData()) {
            alert(localized("person-edit-original"), localized("person-not-loaded"));
            return;
        }
        m_listsLoaded = true;
        // The lists just read belong in the baseline too, otherwise they would count as edits.
        m_state.oldPersonObj = m_state.personObj.copy();
    }
    // Mode and shared flag are both set before handleButtonStates, which reads the first for
    // Delete and the second for the other editing buttons. The rows are recomputed before
    // arrangeWmPerson reloads the table.
    m_state.parmMode = PersonCardSections::Edit;
    if (m_parmDelegate)
        m_parmDelegate->changePersonContentMode(QStringLiteral("2"));
    if (m_state.toolBox)
        m_state.toolBox->setIsEditing(true);
    setTableEditing(true);
    handleButtonStates();
    m_tableView->setRowHeight(m_table->determineRowHeight());
    m_state.sectionsAndRows();
    arrangeWmPerson();
    // Editing starts at the top: the photo, the name form and the names.
    m_tableView->setContentOffset(QPointF(0, 0));
    m_table->makeFirstResponderAfterDelay(PersonCardFocus::Control::name(m_state.sections, m_state.sections.rowNameFirst));
    if (m_parmDelegate) {
        m_parmDelegate->handleToolBarButtonStatus();
        m_parmDelegate->refreshTouchBar();
    }
}

void PersonCardController::segControlNameChanged(int segment)
{
    using Control = PersonCardFocus::Control;
    m_state.blockJumpOnce = true;
    const Control focused = m_table->focusedControl();
    // sectionsAndRows renumbers the rows in place, and the focused row has a meaning only in the
    // old numbering. If the last name was row 1 and becomes row 3, focus found in row 1 goes to
    // row 3.
    const PersonCardSections before = m_state.sections;
    m_state.modeName = segment;
    m_state.sectionsAndRows();
    const PersonCardSections &after = m_state.sections;
    // The focused field keeps the keyboard where it exists in both forms;
    // a field only the extended form has hands it to the first name.
    if (focused.kind == Control::NameField) {
        const qint64 row = focused.row;
        qint64 target = after.rowNameFirst;
        if (row == before.rowNameFirst)
            target = after.rowNameFirst;
        else if (row == before.rowNameLast)
            target = after.rowNameLast;
        else if (row == before.rowNameNickname)
            target = after.rowNameNickname;
        else if (row == before.rowNameCompany)
            target = after.rowNameCompany;
        m_tableView->reloadData();
        m_table->makeFirstResponderAfterDelay(Control::name(after, target));
    } else {
        m_tableView->reloadData();
    }
}

// Empty fields are dropped first, so they reach neither the comparison nor the store. If the save
// fails the card stays in editing with the user's values.
void PersonCardController::buttonSavePressed()
{
    PersonCardEdits::removeEmptyFields(m_state.personObj);
    if (!saveData())
        return;
    switchToBrowseMode();
}

// Inserts a new contact or merges the edits into the stored one. True means that nothing is left
// to save, also when there was no modification; buttonSavePressed and finishEditing go on only
// then.
bool PersonCardController::saveData()
{
    PersonCardStore *store = cardStore();
    PersonObj &person = m_state.personObj;
    // Runs before the comparison and before either way of saving, so that all of them see the same
    // birthday.
    PersonCardEdits::fixBirthdayAsDate(person);
    if (!store) {
        showSaveFailure(QString());
        return false;
    }
    if (isNewMode()) {
        if (!store->insertNew(person))
            return false;
        // From now on the card shows a stored contact, which can be deleted.
        makeButtonDelete();
        if (m_parmDelegate)
            m_parmDelegate->handleLoadLaunch();
        // From now on the card shows and follows the stored contact.
        if (const std::optional<quint64> revision =
                store->reloadFromStore(person, m_state.toolBox ? m_state.toolBox->birthdayBox() : nullptr))
            m_storedRevision = *revision;
        // The baseline is renewed even if the reload gave nothing: the insert has succeeded, so
        // the values no longer count as pending.
        m_state.oldPersonObj = person.copy();
        // The id is read only after the insert. Type 1 and id 42 give "1£§-42".
        if (m_parmDelegate)
            m_parmDelegate->newDisplayingPerson(QStringLiteral("%1£§-%2").arg(person.nrType()).arg(person.personId()));
        return true;
    }
    if (!hasModifications())
        return true;
    // The store gets the baseline along with the edits, which lets it tell what the user changed
    // from what was written elsewhere.
    const PersonCardStore::Result result = store->saveInAddressBook(person, m_state.oldPersonObj, m_state.hasPhotoChanged);
    switch (result.outcome) {
    case PersonCardStore::Outcome::Saved:
        if (m_parmDelegate)
            m_parmDelegate->handleLoadLaunch();
        // The card shows what was stored: the edits on top of whatever
        // another program wrote meanwhile.
        if (const std::optional<quint64> revision =
                store->reloadFromStore(person, m_state.toolBox ? m_state.toolBox->birthdayBox() : nullptr))
            m_storedRevision = *revision;
        m_state.oldPersonObj = person.copy();
        return true;
    case PersonCardStore::Outcome::Unchanged:
        m_state.oldPersonObj = person.copy();
        return true;
    case PersonCardStore::Outcome::ContactGone:
        alert(localized("person-edit-original"), localized("person-contact-gone"));
        // False keeps the card in editing, so the typed values stay on screen.
        return false;
    case PersonCardStore::Outcome::Failed:
        showSaveFailure(result.error);
        return false;
    }
    // Reached only if the outcome matches none of the cases, which then counts as not saved.
    return false;
}

void PersonCardController::showSaveFailure(const QString &error)
{
    // One arg() call with three values fills all places at once, so a percent sign followed by a
    // digit in the error text is not taken for a placeholder.
    alert(localized(isNewMode() ? "person-create-original" : "person-edit-original"),
          QStringLiteral("%1 %2 = %3").arg(localized("Failed"), localized("Error"), error));
}

// Without a toolbox nothing is shown; callers still learn of a failure from the return value.
void PersonCardController::alert(const QString &title, const QString &message)
{
    if (m_state.toolBox)
        m_state.toolBox->alertTitle(title, message, QString());
}

// The common end of editing for Save, Cancel and Delete. It resets the mode, the shared flags and
// the buttons but recomputes no rows: switchToBrowseMode does that afterwards, and executeDelete
// has no use for it.
void PersonCardController::leaveEditing()
{
    m_state.parmMode = PersonCardSections::Browse;
    if (m_parmDelegate)
        m_parmDelegate->changePersonContentMode(QStringLiteral("0"));
    if (m_state.toolBox) {
        m_state.toolBox->setIsEditing(false);
        m_state.toolBox->setIsPersonViewNew(false);
    }
    setTableEditing(false);
    handleButtonStates();
    m_segControlName->hide();
    if (m_parmDelegate)
        m_parmDelegate->refreshTouchBar();
    closeAuxiliaryWindows(true);
}

void PersonCardController::switchToBrowseMode()
{
    leaveEditing();
    // With 0 stored, browsing takes place in the "ad" view, so this card needs no new layout.
    if (StoredFormats::getUserDefaultsInt(QStringLiteral("wm-browse")) == 0) {
        switchToAdView();
        return;
    }
    m_tableView->setRowHeight(m_table->determineRowHeight());
    if (m_parmDelegate)
        m_parmDelegate->handleToolBarButtonStatus();
    m_state.sectionsAndRows();
    arrangeWmPerson();
}

void PersonCardController::switchToAdView()
{
    // Open notes are saved and closed first, while the card is still there to take the text
    // through controlBack.
    closeNotesWindow(true);
    m_viewHeader->hide();
    if (m_state.toolBox && m_state.toolBox->scrollerVerticalRight())
        m_state.toolBox->scrollerVerticalRight()->setVisible(false);
    if (m_parmDelegate)
        m_parmDelegate->switchPersonVC(QStringLiteral("ad"));
}

void PersonCardController::buttonViewPressed()
{
    // Storing 0 makes the choice last: from now on switchToBrowseMode leaves for the other view as
    // well.
    StoredFormats::writeUserDefaultsIntValue(QStringLiteral("wm-browse"), 0);
    Defaults::synchronize();
    stopNoteRefresh();
    switchToAdView();
}

void PersonCardController::buttonCancelPressed()
{
    actionDiscardChanges();
}

void PersonCardController::actionDiscardChanges()
{
    // A new contact has no stored state to return to, so the whole card is removed and its open
    // notes are dropped unsaved.
    if (isNewMode()) {
        closeNotesWindow(false);
        if (m_parmDelegate) {
            m_parmDelegate->handleToolBarButtonStatus();
            m_parmDelegate->refreshTouchBar();
        }
        closeAuxiliaryWindows(true);
        m_state.parmMode = PersonCardSections::Browse;
        if (m_parmDelegate)
            m_parmDelegate->changePersonContentMode(QStringLiteral("0"));
        if (m_state.toolBox) {
            m_state.toolBox->setIsEditing(false);
            m_state.toolBox->setIsPersonViewNew(false);
        }
        if (m_parmDelegate)
            m_parmDelegate->removePersonViewController();
        return;
    }
    m_state.blockJumpOnce = true;
    // Restored before switchToBrowseMode, which draws from personObj. The photo flag is kept
    // outside the person and has to be reset separately.
    m_state.personObj = m_state.oldPersonObj.copy();
    m_state.hasPhotoChanged = false;
    switchToBrowseMode();
    m_state.blockJumpOnce = false;
    // What another program changed during the edit shows now.
    storeDidChange();
}

// Saves what is pending and tells whether the card may be left. After a failed save it returns
// early, with the shared editing flags and the note timer still as they were.
bool PersonCardController::finishEditing()
{
    // The notes go first: controlBack puts them into the person and updates Save, and the next
    // test reads that button.
    closeNotesWindow(true);
    // Save being shown and enabled is the test for something worth saving; it already includes the
    // name rule for new contacts.
    if (m_state.isEditingMode() && m_buttonSave && !m_buttonSave->isHidden() && m_buttonSave->isEnabled()) {
        PersonCardEdits::removeEmptyFields(m_state.personObj);
        if (!saveData())
            return false;
    }
    if (m_state.toolBox) {
        m_state.toolBox->setIsEditing(false);
        m_state.toolBox->setIsPersonViewNew(false);
    }
    stopNoteRefresh();
    return true;
}

// Takes the steps of finishEditing for a card that is being removed. It reports no result, and the
// flags and the timer are reset whatever saveData returns.
void PersonCardController::saveWhenRemovingVc()
{
    closeNotesWindow(true);
    if (m_state.isEditingMode() && m_buttonSave && !m_buttonSave->isHidden() && m_buttonSave->isEnabled()) {
        PersonCardEdits::removeEmptyFields(m_state.personObj);
        saveData();
    }
    if (m_state.toolBox) {
        m_state.toolBox->setIsEditing(false);
        m_state.toolBox->setIsPersonViewNew(false);
    }
    stopNoteRefresh();
}

// --- commands -------------------------------------------------------------------------------

void PersonCardController::closeAuxiliaryWindows(bool withPhoto)
{
    ToolBox *box = m_state.toolBox;
    if (!box)
        return;
    if (withPhoto && ToolBox::windowIsOpen(box->photoWindow()))
        box->photoWindow()->close();
}

void PersonCardController::buttonPrintPressed()
{
    PersonPaneCommands::printPerson(m_state.toolBox, m_state.personObj);
}

void PersonCardController::buttonGroupPersonPressed()
{
    PersonPaneCommands::openMembershipEditor(m_state.toolBox, m_state.personObj);
}

void PersonCardController::buttonPhotoPressed()
{
    PersonPaneCommands::closeWindowsForPhoto(m_state.toolBox);
    // The photo window may call back after the card has been deleted; the QPointer is null by then
    // and the call is dropped.
    QPointer<PersonCardController> self(this);
    PhotoWindowController::openForPerson(m_state.toolBox, 2, m_state.personObj,
                                         [self](const std::optional<StoreContact> &, const QByteArray &imageData) {
                                             if (self)
                                                 self->setImagePhotoForContact(imageData);
                                         });
}

void PersonCardController::buttonPhotoPressed(KitButton *)
{
    buttonPhotoPressed();
}

void PersonCardController::setImagePhotoForContact(const QByteArray &imageData)
{
    PersonObj &person = m_state.personObj;
    person.setNsImageData(imageData);
    if (!imageData.isEmpty()) {
        const QImage image = QImage::fromData(imageData);
        // The person keeps the original bytes, while the photo to show is a reduced one made with
        // 128. Bytes that are no readable image give a null photo, which skips that step.
        person.setPhoto(m_state.toolBox && !image.isNull() ? m_state.toolBox->makeImageQuadratic(image, 128) : image);
        person.setProfilePhoto(1);
        // A new contact needs no flag, because insertNew gets the whole person.
        if (!isNewMode())
            m_state.hasPhotoChanged = true;
    } else {
        person.setProfilePhoto(0);
        person.setPhoto(QImage());
        // If the baseline has no photo either, adding one and taking it away again is no change.
        if (m_state.oldPersonObj.profilePhoto() == 0)
            m_state.hasPhotoChanged = false;
    }
    buildHeaderArea();
    handleButtonSave();
}

void PersonCardController::buttonDeletePressed()
{
    // If the card goes away before the question is answered, nothing is deleted.
    QPointer<PersonCardController> self(this);
    PersonPaneCommands::askToDelete(m_state.toolBox, view(), m_state.personObj.displayFirstName(), [self] {
        if (self)
            self->executeDelete();
    });
}

void PersonCardController::executeDelete()
{
    PersonCardStore *store = cardStore();
    // A failed delete leaves the card as it is, without closing anything.
    if (!store || !store->deleteContact(m_state.personObj))
        return;
    // The notes are closed unsaved, since their contact has just been deleted.
    closeNotesWindow(false);
    leaveEditing();
    m_viewHeader->hide();
    if (m_parmDelegate) {
        m_parmDelegate->removePersonViewController();
        m_parmDelegate->handleLoadLaunch();
    }
}

void PersonCardController::actionForSection(qint64 section, const LVObj &entry)
{
    const PersonCardSections &s = m_state.sections;
    const QString value = entry.value();
    if (value.trimmed().isEmpty())
        return;
    if (section == s.sectionPhone) {
        const std::optional<QUrl> call = PersonCardActions::callLink(value);
        // Calls only where the desktop has a program for them; text
        // messages are never offered.
        if (!call || !Workspace::hasHandlerForScheme(QStringLiteral("tel")))
            return;
        QMenu menu;
        QAction *item = menu.addAction(QStringLiteral("%1: %2").arg(localized("call"), value));
        const QUrl link = *call;
        connect(item, &QAction::triggered, &menu, [link] { Workspace::openContactUrl(link); });
        // exec() returns only when the menu has closed, so a menu on the stack lives long enough.
        // Other events run in the meantime, hence the new test of the table afterwards.
        menu.exec(QCursor::pos());
        if (m_tableView)
            m_tableView->deselectRowAtIndexPath(m_tableView->indexPathForSelectedRow(), true);
        KitView::cancelAllTouches();
    } else if (section == s.sectionUrl) {
        const std::optional<QUrl> link = PersonCardActions::webLink(value);
        // An address with another scheme, such as ftp, gives no link; the user is told so and
        // nothing opens.
        if (!link) {
            alert(localized("person-link-refused-title"), localized("person-link-refused").arg(value));
            return;
        }
        Workspace::openContactUrl(*link);
    } else if (section == s.sectionEmail) {
        if (const std::optional<QUrl> link = PersonCardActions::mailLink(value))
            Workspace::openContactUrl(*link);
    } else if (section == s.sectionAddress) {
        if (const std::optional<QUrl> link = PersonCardActions::mapLink(value))
            Workspace::openContactUrl(*link);
    }
}

void PersonCardController::showBirthdayInCalendar()
{
    if (m_state.toolBox && m_state.toolBox->appCommands())
        m_state.toolBox->appCommands()->launchCalendarApp();
}

// --- notes ------------------------------------------------------------------------------------

void PersonCardController::openNotes()
{
    // One editor at a time: an earlier one is closed without taking its text. The new one gets
    // mode, text and delegate before it shows, and hands its text back through controlBack.
    closeNotesWindow(false);
    auto *editor = new NotesWindowController(this);
    m_notesWindowController = editor;
    editor->setToolBox(m_state.toolBox);
    editor->setParmMode(m_state.parmMode);
    editor->setParmNotes(m_state.personObj.notes());
    editor->setParmDelegate(this);
    editor->showWindow();
    editor->windowSizeAndPos();
}

// Ends the notes editor whatever the word is, but takes its text only for "changeNotes".
void PersonCardController::controlBack(const QString &word)
{
    if (word == QLatin1String("changeNotes") && m_notesWindowController) {
        PersonObj &person = m_state.personObj;
        const QString before = person.notes();
        person.setNotes(m_notesWindowController->retNotes());
        // The rows are recomputed only when the notes turn from empty to filled or back; other
        // changes need just the reload.
        if (before.isEmpty() != person.notes().isEmpty())
            m_state.sectionsAndRows();
        m_tableView->reloadData();
        // For a stored contact the note is written at once, even in browse mode. That of a new
        // contact waits in the person for insertNew.
        if (!isNewMode()) {
            QString error;
            if (cardStore() && cardStore()->saveNote(person, &error)) {
                // A saved note is no pending change.
                m_state.oldPersonObj.setNotes(person.notes());
            } else {
                // The note stays a pending change, so that Save writes it.
                showSaveFailure(error);
            }
            handleButtonSave();
        }
    }
    // The text has been taken over above, and true would make the editor save a second time.
    closeNotesWindow(false);
}

void PersonCardController::closeNotesWindow(bool withSave)
{
    QPointer<NotesWindowController> editor = m_notesWindowController;
    if (!editor)
        return;
    if (withSave)
        editor->saveNotes();
    // Saving may have closed and let go of the editor already.
    if (!editor)
        return;
    // Cleared before close(), so that a call coming back from there finds no editor and returns.
    m_notesWindowController = nullptr;
    editor->close();
    if (m_state.toolBox)
        m_state.toolBox->setNotesWindow(nullptr);
    // The editor's own code may still be running when it called controlBack, so it is deleted
    // later and not here.
    editor->deleteLater();
}

void PersonCardController::refreshNotes()
{
    PersonCardStore *store = cardStore();
    // Without a store, or if the note cannot be read, there is no value and the timer keeps asking
    // until the time limit.
    const std::optional<QString> stored = store ? store->fetchNote(m_state.personObj.personId()) : std::nullopt;
    if (stored && *stored != m_state.personObj.notes()) {
        m_state.personObj.setNotes(*stored);
        // The baseline gets the note as well, so that text arriving from the store does not enable
        // Save.
        m_state.oldPersonObj.setNotes(*stored);
        m_state.sectionsAndRows();
        m_tableView->reloadData();
        stopNoteRefresh();
        return;
    }
    // Also a contact that cannot be read stops being asked after a while.
    if (m_noteRefreshStart.elapsed() >= noteRefreshSeconds * 1000)
        stopNoteRefresh();
}

// Can be called at any time, also twice or when no timer was started. The timer is deleted later
// because refreshNotes calls this from its timeout signal.
void PersonCardController::stopNoteRefresh()
{
    if (m_timerRefreshNotes) {
        m_timerRefreshNotes->stop();
        m_timerRefreshNotes->deleteLater();
        m_timerRefreshNotes = nullptr;
    }
}

bool PersonCardController::isRefreshingNotes() const
{
    return m_timerRefreshNotes && m_timerRefreshNotes->isActive();
}

// The buttons exist only after viewDidLoad. Delete stays null for a new contact until saveData has
// stored it.
QPushButton *PersonCardController::buttonEdit() const { return m_buttonEdit; }
QPushButton *PersonCardController::buttonSave() const { return m_buttonSave; }
QPushButton *PersonCardController::buttonCancel() const { return m_buttonCancel; }
QPushButton *PersonCardController::buttonDelete() const { return m_buttonDelete; }
QPushButton *PersonCardController::buttonView() const { return m_buttonView; }
QPushButton *PersonCardController::buttonPrint() const { return m_buttonPrint; }
QPushButton *PersonCardController::buttonGroups() const { return m_buttonGroups; }
