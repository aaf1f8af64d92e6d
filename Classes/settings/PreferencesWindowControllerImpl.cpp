/*
 * Shows one pane at a time in a window fitted to it. Toolbar clicks, chooser segments, tab steps
 * and the stored identifier all end in setSelectedViewController(), which takes the old pane out
 * and lets showPane() bring the new one in. m_selected is the state they share: it is null between
 * the old pane's leaving and the new view's entry, and a pane's view sits in the window just while
 * m_selected names that pane. The toolbar must exist before the first selection, and the window's
 * size limits depend on both.
 */
#include "settings/PreferencesWindowControllerImpl.h"

#include "controls/SSWindow.h"
#include "core/GlobalLoc.h"
#include "core/ToolBox.h"
#include "foundation/Defaults.h"
#include "kit/KitFont.h"
#include "settings/PreferencesPane.h"
#include "controls/SCButtonTB.h"
#include "controls/SCSegmentedControlTB.h"
#include "ui/NamedImage.h"
#include "ui/Toolbar.h"
#include "ui/ToolbarItem.h"

#include <algorithm>

namespace {

// Written by showPane() and read back when the window is made.
const QString selectedIdentifierKey = QStringLiteral("Pref-Selected-Identifier");
// The window's place relative to the main window when none is stored: 290
// points right of the main window's left edge, 25 below its top.
constexpr double defaultOffsetX = 290;
constexpr double defaultOffsetY = 25;

// The touch bar asks for a new strip after every change of its items on
// systems past this version.
constexpr qint64 touchBarRebuildVersion = 101201;
// Items of the touch-bar strip stand this far apart.
constexpr double stripSpacing = 8;

// Gives the keyboard focus to the first control of the view that takes it
// from the Tab key.
void focusFirstControlOf(QWidget *view)
{
    // The focus chain is a ring, so the walk ends when it comes back to the view; without a match
    // the focus stays where it was.
    for (QWidget *next = view->nextInFocusChain(); next && next != view; next = next->nextInFocusChain()) {
        // isVisibleTo() also accepts controls whose window is still hidden, as it is when the
        // first pane is selected during the window's creation.
        if (view->isAncestorOf(next) && (next->focusPolicy() & Qt::TabFocus) && next->isEnabled()
            && next->isVisibleTo(view)) {
            next->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

} // namespace

PreferencesWindowControllerImpl::PreferencesWindowControllerImpl(Panes panes, const QString &title, QObject *parent)
    : QObject(parent)
    , m_viewControllers(std::move(panes))
    , m_title(title)
    , m_place(QStringLiteral("pref-window-point"))
{
    for (const auto &pane : m_viewControllers)
        pane->setWindowController(this);
    // The window closes when the shown pane commits its edits; an answer without a value counts as
    // yes.
    m_windowEvents.shouldClose = [this] { return windowShouldClose(nullptr).value_or(true); };
    m_windowEvents.didMove = [this] { windowDidMove(); };
}

PreferencesWindowControllerImpl::~PreferencesWindowControllerImpl()
{
    // The shown pane's view goes back to its pane, which owns it.
    if (m_window) {
        m_window->setDelegate(nullptr);
        // Without a selected pane the central widget is an empty placeholder, which may go with
        // the window.
        if (m_selected)
            m_window->takeCentralWidget();
    }
    // With null the panes' edit-button helpers do nothing, so a pane that lives on does not call a
    // controller that is gone.
    for (const auto &pane : m_viewControllers)
        pane->setWindowController(nullptr);
}

// Window ---------------------------------------------------------------------------------

QWidget *PreferencesWindowControllerImpl::window() const
{
    return const_cast<PreferencesWindowControllerImpl *>(this)->ensureWindow();
}

SSWindow *PreferencesWindowControllerImpl::ensureWindow()
{
    if (m_window)
        return m_window.get();
    // m_window is set before the steps below because selecting a pane calls ensureWindow() again,
    // and that nested call has to find the window.
    m_window = std::make_unique<SSWindow>();
    m_window->setDelegate(&m_windowEvents);
    m_window->setCentralWidget(new QWidget);
    attachToWindow(m_window.get());
    // Comes before the selection, since showPane() marks the pane's toolbar item and
    // fitWindowToPane() adds the toolbar's height.
    buildToolbar();
    // This title remains if no pane can be shown; a selected pane replaces it with its own label.
    if (!m_title.isEmpty())
        m_window->setWindowTitle(m_title);
    selectControllerWithIdentifier(Defaults::string(selectedIdentifierKey));
    // Placed once it has the pane's size, so that keeping it on screen works
    // with the size it is shown with.
    windowSizeAndPos();
    return m_window.get();
}

void PreferencesWindowControllerImpl::showWindow()
{
    ensureWindow()->show();
}

void PreferencesWindowControllerImpl::close()
{
    if (m_window)
        m_window->close();
}

void PreferencesWindowControllerImpl::cancel()
{
    close();
}

std::optional<bool> PreferencesWindowControllerImpl::windowShouldClose(QObject *)
{
    return !m_selected || m_selected->commitEditing();
}

bool PreferencesWindowControllerImpl::handleEscape()
{
    cancel();
    return true;
}

void PreferencesWindowControllerImpl::windowSizeAndPos()
{
    if (!m_toolBox || !m_window)
        return;
    // The offset counts from the right edge of the list panel, so the panel's width is taken off
    // to land 290 from the main window's left edge: a panel 200 wide gives 90, one 320 wide gives
    // -30.
    m_place.place(*m_toolBox, m_window.get(),
                  QPointF(defaultOffsetX - m_toolBox->leftWidth(), defaultOffsetY));
}

bool PreferencesWindowControllerImpl::resetWindowPos()
{
    if (m_toolBox && m_window)
        m_place.reset(*m_toolBox, m_window.get());
    return true;
}

void PreferencesWindowControllerImpl::windowDidMove()
{
    if (m_toolBox && m_window)
        m_place.storeOffset(*m_toolBox, m_window.get());
}

// Toolbar --------------------------------------------------------------------------------

void PreferencesWindowControllerImpl::buildToolbar()
{
    m_toolbar = new Toolbar(QStringLiteral("preferences"), m_window.get());
    // The delegate is set before loadItems(), which needs it for the identifiers and the items.
    m_toolbar->setDelegate(this);
    m_toolbar->setAllowsUserCustomization(false);
    m_toolbar->setDisplayMode(Toolbar::DisplayMode::IconAndLabel);
    // Keeps away the main window's own context menu, through which a toolbar can be hidden.
    m_window->setContextMenuPolicy(Qt::PreventContextMenu);
    m_window->addToolBar(Qt::TopToolBarArea, m_toolbar);
    m_toolbar->loadItems();
}

QStringList PreferencesWindowControllerImpl::toolbarItemIdentifiers() const
{
    // Lists the active panes in their order. The edit, done and flexible-space items are not part
    // of it; panes bring them in through addTabBarItemWithIdentifier().
    QStringList out;
    for (const auto &pane : m_viewControllers) {
        if (pane->isActive())
            out.append(pane->identifier());
    }
    return out;
}

QStringList PreferencesWindowControllerImpl::toolbarDefaultItemIdentifiers(Toolbar *)
{
    return toolbarItemIdentifiers();
}

QStringList PreferencesWindowControllerImpl::toolbarAllowedItemIdentifiers(Toolbar *)
{
    return toolbarItemIdentifiers();
}

QStringList PreferencesWindowControllerImpl::toolbarSelectableItemIdentifiers(Toolbar *)
{
    return toolbarItemIdentifiers();
}

ToolbarItem *PreferencesWindowControllerImpl::toolbarItemForItemIdentifier(Toolbar *, const QString &identifier, bool)
{
    if (identifier == buttonEditIdentifier || identifier == buttonDoneIdentifier) {
        // A new right button replaces the previous one.
        auto *item = new ToolbarItem(identifier);
        m_buttonRight = makeButtonRight(identifier);
        item->setToolTip(m_buttonRight->text());
        item->setView(m_buttonRight);
        return item;
    }
    PreferencesPane *pane = paneWithIdentifier(identifier);
    if (!pane)
        return nullptr;
    auto *item = new ToolbarItem(identifier);
    item->setImage(NamedImage::icon(pane->toolbarItemImage()));
    item->setLabel(pane->toolbarItemLabel());
    item->setAction([this, identifier] { toolbarItemDidClick(identifier); });
    return item;
}

qsizetype PreferencesWindowControllerImpl::indexOfSelectedController() const
{
    // This position counts active panes, while selectControllerAtIndex() counts all of them: if
    // the second of four panes is inactive, the third has index 1 here and 2 there.
    return m_selected ? toolbarItemIdentifiers().indexOf(m_selected->identifier()) : -1;
}

void PreferencesWindowControllerImpl::selectToolbarItem(const QString &identifier)
{
    if (m_toolbar)
        m_toolbar->setSelectedItemIdentifier(identifier);
}

void PreferencesWindowControllerImpl::toolbarItemDidClick(const QString &identifier)
{
    setSelectedViewController(paneWithIdentifier(identifier));
    // Reads m_selected and not the clicked pane: if the old pane refused to commit, it is still
    // the shown one, and title and chooser have to stay with it.
    if (m_selected && m_window)
        m_window->setWindowTitle(m_selected->toolbarItemLabel());
    // The touch-bar chooser follows the toolbar.
    if (m_segmentedCtrlTb && m_selected) {
        for (int segment = 0; segment < m_segmentedCtrlTb->segmentCount(); ++segment) {
            // Segments carry nothing but their labels, so the match relies on the panes having
            // different labels.
            if (m_segmentedCtrlTb->label(segment) != m_selected->toolbarItemLabel())
                continue;
            if (m_segmentedCtrlTb->selectedSegment() != segment) {
                m_segmentedCtrlTb->setSelectedSegment(segment);
                // The strip holds a copy of the chooser's state and has to be rebuilt to show the
                // new segment.
                makeTouchBar();
            }
            break;
        }
    }
}

QPushButton *PreferencesWindowControllerImpl::makeButtonRight(const QString &identifier)
{
    const bool edit = identifier == buttonEditIdentifier;
    auto *button = new QPushButton(GlobalLoc::localized(edit ? QStringLiteral("Edit") : QStringLiteral("Done")));
    button->setFont(KitFont::systemFont(13));
    button->setMinimumSize(32, 32);
    button->resize(std::max(32, button->sizeHint().width()), 32);
    // The button speaks to the pane shown when it is pressed: a pane puts
    // the button in while it is still being brought in (its account list
    // selects a row before the window counts it as shown), so the pane of
    // the moment the button was made may be none.
    connect(button, &QPushButton::clicked, this, [this, edit] {
        if (!m_selected)
            return;
        if (edit)
            m_selected->edit();
        else
            m_selected->done();
    });
    return button;
}

void PreferencesWindowControllerImpl::addTabBarItemWithIdentifier(const QString &identifier)
{
    const bool right = identifier == buttonEditIdentifier || identifier == buttonDoneIdentifier;
    if (right && m_buttonRight)
        m_buttonRight->setEnabled(true);
    if (m_toolbar && m_toolbar->indexOfItem(identifier) < 0)
        m_toolbar->insertItemWithItemIdentifier(identifier, m_toolbar->count());
}

void PreferencesWindowControllerImpl::removeTabBarItemWithIdentifier(const QString &identifier)
{
    const bool right = identifier == buttonEditIdentifier || identifier == buttonDoneIdentifier;
    // makeTouchBar() offers the right button while it is enabled, so disabling it here keeps it
    // out of a strip that is built before the button is destroyed.
    if (right && m_buttonRight)
        m_buttonRight->setEnabled(false);
    // The right button goes with its item.
    if (m_toolbar)
        m_toolbar->removeItemAtIndex(m_toolbar->indexOfItem(identifier));
}

// Touch bar ------------------------------------------------------------------------------

void PreferencesWindowControllerImpl::refreshTouchBarPref()
{
    if (m_toolBox && m_toolBox->os() > touchBarRebuildVersion)
        makeTouchBar();
}

TouchBarModel::Button PreferencesWindowControllerImpl::chooserEntry()
{
    if (!m_segmentedCtrlTb) {
        m_segmentedCtrlTb = std::make_unique<SCSegmentedControlTB>(QRectF(0, 0, 400, 30));
        m_segmentedCtrlTb->setSegmentFont(KitFont::systemFont(15));
    }
    m_segmentedCtrlTb->setSegmentCount(int(m_viewControllers.size()));
    // Segments number the active panes, and menuChanged() counts the same way to find the pane
    // again; the two loops must skip the same panes.
    int segment = 0;
    for (const auto &pane : m_viewControllers) {
        if (!pane->isActive())
            continue;
        m_segmentedCtrlTb->setLabel(pane->toolbarItemLabel(), segment);
        if (m_selected && pane->identifier() == m_selected->identifier())
            m_segmentedCtrlTb->setSelectedSegment(segment);
        ++segment;
    }
    // Fitted after the labels are in, because the strip entry below takes its width from the
    // control.
    m_segmentedCtrlTb->sizeToFit();

    TouchBarModel::Button entry;
    entry.identifier = QStringLiteral("refTbMenu");
    for (int i = 0; i < m_segmentedCtrlTb->segmentCount(); ++i)
        entry.segments.append(m_segmentedCtrlTb->label(i));
    entry.selectedSegment = m_segmentedCtrlTb->selectedSegment();
    entry.naturalWidth = m_segmentedCtrlTb->frame().width();
    entry.segmentAction = [this](qint64 chosen) {
        // The strip works on copied values, so the choice is written to the control first;
        // menuChanged() reads it from there.
        m_segmentedCtrlTb->setSelectedSegment(int(chosen));
        menuChanged();
    };
    return entry;
}

void PreferencesWindowControllerImpl::makeTouchBar()
{
    m_touchBar.setDefaultItemIdentifiers({QStringLiteral("mainTbScroll"), TouchBarModel::flexibleSpaceItem});
    QList<TouchBarModel::Button> strip{chooserEntry()};
    // Made anew on each call, because the text changes between Edit and Done and the button is
    // left out when the toolbar has no enabled one.
    m_buttonTbRight.reset();
    if (m_buttonRight && m_buttonRight->isEnabled()) {
        QPointer<QPushButton> right = m_buttonRight;
        // Presses the toolbar button instead of calling the pane, so both take the same path; the
        // guarded pointer covers a strip that outlives the button.
        m_buttonTbRight.reset(SCButtonTB::buttonWithTitle(right->text(), [right] {
            if (right)
                right->click();
        }));
        TouchBarModel::Button entry;
        entry.identifier = QStringLiteral("refTbRight");
        entry.title = m_buttonTbRight->text();
        entry.naturalWidth = m_buttonTbRight->frame().width();
        entry.action = m_buttonTbRight->action();
        strip.append(entry);
    }
    m_touchBar.setStrip(strip, stripSpacing);
}

void PreferencesWindowControllerImpl::menuChanged()
{
    if (!m_segmentedCtrlTb)
        return;
    const int chosen = m_segmentedCtrlTb->selectedSegment();
    int count = 0;
    for (const auto &pane : m_viewControllers) {
        if (!pane->isActive())
            continue;
        // With General and Advanced active and List inactive between them, segment 1 passes
        // General at count 0, skips List and selects Advanced.
        if (count == chosen) {
            selectControllerWithIdentifier(pane->identifier());
            return;
        }
        ++count;
    }
}

// Panes ----------------------------------------------------------------------------------

PreferencesPane *PreferencesWindowControllerImpl::paneWithIdentifier(const QString &identifier) const
{
    for (const auto &pane : m_viewControllers) {
        if (pane->identifier() == identifier)
            return pane.get();
    }
    return nullptr;
}

PreferencesPane *PreferencesWindowControllerImpl::firstActivePane() const
{
    for (const auto &pane : m_viewControllers) {
        if (pane->isActive())
            return pane.get();
    }
    return nullptr;
}

void PreferencesWindowControllerImpl::selectControllerWithIdentifier(const QString &identifier)
{
    PreferencesPane *pane = paneWithIdentifier(identifier);
    setSelectedViewController(pane ? pane : firstActivePane());
    // Needed when the pane is already shown: setSelectedViewController() then returns at once
    // without touching the title.
    if (m_selected && m_window)
        m_window->setWindowTitle(m_selected->toolbarItemLabel());
}

void PreferencesWindowControllerImpl::selectControllerAtIndex(qsizetype index)
{
    if (index < 0 || index >= qsizetype(m_viewControllers.size()))
        return;
    setSelectedViewController(m_viewControllers[size_t(index)].get());
    if (m_selected && m_window)
        m_window->setWindowTitle(m_selected->toolbarItemLabel());
}

void PreferencesWindowControllerImpl::goNextTab()
{
    if (m_viewControllers.empty())
        return;
    const auto count = qsizetype(m_viewControllers.size());
    qsizetype at = 0;
    for (; at < count && m_viewControllers[size_t(at)].get() != m_selected; ++at) {
    }
    // With four panes, index 3 goes on to (3 + 1) % 4 = 0. If no pane is shown, the loop ends at 4
    // and the first pane is chosen.
    selectControllerAtIndex(at >= count ? 0 : (at + 1) % count);
}

void PreferencesWindowControllerImpl::goPreviousTab()
{
    if (m_viewControllers.empty())
        return;
    const auto count = qsizetype(m_viewControllers.size());
    qsizetype at = 0;
    for (; at < count && m_viewControllers[size_t(at)].get() != m_selected; ++at) {
    }
    // Adding count keeps the remainder from going negative: with four panes, index 0 gives (0 + 4
    // - 1) % 4 = 3. Without a shown pane the first one is chosen here too.
    selectControllerAtIndex(at >= count ? 0 : (at + count - 1) % count);
}

void PreferencesWindowControllerImpl::setSelectedViewController(PreferencesPane *pane)
{
    if (pane == m_selected)
        return;
    // On the first call this makes the window, and making it already shows a pane through a nested
    // call. m_selected can therefore be set below although it was null at the check above.
    SSWindow *window = ensureWindow();
    if (m_selected) {
        m_selected->viewWillDisappear();
        if (!m_selected->commitEditing()) {
            // The click may have moved the toolbar's highlight already, so it is put back on the
            // pane that stays.
            selectToolbarItem(m_selected->identifier());
            return;
        }
        // The old view goes back to its pane; the window shows an empty
        // content view until the new one is in.
        window->takeCentralWidget()->setParent(nullptr);
        window->setCentralWidget(new QWidget);
        PreferencesPane *old = m_selected;
        // Cleared before viewDidDisappear(), so that a call from the old pane back into this
        // controller finds no pane shown.
        m_selected = nullptr;
        old->viewDidDisappear();
    }
    if (!pane)
        return;
    showPane(pane);
}

void PreferencesWindowControllerImpl::showPane(PreferencesPane *pane)
{
    SSWindow *window = m_window.get();
    window->setWindowTitle(pane->toolbarItemLabel());
    selectToolbarItem(pane->identifier());
    Defaults::setString(selectedIdentifierKey, pane->identifier());

    // Runs before the sizes are read, because the pane may change its height in this call.
    pane->viewWillAppear();
    QWidget *view = pane->view();
    // The size of the first showing is kept as the pane's minimum; later showings do not change
    // it.
    if (!m_minimumViewRects.contains(pane->identifier()))
        m_minimumViewRects.insert(pane->identifier(), QRectF(QPointF(), QSizeF(view->size())));

    const QRectF minimum = m_minimumViewRects.value(pane->identifier());
    // A pane with resizable width comes back as wide as it was left: with a minimum of 535, a view
    // at 700 stays at 700, while a fixed pane returns to 535. The height comes from usedHeight()
    // in both cases.
    const bool wide = pane->hasResizableWidth() && view->width() >= minimum.width();
    const QSize size(int(wide ? view->width() : minimum.width()), int(pane->usedHeight()));
    fitWindowToPane(pane, size);

    // Set before viewDidAppear(), where a pane may add its edit button: the strip rebuilt at that
    // point marks the segment of m_selected.
    m_selected = pane;
    // What is deleted is the empty placeholder. A former pane's view must have been taken out
    // before, as setSelectedViewController() does, or it would be destroyed here.
    delete window->takeCentralWidget();
    view->resize(size);
    window->setCentralWidget(view);
    // Taking a view out of a window hides it, so one that returns has to be shown again.
    view->show();
    pane->viewDidAppear();

    // Keyboard users land in the pane when the window itself had the focus.
    QWidget *focus = window->focusWidget();
    // Focus that already sits on a control is left alone.
    if (!focus || focus == window)
        focusFirstControlOf(view);
    Q_EMIT didChangeView();
}

void PreferencesWindowControllerImpl::fitWindowToPane(PreferencesPane *pane, const QSize &contentSize)
{
    SSWindow *window = m_window.get();
    const int toolbarHeight = m_toolbar ? m_toolbar->sizeHint().height() : 0;
    const QRectF minimum = m_minimumViewRects.value(pane->identifier());
    // The window's height includes the toolbar. A pane first shown at 500 under a toolbar of 60
    // has a minimum of 560; if it later needs 300, the maximum is the larger of 360 and 560, and
    // the window stays at 560.
    const QSize minimumSize(int(minimum.width()), int(minimum.height()) + toolbarHeight);
    // A pane that no longer needs its first height keeps the window at least
    // that high: the maximum never falls below the minimum.
    const QSize maximumSize(
        pane->hasResizableWidth() ? QWIDGETSIZE_MAX : std::max(contentSize.width(), minimumSize.width()),
        pane->hasResizableHeight() ? QWIDGETSIZE_MAX : std::max(contentSize.height() + toolbarHeight,
                                                                 minimumSize.height()));
    // Qt keeps a window's top left corner when it resizes it.
    window->setMinimumSize(minimumSize);
    window->setMaximumSize(maximumSize);
    // The resize comes after both limits are replaced, because Qt holds it within the limits in
    // force and those of the former pane could cut it.
    window->resize(contentSize.width(), contentSize.height() + toolbarHeight);
}
