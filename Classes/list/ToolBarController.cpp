/*
 * Builds and runs the main window's toolbar: it lists the items, makes their buttons, and keeps
 * the toolbar, the View and Commands menus, ToolBox and the stored Defaults in step. The
 * constructor makes only an empty toolbar and its menus; the first non-null setToolBox loads the
 * items, wires the View menu and defers the rest of the start-up to the event loop. Clicks go
 * through withCommands to AppCommands, while search and zoom go to the AreaViewController that
 * ToolBox supplies. A setting is changed in ToolBox or on the toolbar, written to Defaults and
 * then shown in the menu. The enabling methods take string flags, where "1" means on.
 */
#include "list/ToolBarController.h"

#include "core/AppCommands.h"
#include "core/MainMenuTags.h"
#include "controls/SSWindow.h"
#include "contacts/ContactServices.h"
#include "contacts/ContainersAndGroups.h"
#include "core/GlobalLoc.h"
#include "core/ToolBox.h"
#include "foundation/Defaults.h"
#include "groups/FilterViewController.h"
#include "groups/GroupsViewController.h"
#include "list/AreaViewController.h"
#include "list/MainWindowController.h"
#include "controls/SCSearchFieldCP.h"
#include "controls/SCSegmentedControlTB.h"
#include "ui/MenuTags.h"
#include "ui/NamedImage.h"
#include "ui/Toolbar.h"
#include "ui/ToolbarItem.h"
#include "ui/WindowOrder.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>

namespace {

constexpr qint64 functionsMenuSince = 101500;
// viewMenu and commandsMenu are tags of top-level menus, looked up through MenuTags. They are not
// positions in the menu bar.
constexpr qint64 viewMenu = 4;
constexpr qint64 commandsMenu = 2;
constexpr int buttonSize = 32;
constexpr double minimumItemWidth = 40;
constexpr double searchFieldMaxWidth = 190;
constexpr int searchFieldMinWidth = 120;

QString localized(const char *key)
{
    return GlobalLoc::localized(QString::fromLatin1(key));
}

QString globalText(const char *key)
{
    return GlobalLoc::text(QString::fromLatin1(key));
}

// Only the exact text "1" counts as on, so "0", "2" and an empty string all read as off.
// enableButtonAssign gives "2" a meaning of its own and has to test for it before calling this.
bool isOn(const QString &flag)
{
    return flag == QLatin1String("1");
}

// The search options: tag 1 exact search, tags 2 to 6 where to search,
// 7 and 8 all on and all off.
struct SearchSwitch
{
    // One row describes one place to search: its menu tag, the localization key of its title, the
    // Defaults key that stores it, and the ToolBox getter and setter behind it.
    qint64 tag;
    const char *title;
    const char *setting;
    bool (ToolBox::*get)() const;
    void (ToolBox::*set)(bool);
};

// Row order is menu order. Building the menu, marking it, and switching all on or off loop over
// this table, so a new row is picked up by them all. Its tag must be unique and must differ from
// exactTag, selectAllTag and deselectAllTag, which searchOptionChanged tests first.
const SearchSwitch searchSwitches[] = {
    {2, "toolbar-name", "searchInName", &ToolBox::searchInName, &ToolBox::setSearchInName},
    {3, "toolbar-phone-mail", "searchInTel", &ToolBox::searchInTel, &ToolBox::setSearchInTel},
    {4, "toolbar-depart", "searchInDepart", &ToolBox::searchInDepart, &ToolBox::setSearchInDepart},
    {5, "toolbar-postal", "searchInPostal", &ToolBox::searchInPostal, &ToolBox::setSearchInPostal},
    {6, "toolbar-notes", "searchInNotes", &ToolBox::searchInNotes, &ToolBox::setSearchInNotes},
};
constexpr qint64 exactTag = 1;
constexpr qint64 selectAllTag = 7;
constexpr qint64 deselectAllTag = 8;

} // namespace

ToolBarController::ToolBarController(SSWindow *mainWindow, QObject *parent)
    : QObject(parent)
    , m_window(mainWindow)
{
    m_toolBar = new Toolbar(QStringLiteral("MainToolbar"), mainWindow);
    // The toolbar asks its delegate for identifiers and items, so this has to be set before
    // setToolBox calls loadItems.
    m_toolBar->setDelegate(this);
    m_toolBar->setIconSize(QSize(buttonSize, buttonSize));
    if (mainWindow)
        mainWindow->addToolBar(Qt::TopToolBarArea, m_toolBar);
    // Still empty here; addMenuToSearchField fills it once a ToolBox is known. The toolbar is its
    // parent and deletes it.
    m_searchMenu = new QMenu(m_toolBar);
    // Has to exist before the items load, because makeItem hands m_functionsMenu to the Functions
    // item.
    buildFunctionsMenu();
}

ToolBarController::~ToolBarController() = default;

QMenuBar *ToolBarController::menuBar() const
{
    return m_window ? m_window->menuBar() : nullptr;
}

// The pointer is stored before anything loads, since the identifier lists read os() from it and a
// new search field is registered with it. Later calls, or a call with null, only swap the pointer:
// items, View menu wiring and the Escape shortcut are set up once.
void ToolBarController::setToolBox(ToolBox *toolBox)
{
    m_toolBox = toolBox;
    if (!toolBox || m_itemsLoaded)
        return;
    m_itemsLoaded = true;
    m_toolBar->loadItems();
    wireViewMenu();
    QPointer<ToolBarController> self(this);
    // Runs when control is back in the event loop, after the items have loaded and the caller has
    // finished its own set-up. Filling the search menu and restoring visibility happen there, in
    // that order.
    QTimer::singleShot(0, this, [self] {
        if (!self)
            return;
        self->addMenuToSearchField();
        self->handleToolbarAtStartup();
    });
}

// Identifiers and items -----------------------------------------------------------------

QStringList ToolBarController::toolbarItemIdentifiers(bool allowed, qint64 os)
{
    // Below the threshold the second place holds the list settings button and export is in both
    // lists. From it on, the Functions menu takes that place, list settings moves behind the zoom
    // control, and export is only in the allowed list. The refresh and filter buttons are in
    // neither list; addButtonRefresh and addButtonFilter insert them.
    const bool functionsMenu = os >= functionsMenuSince;
    QStringList identifiers{addButton, functionsMenu ? menuFunctions : listSettingsButton, searchFieldItem,
                            assignButton, groupButton, mailingButton};
    // The Functions menu carries the export command where there is one.
    if (allowed || !functionsMenu)
        identifiers.append(exportButton);
    identifiers << ToolbarItem::spaceItem << printButton << zoomButton;
    if (functionsMenu)
        identifiers << ToolbarItem::spaceItem << listSettingsButton;
    identifiers << preferencesButton << ToolbarItem::flexibleSpaceItem << moreButton;
    return identifiers;
}

QStringList ToolBarController::toolbarDefaultItemIdentifiers(Toolbar *)
{
    // Without a ToolBox the os value is 0, which is below functionsMenuSince and so gives the list
    // without the Functions menu.
    return toolbarItemIdentifiers(false, m_toolBox ? m_toolBox->os() : 0);
}

QStringList ToolBarController::toolbarAllowedItemIdentifiers(Toolbar *)
{
    return toolbarItemIdentifiers(true, m_toolBox ? m_toolBox->os() : 0);
}

qsizetype ToolBarController::indexOfItem(const QString &identifier) const
{
    return m_toolBar->indexOfItem(identifier);
}

ToolbarItem *ToolBarController::toolbarItemForItemIdentifier(Toolbar *, const QString &identifier,
                                                             bool willBeInsertedIntoToolbar)
{
    return makeItem(identifier, willBeInsertedIntoToolbar);
}

// The button is created without a parent; makeItem passes it on to the item's setView. Using this
// controller as the connection's context ends the connection when the controller is destroyed, so
// the action cannot run on a dead object.
QAbstractButton *ToolBarController::makeButton(const QString &image, int width, bool toggle, const QString &toolTip,
                                                const std::function<void()> &action)
{
    auto *button = new QToolButton;
    button->setIcon(NamedImage::icon(image));
    button->setIconSize(QSize(22, 22));
    button->setFixedSize(width, buttonSize);
    button->setAutoRaise(true);
    button->setCheckable(toggle);
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(toolTip);
    button->setObjectName(image);
    connect(button, &QToolButton::clicked, this, action);
    return button;
}

// Returns a new item that the caller takes over, or null for an unknown identifier. Plain buttons
// come from the table; the Functions menu, the search field and the zoom control need their own
// branches.
ToolbarItem *ToolBarController::makeItem(const QString &identifier, bool willBeInserted)
{
    auto item = std::make_unique<ToolbarItem>(identifier);
    struct Button
    {
        const QString &identifier;
        const char *image;
        int width;
        bool toggle;
        // The state the item starts in. Those that begin disabled wait for their enableButton
        // method.
        bool enabled;
        const char *label;
        const char *toolTip;
        // Chooses where the tooltip key is looked up: globalText when true, localized when false.
        bool globalToolTip;
        std::function<void()> action;
        // The member that remembers the button for later use, or null where no handle is kept. It
        // is a QPointer, so it turns null by itself when the toolbar deletes the button.
        QPointer<QAbstractButton> ToolBarController::*field;
    };
    // Wraps an AppCommands method as a click action. The commands object is looked up at the
    // click, not here, so items can be made before it exists; a click without one does nothing.
    const auto command = [this](void (AppCommands::*run)()) {
        return [this, run] { withCommands([run](AppCommands &commands) { (commands.*run)(); }); };
    };
    const Button buttons[] = {
        {addButton, "addTB", 32, false, false, "toolbar-add-short", "toolbar-add", false, command(&AppCommands::add),
         nullptr},
        {listSettingsButton, "listSettingsTB", 25, false, false, nullptr, "display", false,
         [this] { buttonListSettingsPressed(); }, nullptr},
        {refreshButton, "refreshTB", 32, false, true, nullptr, nullptr, false, [this] { refresh(); }, nullptr},
        {groupButton, "groupsTB", 32, true, false, "toolbar-groups-short", "toolbar-groups", false,
         command(&AppCommands::buttonGroupsPressed), &ToolBarController::m_buttonGroup},
        {exportButton, "exportTB", 32, false, false, "export-title-short", "export-title", false,
         command(&AppCommands::buttonExportPressed), &ToolBarController::m_buttonExport},
        {printButton, "printerTB", 32, false, false, nullptr, "Print", false,
         [this] { withCommands([](AppCommands &d) { d.showPrintWindowController(); }); }, &ToolBarController::m_buttonPrint},
        {assignButton, "assignTB", 32, false, false, "toolbar-assign-short", "toolbar-assign", false,
         command(&AppCommands::buttonAssignPressed), nullptr},
        {mailingButton, "mailTB", 32, false, false, "toolbar-mailing-short", "toolbar-mailing", false,
         command(&AppCommands::buttonMailingPressed), nullptr},
        {filterButton, "filterTB", 32, true, true, "toolbar-filter", "toolbar-filter", false,
         command(&AppCommands::buttonFilterPressed), &ToolBarController::m_buttonFilter},
        {preferencesButton, "settingsTB", 31, false, true, nullptr, "root-preferences", false,
         command(&AppCommands::openPreferences), nullptr},
        {moreButton, "infoTB", 32, false, true, nullptr, "more-title-info", true, command(&AppCommands::showMoreScreen), nullptr},
    };
    for (const Button &b : buttons) {
        if (identifier != b.identifier)
            continue;
        const QString toolTip = b.toolTip ? (b.globalToolTip ? globalText(b.toolTip) : localized(b.toolTip)) : QString();
        // A null label leaves the item without one, so such a button relies on its tooltip.
        if (b.label)
            item->setLabel(localized(b.label));
        item->setToolTip(toolTip);
        // A palette entry shows the name only; the button is made for the
        // toolbar, and only then replaces the one its field holds.
        if (willBeInserted) {
            // Each insertion makes a new button, and a toggle therefore starts unchecked.
            // buttonGroupOn or buttonFilterOn has to be called again to show the state after an
            // item was removed and put back.
            QAbstractButton *button = makeButton(QString::fromLatin1(b.image), b.width, b.toggle, toolTip, b.action);
            item->setView(button);
            if (b.field)
                this->*(b.field) = button;
        }
        item->setEnabled(b.enabled);
        item->setMinSize(QSizeF(minimumItemWidth, buttonSize));
        return item.release();
    }

    if (identifier == menuFunctions) {
        item->setLabel(globalText("functions"));
        item->setToolTip(globalText("functions"));
        item->setImage(NamedImage::icon(QStringLiteral("displayTB")));
        // The item refers to the one shared menu, so the palette entry and the toolbar item show
        // the same actions.
        item->setMenu(m_functionsMenu);
        item->setMinSize(QSizeF(minimumItemWidth, buttonSize));
        return item.release();
    }
    if (identifier == searchFieldItem) {
        item->setPaletteLabel(localized("Search"));
        if (willBeInserted) {
            // Unlike the buttons, the field is made once and reused while m_searchField still
            // points to it. Its signals are thus connected once per field; connecting them on each
            // insertion would run the search several times per change.
            if (!m_searchField) {
                m_searchField = new SCSearchFieldCP;
                m_searchField->setDelegate(this);
                m_searchField->setPlaceholderText(localized("Search"));
                m_searchField->setSearchMenuTemplate(m_searchMenu);
                m_searchField->setMinimumWidth(searchFieldMinWidth);
                m_searchField->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
                connect(m_searchField, &SearchField::searchChanged, this, &ToolBarController::searchChanged);
                connect(m_searchField, &SearchField::editingEnded, this, &ToolBarController::controlTextDidEndEditing);
                // The ToolBox may be missing if the item is made early; initToolBar can register
                // the field later.
                if (m_toolBox)
                    m_toolBox->setSearchField(m_searchField);
            }
            item->setView(m_searchField);
        }
        item->setMaxSize(QSizeF(searchFieldMaxWidth, 0));
        return item.release();
    }
    if (identifier == zoomButton) {
        item->setPaletteLabel(localized("Zoom"));
        if (willBeInserted) {
            // Also kept and reused, so handleZoomButtons has a single control to update.
            if (!m_segControlZoom)
                buildZoomControl();
            item->setView(m_segControlZoom);
        }
        return item.release();
    }
    // No branch matched. The unique_ptr deletes the unused item here, whereas the branches above
    // release it to the caller.
    return nullptr;
}

void ToolBarController::buildFunctionsMenu()
{
    m_functionsMenu = new QMenu(localized("menuFunctions"), m_toolBar);
    MenuTags::setAutoenablesItems(m_functionsMenu, false);
    const struct
    {
        const char *title;
        const char *image;
        void (AppCommands::*command)();
    } entries[] = {
        {"toolbar-assign", "assignMI", &AppCommands::buttonAssignPressed},
        {"toolbar-groups-short", "groupsMI", &AppCommands::buttonGroupsPressed},
        {"toolbar-mailing-short", "mailMI", &AppCommands::buttonMailingPressed},
        {"export-title", "exportMI", &AppCommands::buttonExportPressed},
        {"display", "listSettingsTB", &AppCommands::buttonListSettingsPressed},
    };
    for (const auto &entry : entries) {
        QAction *action = m_functionsMenu->addAction(NamedImage::icon(QString::fromLatin1(entry.image)),
                                                     localized(entry.title));
        // The method pointer is copied into the lambda because the entries table is gone once this
        // method returns, long before an action is triggered.
        connect(action, &QAction::triggered, this,
                [this, run = entry.command] { withCommands([run](AppCommands &commands) { (commands.*run)(); }); });
    }
}

void ToolBarController::buildZoomControl()
{
    m_segControlZoom = new SCSegmentedControlTB(QRectF(0, 0, 64, 26));
    m_segControlZoom->setFixedSize(64, 26);
    m_segControlZoom->setSegmentCount(2);
    m_segControlZoom->setLabel(QStringLiteral("−"), 0);
    m_segControlZoom->setLabel(QStringLiteral("+"), 1);
    m_segControlZoom->setTrackingMode(SCSegmentedControlTB::TrackingMode::Momentary);
    // The segments are the control's buttons, in order.
    const QList<QToolButton *> segments = m_segControlZoom->findChildren<QToolButton *>();
    const QStringList tips{localized("Zoom out"), localized("Zoom in")};
    // Stops at the shorter of the two lists, so a control with more or fewer buttons than tips is
    // not read past its end.
    for (qsizetype i = 0; i < segments.size() && i < tips.size(); ++i)
        segments.at(i)->setToolTip(tips.at(i));
    // Segment 1 is plus and zooms in; segment 0 is minus and zooms out. The order must match the
    // labels and tips set above.
    connect(m_segControlZoom, &SCSegmentedControlTB::segmentChosen, this,
            [this](int segment) { zoomChanged(segment == 1); });
    // The control may be built long after the zoom step was last changed, so it takes its enabled
    // state from the current step now.
    handleZoomButtons();
}

void ToolBarController::wireViewMenu()
{
    QAction *view = MenuTags::topItemWithTag(menuBar(), viewMenu);
    // Without a View menu nothing is wired, the Escape shortcut included.
    if (!view)
        return;
    const auto wire = [this, view](qint64 tag, const std::function<void()> &run) {
        // A menu without an entry for this tag is skipped, so the remaining entries still get
        // wired.
        if (QAction *item = MenuTags::subItemWithTag(view, tag))
            MenuTags::setTarget(item, this, run);
    };
    wire(MainMenuTags::zoomInTag, [this] { zoomChanged(true); });
    wire(MainMenuTags::zoomOutTag, [this] { zoomChanged(false); });
    wire(MainMenuTags::buttonDescriptionTag, [this] { displayButtonDesc(); });
    wire(MainMenuTags::bottomBarTag, [this] { displayBottomBar(); });
    wire(MainMenuTags::toolbarTag, [this] { displayToolbar(); });
    MenuTags::setSubItemEnabled(menuBar(), viewMenu, MainMenuTags::toolbarTag, true);
    // Escape anywhere in the main window: the search field takes it itself
    // while it has the focus.
    if (m_window) {
        // The window owns the shortcut, while the connection ends with this controller. The null
        // argument is fine because cancelSearch ignores it and looks at m_searchField instead.
        auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), m_window);
        connect(escape, &QShortcut::activated, this, [this] { cancelSearch(nullptr); });
    }
}

// Start-up ----------------------------------------------------------------------------

void ToolBarController::handleToolbarAtStartup()
{
    if (!m_toolBox)
        return;
    const auto state = [](bool on) { return on ? MenuTags::State::On : MenuTags::State::Off; };
    MenuTags::setSubItemState(menuBar(), viewMenu, MainMenuTags::buttonDescriptionTag, state(m_toolBox->buttonDesc()));
    MenuTags::setSubItemEnabled(menuBar(), viewMenu, MainMenuTags::buttonDescriptionTag, true);
    // Visibility comes straight from Defaults, the same key that displayToolbar and searchChosen
    // read. Button descriptions and the bottom bar come from ToolBox.
    const bool visible = Defaults::integer(QStringLiteral("toolbarVisible")) != 0;
    m_toolBar->setVisible(visible);
    MenuTags::setSubItemState(menuBar(), viewMenu, MainMenuTags::toolbarTag, state(visible));
    MenuTags::setSubItemState(menuBar(), viewMenu, MainMenuTags::bottomBarTag, state(m_toolBox->bottomBarVisible()));
    MenuTags::setSubItemEnabled(menuBar(), viewMenu, MainMenuTags::bottomBarTag, true);
    handleButtonDescription();
}

void ToolBarController::initToolBar()
{
    // Passes on whatever field exists, which is null when the search item has never been inserted.
    if (m_toolBox)
        m_toolBox->setSearchField(m_searchField);
}

void ToolBarController::addMenuToSearchField()
{
    if (!m_toolBox)
        return;
    bool anyOn = false;
    for (const SearchSwitch &s : searchSwitches)
        anyOn = anyOn || (m_toolBox->*s.get)();
    // A search needs somewhere to look. If all five switches are off when the menu is built,
    // searching in names is turned on and stored. Deselect All can still turn everything off
    // afterwards, until the menu is built again.
    if (!anyOn) {
        m_toolBox->setSearchInName(true);
        Defaults::setInteger(QStringLiteral("searchInName"), 1);
    }
    // Clearing first lets the method run again without doubling the options.
    m_searchMenu->clear();
    m_searchMenu->setTitle(localized("Search Menu"));
    MenuTags::setAutoenablesItems(m_searchMenu, false);
    const auto addOption = [this](qint64 tag, const char *title, bool checkable) {
        // The menu becomes the action's parent, and searchOptionChanged relies on that to find the
        // menu from its sender.
        QAction *option = m_searchMenu->addAction(localized(title));
        MenuTags::setTag(option, tag);
        option->setCheckable(checkable);
        connect(option, &QAction::triggered, this, [this, option] { searchOptionChanged(option); });
        return option;
    };
    // The exact option is not in searchSwitches, so markSearchMenu does not touch it and its check
    // mark is set here.
    addOption(exactTag, "toolbar-exact", true)->setChecked(m_toolBox->searchExact());
    m_searchMenu->addSeparator();
    for (const SearchSwitch &s : searchSwitches)
        addOption(s.tag, s.title, true);
    addOption(selectAllTag, "toolbar-select-all", false);
    addOption(deselectAllTag, "toolbar-deselect-all", false);
    markSearchMenu(m_searchMenu);
    // makeItem may have given the field this menu while it was still empty, so it is set again now
    // that it is filled.
    if (m_searchField)
        m_searchField->setSearchMenuTemplate(m_searchMenu);
}

// Copies the switches into the check marks and greys out whichever bulk command would change
// nothing. With only name and notes on, all is false and any is true, so both commands are
// enabled; with all five on, Select All is disabled. m_toolBox must be set, which both callers
// check.
void ToolBarController::markSearchMenu(QMenu *menu) const
{
    bool all = true;
    bool any = false;
    for (const SearchSwitch &s : searchSwitches) {
        const bool on = (m_toolBox->*s.get)();
        all = all && on;
        any = any || on;
        if (QAction *item = MenuTags::itemWithTag(menu->actions(), s.tag))
            item->setChecked(on);
    }
    if (QAction *item = MenuTags::itemWithTag(menu->actions(), selectAllTag))
        item->setEnabled(!all);
    if (QAction *item = MenuTags::itemWithTag(menu->actions(), deselectAllTag))
        item->setEnabled(any);
}

// Search field ------------------------------------------------------------------------

void ToolBarController::searchOptionChanged(QAction *sender)
{
    if (!m_toolBox || !sender)
        return;
    const qint64 tag = MenuTags::tag(sender);
    if (tag == exactTag) {
        m_toolBox->setSearchExact(!m_toolBox->searchExact());
        // Qt has already flipped the check mark of a checkable action when it was triggered.
        // Setting it from ToolBox makes the stored value decide, not the click.
        sender->setChecked(m_toolBox->searchExact());
        Defaults::setInteger(QStringLiteral("searchExact"), m_toolBox->searchExact() ? 1 : 0);
    } else if (tag == selectAllTag || tag == deselectAllTag) {
        for (const SearchSwitch &s : searchSwitches) {
            (m_toolBox->*s.set)(tag == selectAllTag);
            Defaults::setInteger(QString::fromLatin1(s.setting), tag == selectAllTag ? 1 : 0);
        }
    } else {
        // Flips the one switch whose tag matches and stores the result read back from ToolBox. A
        // tag that is in no row changes nothing.
        for (const SearchSwitch &s : searchSwitches) {
            if (s.tag != tag)
                continue;
            (m_toolBox->*s.set)(!(m_toolBox->*s.get)());
            Defaults::setInteger(QString::fromLatin1(s.setting), (m_toolBox->*s.get)() ? 1 : 0);
        }
    }
    Defaults::synchronize();
    // One switch can affect both bulk commands, and a bulk command affects all the check marks, so
    // the whole menu is marked again.
    if (auto *menu = qobject_cast<QMenu *>(sender->parent()))
        markSearchMenu(menu);
    // Drops any selection and puts the insertion point at the end, so that further typing adds to
    // the search text and does not replace it.
    if (m_searchField) {
        m_searchField->deselect();
        m_searchField->end(false);
    }
    // The new options matter at once only if a search text is set; with none, the list is left
    // alone.
    if (!m_toolBox->textSearchField().isEmpty()) {
        if (AreaViewController *area = m_toolBox->areaViewController())
            area->handleSearch(0);
    }
}

void ToolBarController::searchChanged()
{
    if (!m_toolBox || !m_searchField)
        return;
    // The text is stored before the area is told, so that whatever reads it from ToolBox during
    // the call gets the new one.
    m_toolBox->setTextSearchField(m_searchField->text());
    if (AreaViewController *area = m_toolBox->areaViewController())
        area->searchFieldDidChange();
}

void ToolBarController::controlTextDidEndEditing()
{
    if (!m_toolBox || !m_searchField)
        return;
    // One end per edit: an empty field shows the list without search; with
    // text the search stays and the insertion point goes to its end.
    if (m_searchField->text().isEmpty()) {
        if (AreaViewController *area = m_toolBox->areaViewController())
            area->searchDidEndEditing();
        return;
    }
    QPointer<SCSearchFieldCP> field = m_searchField;
    // Deferred until the end-of-editing signal has been dealt with, so that its handling cannot
    // undo the new insertion point. The QPointer covers a field deleted in the meantime.
    QTimer::singleShot(0, this, [field] {
        if (field) {
            field->deselect();
            field->end(false);
        }
    });
}

void ToolBarController::cancelSearch(SCSearchFieldCP *)
{
    // Escape has two meanings: with the focus in the field it ends the search, and otherwise it
    // goes to the main window's controller. The argument plays no part in the choice.
    if (m_searchField && m_searchField->hasFocus()) {
        cancelSearchForList();
        return;
    }
    // Escape outside the field: the window's cancel command.
    if (m_window)
        if (MainWindowController *controller = MainWindowController::of(m_window))
            controller->cancelPressed();
}

void ToolBarController::cancelSearchForList()
{
    if (!m_searchField || !m_searchField->hasFocus())
        return;
    // The stored text is emptied before the field and the focus goes last. If losing the focus
    // ends the edit, controlTextDidEndEditing then finds an empty field and tells the area that
    // the search is over.
    if (m_toolBox)
        m_toolBox->setTextSearchField(QString());
    m_searchField->clear();
    m_searchField->clearFocus();
}

void ToolBarController::arrowDownPressed(SCSearchFieldCP *)
{
    if (AreaViewController *area = m_toolBox ? m_toolBox->areaViewController() : nullptr)
        area->moveRowDown();
}

void ToolBarController::arrowUpPressed(SCSearchFieldCP *)
{
    if (AreaViewController *area = m_toolBox ? m_toolBox->areaViewController() : nullptr)
        area->moveRowUp();
}

void ToolBarController::searchChosen()
{
    // displayToolbar is a toggle, so it is called only when the stored value says hidden;
    // otherwise it would hide the toolbar. Showing comes before setting the focus because a hidden
    // widget cannot take it.
    if (Defaults::integer(QStringLiteral("toolbarVisible")) == 0)
        displayToolbar();
    if (m_window)
        WindowOrder::makeKeyAndOrderFront(m_window);
    // The field may outlive its item, so a non-null pointer does not prove that it is in the
    // toolbar. The index check does.
    if (m_searchField && m_toolBar->indexOfItem(searchFieldItem) >= 0)
        m_searchField->setFocus(Qt::ShortcutFocusReason);
}

// Zoom and the View menu ----------------------------------------------------------------

void ToolBarController::zoomChanged(bool zoomIn)
{
    if (!m_toolBox)
        return;
    const qint64 step = m_toolBox->sizeValueList() + (zoomIn ? 1 : -1);
    // The control that would leave the range is disabled; a stray request
    // (a shortcut) changes nothing.
    if (step < minimumZoom || step > maximumZoom)
        return;
    // The new step goes into ToolBox first, because handleZoomButtons reads it back from there.
    // The default sizes are then arranged before any view is told to lay itself out again.
    m_toolBox->setSizeValueList(step);
    handleZoomButtons();
    Defaults::setInteger(QStringLiteral("sizeList"), step);
    Defaults::synchronize();
    m_toolBox->arrangeDefaultSizes();
    // Only windows that are open are arranged and brought forward. The groups window comes second,
    // so it is the last one raised when both are open.
    if (MacBox::windowIsOpen(m_toolBox->filterWindow())) {
        if (FilterViewController *filter = m_toolBox->filterViewController())
            filter->arrangeAfterZoom();
        WindowOrder::makeKeyAndOrderFront(m_toolBox->filterWindow());
    }
    if (MacBox::windowIsOpen(m_toolBox->groupsWindow())) {
        if (GroupsViewController *groups = m_toolBox->groupsViewController())
            groups->arrangeAfterZoom();
        WindowOrder::makeKeyAndOrderFront(m_toolBox->groupsWindow());
    }
    if (AreaViewController *area = m_toolBox->areaViewController())
        area->buttonZoomPressed(zoomIn);
}

void ToolBarController::handleZoomButtons()
{
    if (!m_toolBox)
        return;
    const qint64 step = m_toolBox->sizeValueList();
    // Zooming out is possible from step 2 upwards: at 2 it leads to 1, where this becomes false.
    // Zooming in stops at maximumZoom itself, since the next step would be beyond it.
    const bool canZoomOut = step >= 2;
    const bool canZoomIn = step < maximumZoom;
    // The control exists only once its item has been inserted. The menu entries are updated either
    // way, so zooming from the menu works without it.
    if (m_segControlZoom) {
        m_segControlZoom->setEnabled(canZoomOut, 0);
        m_segControlZoom->setEnabled(canZoomIn, 1);
    }
    MenuTags::setSubItemEnabled(menuBar(), viewMenu, MainMenuTags::zoomOutTag, canZoomOut);
    MenuTags::setSubItemEnabled(menuBar(), viewMenu, MainMenuTags::zoomInTag, canZoomIn);
}

void ToolBarController::displayButtonDesc()
{
    if (!m_toolBox)
        return;
    m_toolBox->setButtonDesc(!m_toolBox->buttonDesc());
    Defaults::setInteger(QStringLiteral("buttonDescription"), m_toolBox->buttonDesc() ? 1 : 0);
    Defaults::synchronize();
    MenuTags::setSubItemState(menuBar(), viewMenu, MainMenuTags::buttonDescriptionTag,
                                m_toolBox->buttonDesc() ? MenuTags::State::On : MenuTags::State::Off);
    handleButtonDescription();
}

void ToolBarController::handleButtonDescription()
{
    // The toolbar's new height changes the content's, which the application
    // delegate follows.
    m_toolBar->setDisplayMode(m_toolBox && m_toolBox->buttonDesc() ? Toolbar::DisplayMode::IconAndLabel
                                                                   : Toolbar::DisplayMode::IconOnly);
}

void ToolBarController::displayToolbar()
{
    if (!m_toolBox)
        return;
    // Toggles by the stored value, not by what is on screen: a stored 0 shows the toolbar, which
    // is then stored as 1.
    m_toolBar->setVisible(Defaults::integer(QStringLiteral("toolbarVisible")) == 0);
    // isHidden reports only an explicit hide. isVisible would also be false while the window
    // itself is not shown, and the wrong value would be stored.
    const bool visible = !m_toolBar->isHidden();
    Defaults::setInteger(QStringLiteral("toolbarVisible"), visible ? 1 : 0);
    Defaults::synchronize();
    MenuTags::setSubItemState(menuBar(), viewMenu, MainMenuTags::toolbarTag, visible ? MenuTags::State::On : MenuTags::State::Off);
    // Waits for the event loop, so that the toolbar's change has been made before the window's
    // minimum size is worked out.
    if (AppCommands *commands = m_toolBox->appCommands())
        QTimer::singleShot(0, this, [commands] { commands->setWindowMinSize(); });
}

void ToolBarController::displayBottomBar()
{
    if (!m_toolBox)
        return;
    m_toolBox->setBottomBarVisible(!m_toolBox->bottomBarVisible());
    Defaults::setInteger(QStringLiteral("bottomBarVisible"), m_toolBox->bottomBarVisible() ? 1 : 0);
    Defaults::synchronize();
    MenuTags::setSubItemState(menuBar(), viewMenu, MainMenuTags::bottomBarTag,
                                m_toolBox->bottomBarVisible() ? MenuTags::State::On : MenuTags::State::Off);
    if (AreaViewController *area = m_toolBox->areaViewController()) {
        area->arrange();
        area->updateScroller();
    }
}

// Enabling ------------------------------------------------------------------------------

void ToolBarController::enableItem(const QString &identifier, const QString &enable)
{
    // An item that is not in the toolbar is passed over. The callers update the menu command
    // separately, so it follows the flag even when the user has removed the button.
    if (ToolbarItem *item = m_toolBar->itemWithIdentifier(identifier))
        item->setEnabled(isOn(enable));
}

void ToolBarController::setMenuItemEnabled(qint64 subMenu, bool enabled)
{
    MenuTags::setSubItemEnabled(menuBar(), commandsMenu, subMenu, enabled);
}

void ToolBarController::enableButtonAdd(const QString &enable)
{
    enableItem(addButton, enable);
    // One flag governs the button and both menu commands, for adding a contact and for adding a
    // group.
    setMenuItemEnabled(MainMenuTags::addContactTag, isOn(enable));
    setMenuItemEnabled(MainMenuTags::addGroupTag, isOn(enable));
}

void ToolBarController::enableButtonListSettings(const QString &enable)
{
    enableItem(listSettingsButton, enable);
}

void ToolBarController::enableButtonGroup(const QString &enable)
{
    enableItem(groupButton, enable);
    setMenuItemEnabled(MainMenuTags::groupsTag, isOn(enable));
}

void ToolBarController::enableButtonExport(const QString &enable)
{
    enableItem(exportButton, enable);
    setMenuItemEnabled(MainMenuTags::exportTag, isOn(enable));
}

void ToolBarController::enableButtonPrint(const QString &enable)
{
    enableItem(printButton, enable);
    setMenuItemEnabled(MainMenuTags::printTag, isOn(enable));
}

// Takes a bool, unlike its neighbours, and sets a menu command only; no toolbar item belongs to
// it.
void ToolBarController::enableMenuDeleteContact(bool enable)
{
    setMenuItemEnabled(MainMenuTags::deleteContactTag, enable);
}

void ToolBarController::enableButtonMailing(const QString &enable)
{
    enableItem(mailingButton, enable);
    setMenuItemEnabled(MainMenuTags::mailingTag, isOn(enable));
}

void ToolBarController::searchFieldEnable(const QString &enable)
{
    // Acts on the field itself, not on its toolbar item, and does nothing before the field has
    // been made.
    if (m_searchField)
        m_searchField->setEnabled(isOn(enable));
}

void ToolBarController::enableButtonAssign(const QString &enable)
{
    if (!m_toolBox)
        return;
    const qint64 groups = m_toolBox->contactServices().containers().totalGroups();
    const QString lastKey = QStringLiteral("assignButtonLastTotalGroups");
    // The group total stored by the previous call. Comparing it with the current total shows
    // whether the last group has just gone or the first one has just come.
    const qint64 last = Defaults::integer(lastKey);
    const qsizetype index = indexOfItem(assignButton);
    if (index >= 0) {
        if (groups == 0) {
            // Going from 3 groups to 0 removes the item. If the previous total was already 0, an
            // item still present stays, and only the menu command is turned off.
            if (last > 0)
                m_toolBar->removeItemAtIndex(index);
            setMenuItemEnabled(MainMenuTags::assignTag, false);
        } else if (enable != QLatin1String("2")) {
            enableItem(assignButton, enable);
            setMenuItemEnabled(MainMenuTags::assignTag, isOn(enable));
        }
    } else if (groups > 0) {
        // Only the first group brings the item back: one the user removed
        // stays removed while groups exist.
        if (last == 0) {
            const qsizetype groupsAt = indexOfItem(groupButton);
            // Inserting at the groups button's index puts the assign button directly before it. If
            // the groups button is missing, it goes second.
            m_toolBar->insertItemWithItemIdentifier(assignButton, groupsAt >= 0 ? groupsAt : 1);
            // A new item starts disabled, so it needs a definite state here: only "0" keeps it
            // off, and "2" counts as on because there is no earlier state to keep.
            enableItem(assignButton, enable == QLatin1String("0") ? enable : QStringLiteral("1"));
        }
        // With groups but no toolbar item, the command stays available in the menu, whatever the
        // flag says.
        setMenuItemEnabled(MainMenuTags::assignTag, true);
    }
    // Written after the cases above, which need the old total. Stored earlier, the first group
    // would never bring the item back.
    Defaults::setInteger(lastKey, groups);
    if (m_window)
        if (MainWindowController *controller = MainWindowController::of(m_window))
            controller->handleButtonAssign();
}

// Asking for a state that already holds does nothing, so repeated calls neither add a second item
// nor fail on a missing one. The index is used only for adding.
void ToolBarController::addButtonOn(const QString &identifier, qsizetype index, bool add)
{
    const qsizetype present = indexOfItem(identifier);
    if (add && present < 0)
        m_toolBar->insertItemWithItemIdentifier(identifier, index);
    else if (!add && present >= 0)
        m_toolBar->removeItemAtIndex(present);
}

void ToolBarController::addButtonRefresh(const QString &add)
{
    const qsizetype zoom = indexOfItem(zoomButton);
    // Goes right behind the zoom control: with zoom at 8 it is inserted at 9. Without a zoom
    // control it goes to index 5.
    addButtonOn(refreshButton, zoom >= 0 ? zoom + 1 : 5, isOn(add));
}

void ToolBarController::addButtonFilter(const QString &add)
{
    const qsizetype groups = indexOfItem(groupButton);
    // Takes the groups button's own index, which moves that button one place to the right and
    // leaves the filter directly before it.
    addButtonOn(filterButton, groups >= 0 ? groups : 5, isOn(add));
}

void ToolBarController::buttonGroupOn(const QString &on)
{
    // setChecked does not emit clicked, the signal makeButton connects, so showing the state does
    // not run the groups command again. The pointer is null while no such button exists.
    if (m_buttonGroup)
        m_buttonGroup->setChecked(isOn(on));
}

void ToolBarController::buttonFilterOn(const QString &on)
{
    // As for the groups button, this changes only the look and does not run the filter command.
    if (m_buttonFilter)
        m_buttonFilter->setChecked(isOn(on));
}

// Commands --------------------------------------------------------------------------------

void ToolBarController::withCommands(const std::function<void(AppCommands &)> &command)
{
    // The single gate to AppCommands: without a ToolBox, or before it has its commands, the
    // request is dropped.
    if (AppCommands *commands = m_toolBox ? m_toolBox->appCommands() : nullptr)
        command(*commands);
}

void ToolBarController::refresh()
{
    if (AreaViewController *area = m_toolBox ? m_toolBox->areaViewController() : nullptr)
        area->handleRefreshContacts();
    // The refresh button serves once: it takes itself out of the toolbar, even if there was no
    // area to refresh, and returns when addButtonRefresh is called with "1".
    addButtonRefresh(QStringLiteral("0"));
}

void ToolBarController::buttonListSettingsPressed()
{
    withCommands([](AppCommands &commands) { commands.buttonListSettingsPressed(); });
}
