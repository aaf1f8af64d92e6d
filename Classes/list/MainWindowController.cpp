/*
 * Handles clicks on the main window itself and builds the touch bar from the tool box's current
 * state. That state is copied into a plain snapshot, static functions turn it into an ordered list
 * of button identifiers, and the model is filled from buttons that are kept and reused between
 * builds. touchBar() builds the model on demand and refreshTouchBar() drops it, so a change of
 * state shows once the model has been dropped and asked for again. The tool box may be missing,
 * and the methods check for that before using it.
 */
#include "list/MainWindowController.h"

#include "core/AppCommands.h"
#include "controls/SSWindow.h"
#include "contacts/ContactServices.h"
#include "contacts/ContainersAndGroups.h"
#include "core/GlobalLoc.h"
#include "core/ToolBox.h"
#include "kit/KitHostView.h"
#include "list/AreaViewController.h"
#include "list/ToolBarController.h"
#include "person/AbPersonViewController.h"
#include "controls/SCButtonTB.h"
#include "ui/TouchBarModel.h"
#include "ui/WindowOrder.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>

namespace {

// What each button of the strip shows and does. Titles are keys of the
// main string table unless marked global; the image buttons have none.
struct ButtonSpec
{
    const char *identifier;
    const char *title;
    bool globalTitle;
    // Null for text buttons. makeTouchBar() then leaves the image name empty and measures the
    // button's width.
    const char *image;
};

// An identifier planned by planStrip() needs a row here. Without one buttonFor() returns null and
// the strip leaves the button out.
const ButtonSpec buttonSpecs[] = {
    {"mainTbAdd", nullptr, false, "addTB"},
    {"mainTbSearch", nullptr, false, "searchOptions"},
    {"mainTbAssign", "toolbar-assign-short", false, nullptr},
    {"mainTbGroups", "filter-title-groups", false, nullptr},
    {"mainTbMailing", "toolbar-mailing-short", false, nullptr},
    {"mainTbExport", "export-title-short", false, nullptr},
    {"mainTbPrint", "Print", false, nullptr},
    {"mainTbFilter", "toolbar-filter", false, nullptr},
    {"mainTbDone", "Done", false, nullptr},
    {"mainTbContinue", "continue", true, nullptr},
    {"personTbEditImage", "person-edit-image", false, nullptr},
    {"personTbDone", "Edit", false, nullptr},
    {"personTbGroups", "filter-title-groups", false, nullptr},
    {"personTbPrint", "Print", false, nullptr},
};

const ButtonSpec *specOf(const QString &identifier)
{
    for (const ButtonSpec &spec : buttonSpecs) {
        if (identifier == QLatin1String(spec.identifier))
            return &spec;
    }
    return nullptr;
}

// The global flag picks the lookup: "continue" goes through GlobalLoc::text(), the other titles
// through GlobalLoc::localized(). A null title gives an empty string.
QString titleOf(const ButtonSpec &spec)
{
    if (!spec.title)
        return {};
    const QString key = QString::fromLatin1(spec.title);
    return spec.globalTitle ? GlobalLoc::text(key) : GlobalLoc::localized(key);
}

} // namespace

MainWindowController::MainWindowController(SSWindow *window, QObject *parent)
    : QObject(parent)
    , m_window(window)
{
    if (window)
        attachToWindow(window);
}

MainWindowController::~MainWindowController()
{
    // The map owns the buttons created by buttonFor(), so nothing else may delete them.
    qDeleteAll(m_buttons);
}

MainWindowController *MainWindowController::of(const QWidget *window)
{
    // The cast gives null both when the window has no controller and when its controller is of
    // another type.
    return dynamic_cast<MainWindowController *>(SSWindowController::controllerOf(window));
}

QWidget *MainWindowController::window() const
{
    return m_window;
}

void MainWindowController::close()
{
    if (m_window)
        m_window->close();
}

void MainWindowController::cancelPressed()
{
    if (AppCommands *commands = m_toolBox ? m_toolBox->appCommands() : nullptr)
        commands->cancelPressed();
}

// Clicks -------------------------------------------------------------------------------

bool MainWindowController::reachesWindow(const QMouseEvent *event) const
{
    // The window sees every press first; only presses that no control and
    // no pane takes count as clicks of the window itself.
    QWidget *hit = QApplication::widgetAt(event->globalPosition().toPoint());
    // Walks from the deepest widget under the pointer up to this window, because a press may land
    // on a child inside a control or pane. Where no widget is hit, the loop does not run and the
    // press counts as the window's own.
    for (QWidget *w = hit; w; w = w->parentWidget()) {
        if (qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w) || qobject_cast<QAbstractSlider *>(w)
            || qobject_cast<QAbstractScrollArea *>(w) || qobject_cast<KitHostView *>(w))
            return false;
        if (w == m_window)
            break;
    }
    return true;
}

void MainWindowController::mouseDown(QMouseEvent *event)
{
    if (!m_toolBox || !event || !reachesWindow(event))
        return;
    ToolBox &b = *m_toolBox;
    // A click on the window's own area dismisses these windows. Closing goes through the window's
    // controller where there is one, so that the controller's close() runs, and falls back to the
    // widget's own close().
    for (QWidget *window : {b.filterWindow(), b.photoWindow(), b.moreWindow(), b.prefWindow(), b.listSettingsWindow()}) {
        if (!MacBox::windowIsOpen(window))
            continue;
        if (SSWindowController *controller = SSWindowController::controllerOf(window))
            controller->close();
        else
            window->close();
    }
    // These windows stay open and are brought forward again, since the click on the main window
    // may have covered them.
    for (QWidget *window : {b.notesWindow(), b.mailingWindow(), b.exportWindow(), b.printWindow()}) {
        if (MacBox::windowIsOpen(window))
            WindowOrder::orderFront(window);
    }
}

// Touch bar ------------------------------------------------------------------------------

MainWindowController::TouchBarState MainWindowController::touchBarState() const
{
    // Without a tool box the snapshot keeps its default values, so the planning functions need no
    // null check.
    TouchBarState state;
    if (!m_toolBox)
        return state;
    const ToolBox &b = *m_toolBox;
    state.loadThreadExecuting = b.loadThreadExecuting();
    state.mailingThreadExecuting = b.mailingThreadExecuting();
    state.assignAllMode = b.assignAllMode();
    state.assignMode = b.assignMode();
    state.mailingMode = b.mailingMode();
    state.wmPersonShown = b.wmPersonViewController() != nullptr;
    state.isPersonViewNew = b.isPersonViewNew();
    state.abPersonShown = b.abPersonViewController() != nullptr;
    state.isEditing = b.isEditing();
    state.totalGroups = b.contactServices().containers().totalGroups();
    return state;
}

QStringList MainWindowController::defaultItemIdentifiers(const TouchBarState &state)
{
    // During a mailing run the scroll item is missing, which makes makeTouchBar() return before it
    // builds any buttons.
    if (state.mailingThreadExecuting)
        return {TouchBarModel::flexibleSpaceItem};
    return {touchBarScroll, TouchBarModel::flexibleSpaceItem};
}

MainWindowController::StripPlan MainWindowController::planStrip(const TouchBarState &s)
{
    StripPlan plan;
    // A load, a mailing run or an all-on/all-off run gives an empty plan. In a load the scroll
    // item is still present, but its strip has no buttons.
    if (s.loadThreadExecuting || s.mailingThreadExecuting || s.assignAllMode)
        return plan;
    QStringList &ids = plan.identifiers;
    if (s.wmPersonShown && s.isPersonViewNew) {
        ids << QStringLiteral("mainTbSearch") << QStringLiteral("mainTbGroups");
    } else {
        // The order of the appends is the order on the strip. With 3 groups and neither mode on,
        // this branch gives Add, Search, Assign, Groups, Mailing, Export, Print. In assign mode
        // the same state gives Search, Assign, Groups, Done.
        if (s.mailingMode) {
            ids << QStringLiteral("mainTbSearch") << QStringLiteral("mainTbFilter");
        } else {
            if (!s.assignMode)
                ids << QStringLiteral("mainTbAdd");
            ids << QStringLiteral("mainTbSearch");
            if (s.totalGroups > 0) {
                ids << QStringLiteral("mainTbAssign");
                // Kept by makeTouchBar() so that handleButtonAssign() can tell later whether the
                // strip needs rebuilding.
                plan.assignExisting = true;
            }
        }
        ids << QStringLiteral("mainTbGroups");
        if (s.assignMode)
            ids << QStringLiteral("mainTbDone");
        else
            ids << QStringLiteral("mainTbMailing") << QStringLiteral("mainTbExport") << QStringLiteral("mainTbPrint");
        if (s.mailingMode)
            ids << QStringLiteral("mainTbContinue");
    }
    // The contact sheet's buttons follow the list's buttons, after a split entry.
    if (s.abPersonShown) {
        ids << touchBarSplit;
        // The contact sheet has no cancel of its own: while editing it
        // offers the image and Done only.
        if (s.isEditing) {
            if (!s.isPersonViewNew)
                ids << QStringLiteral("personTbEditImage");
            // One identifier serves both Edit and Done. refreshPersonButtons() changes the title
            // with the editing state, while the action stays the same.
            ids << QStringLiteral("personTbDone");
        } else {
            ids << QStringLiteral("personTbDone") << QStringLiteral("personTbEditImage")
                << QStringLiteral("personTbGroups") << QStringLiteral("personTbPrint");
        }
        if (!s.isPersonViewNew)
            plan.gap = 2;
    }
    return plan;
}

bool MainWindowController::assignExpected(const TouchBarState &s)
{
    // For example, outside mailing mode and with no new contact in the sheet, going from 0 groups
    // to 1 turns the result from false to true.
    return !(s.abPersonShown && s.isPersonViewNew) && !s.mailingMode && s.totalGroups > 0;
}

SCButtonTB *MainWindowController::buttonFor(const QString &identifier)
{
    const ButtonSpec *spec = specOf(identifier);
    // Unknown identifiers must be turned away before the map is indexed, as indexing would insert
    // an empty entry for them.
    if (!spec)
        return nullptr;
    // The reference points into the map, so the assignment below stores the new button there.
    // Later calls return the same button with the title and enabled state it last had.
    SCButtonTB *&button = m_buttons[identifier];
    if (!button) {
        button = SCButtonTB::buttonWithTitle(titleOf(*spec), {});
        button->setObjectName(identifier);
    }
    return button;
}

void MainWindowController::refreshPersonButtons()
{
    // The person buttons follow the contact sheet shown now.
    if (SCButtonTB *done = m_buttons.value(QStringLiteral("personTbDone"))) {
        done->setText(GlobalLoc::localized(m_toolBox && m_toolBox->isEditing() ? QStringLiteral("Done")
                                                                               : QStringLiteral("Edit")));
        // The new title may be longer or shorter than the old one, so the button is sized again.
        done->sizeToFit();
    }
}

void MainWindowController::handleButtonContinue()
{
    // The button does not exist until a strip with Continue has been built. Before that there is
    // nothing to switch here, and makeTouchBar() applies the same counter test when it adds the
    // button.
    if (SCButtonTB *button = m_buttons.value(QStringLiteral("mainTbContinue")))
        button->setEnabled(m_toolBox && m_toolBox->mailingCounterOk() > 0);
    // The model holds a copy of the enabled flag, so changing the button alone would not reach a
    // strip that is already built.
    refreshTouchBar();
}

std::unique_ptr<TouchBarModel> MainWindowController::makeTouchBar()
{
    auto model = std::make_unique<TouchBarModel>();
    const TouchBarState state = touchBarState();
    model->setDefaultItemIdentifiers(defaultItemIdentifiers(state));
    const StripPlan plan = planStrip(state);
    // Stored before the early return below, so the flag matches the latest plan even when no strip
    // is built.
    m_assignExisting = plan.assignExisting;
    if (!model->defaultItemIdentifiers().contains(touchBarScroll))
        return model;

    // The actions capture this pointer by value, so the tool box must outlive them. The
    // controllers are looked up when a button is pressed, since a contact sheet present at build
    // time may be gone or replaced by then.
    ToolBox *box = m_toolBox;
    // Turns a member function into an action that does nothing when its target is missing. The two
    // helpers below do the same for the list area and the contact sheet.
    const auto appCommand = [box](void (AppCommands::*run)()) {
        return [box, run] {
            if (AppCommands *commands = box ? box->appCommands() : nullptr)
                (commands->*run)();
        };
    };
    const auto areaCommand = [box](void (AreaViewController::*run)()) {
        return [box, run] {
            if (AreaViewController *area = box ? box->areaViewController() : nullptr)
                (area->*run)();
        };
    };
    const auto cardCommand = [box](void (AbPersonViewController::*run)()) {
        return [box, run] {
            if (AbPersonViewController *card = box ? box->abPersonViewController() : nullptr)
                (card->*run)();
        };
    };
    // The keys must match the identifiers used by planStrip(). One without an entry here would get
    // an empty action.
    const QHash<QString, std::function<void()>> actions = {
        {QStringLiteral("mainTbAdd"), areaCommand(&AreaViewController::add)},
        {QStringLiteral("mainTbSearch"),
         [box] {
             if (ToolBarController *toolbar = box ? box->toolBarController() : nullptr)
                 toolbar->searchChosen();
         }},
        {QStringLiteral("mainTbAssign"), appCommand(&AppCommands::buttonAssignPressed)},
        {QStringLiteral("mainTbGroups"), appCommand(&AppCommands::buttonGroupsPressed)},
        {QStringLiteral("mainTbMailing"), appCommand(&AppCommands::buttonMailingPressed)},
        {QStringLiteral("mainTbExport"), appCommand(&AppCommands::buttonExportPressed)},
        {QStringLiteral("mainTbPrint"), appCommand(&AppCommands::print)},
        {QStringLiteral("mainTbFilter"), appCommand(&AppCommands::buttonFilterPressed)},
        {QStringLiteral("mainTbDone"), areaCommand(&AreaViewController::done)},
        {QStringLiteral("mainTbContinue"), areaCommand(&AreaViewController::buttonContinuePressed)},
        {QStringLiteral("personTbEditImage"), cardCommand(&AbPersonViewController::buttonImageEditPressed)},
        {QStringLiteral("personTbDone"), cardCommand(&AbPersonViewController::buttonEditPressed)},
        {QStringLiteral("personTbGroups"), cardCommand(&AbPersonViewController::buttonGroupPersonPressed)},
        {QStringLiteral("personTbPrint"), cardCommand(&AbPersonViewController::buttonPrintPressed)},
    };

    // Existing person buttons are retitled before the loop, because the loop copies each button's
    // text and width into the model.
    refreshPersonButtons();
    QList<TouchBarModel::Button> strip;
    for (const QString &identifier : plan.identifiers) {
        TouchBarModel::Button entry;
        entry.identifier = identifier;
        // The split is a marker without title, image or action. It has to be caught before the
        // button lookup, which would not find it.
        if (identifier == touchBarSplit) {
            entry.split = true;
            strip.append(entry);
            continue;
        }
        SCButtonTB *button = buttonFor(identifier);
        if (!button)
            continue;
        // Set before the enabled flag is copied below. A counter of 0 leaves Continue visible but
        // disabled, and 1 or more enables it.
        if (identifier == QLatin1String("mainTbContinue"))
            button->setEnabled(m_toolBox && m_toolBox->mailingCounterOk() > 0);
        button->setAction(actions.value(identifier));
        const ButtonSpec *spec = specOf(identifier);
        entry.title = button->text();
        entry.imageName = spec && spec->image ? QString::fromLatin1(spec->image) : QString();
        entry.enabled = button->isEnabled();
        // Image buttons keep the strip's least width.
        entry.naturalWidth = entry.imageName.isEmpty() ? button->sizeHint().width() : 0;
        // Taken from the button, so the strip entry and the button run the same action.
        entry.action = button->action();
        strip.append(entry);
    }
    model->setStrip(strip, plan.gap);
    return model;
}

TouchBarModel *MainWindowController::touchBar()
{
    // The controller keeps ownership. The returned pointer is valid until the next
    // refreshTouchBar(), so callers should ask again instead of storing it.
    if (!m_touchBar)
        m_touchBar = makeTouchBar();
    return m_touchBar.get();
}

void MainWindowController::refreshTouchBar()
{
    // Nothing is rebuilt here, so several refreshes in a row cost one build at the next touchBar()
    // call.
    m_touchBar.reset();
}

void MainWindowController::handleButtonAssign()
{
    // Compares the current state with the flag from the last build, so a change in the number of
    // groups from 3 to 4 keeps the model, while the first group added outside mailing mode drops
    // it.
    if (assignExpected(touchBarState()) != m_assignExisting)
        refreshTouchBar();
}
