#include "settings/PreferencesWindowControllerImpl.h"

#include "app/SSWindow.h"
#include "core/GlobalLoc.h"
#include "core/ToolBox.h"
#include "foundation/Defaults.h"
#include "kit/KitFont.h"
#include "settings/PreferencesPane.h"
#include "settings/SCButtonTB.h"
#include "settings/SCSegmentedControlTB.h"
#include "ui/NamedImage.h"

#include <QAction>
#include <QActionGroup>
#include <QPushButton>
#include <QToolBar>
#include <QWidgetAction>

#include <algorithm>

namespace {

const QString selectedIdentifierKey = QStringLiteral("Pref-Selected-Identifier");
// The window's place relative to the main window when none is stored: 290
// points right of the main window's left edge, 25 below its top.
constexpr double defaultOffsetX = 290;
constexpr double defaultOffsetY = 25;

// The touch bar asks for a new strip after every change of its items on
// systems past this version.
constexpr qint64 touchBarRebuildVersion = 101201;

// Gives the keyboard focus to the first control of the view that takes it
// from the Tab key.
void focusFirstControlOf(QWidget *view)
{
    for (QWidget *next = view->nextInFocusChain(); next && next != view; next = next->nextInFocusChain()) {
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
    m_windowEvents.shouldClose = [this] { return windowShouldClose(nullptr).value_or(true); };
    m_windowEvents.didMove = [this] { windowDidMove(); };
}

PreferencesWindowControllerImpl::~PreferencesWindowControllerImpl()
{
    // The shown pane's view goes back to its pane, which owns it.
    if (m_window) {
        m_window->setDelegate(nullptr);
        if (m_selected)
            m_window->takeCentralWidget();
    }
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
    m_window = std::make_unique<SSWindow>();
    m_window->setDelegate(&m_windowEvents);
    m_window->setCentralWidget(new QWidget);
    attachToWindow(m_window.get());
    buildToolbar();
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
    m_toolbar = new QToolBar(m_window.get());
    m_toolbar->setObjectName(QStringLiteral("preferencesToolbar"));
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolbar->setIconSize(QSize(32, 32));
    m_toolbar->toggleViewAction()->setVisible(false);
    m_window->setContextMenuPolicy(Qt::PreventContextMenu);
    m_window->addToolBar(Qt::TopToolBarArea, m_toolbar);

    m_paneItems = new QActionGroup(m_toolbar);
    m_paneItems->setExclusive(true);
    for (const auto &pane : m_viewControllers) {
        if (!pane->isActive())
            continue;
        QAction *item = m_toolbar->addAction(NamedImage::icon(pane->toolbarItemImage()), pane->toolbarItemLabel());
        item->setData(pane->identifier());
        item->setCheckable(true);
        m_paneItems->addAction(item);
        const QString identifier = pane->identifier();
        connect(item, &QAction::triggered, this, [this, identifier] { toolbarItemDidClick(identifier); });
    }
}

QStringList PreferencesWindowControllerImpl::toolbarItemIdentifiers() const
{
    QStringList out;
    for (const auto &pane : m_viewControllers) {
        if (pane->isActive())
            out.append(pane->identifier());
    }
    return out;
}

QStringList PreferencesWindowControllerImpl::toolbarItemsInOrder() const
{
    QStringList out = toolbarItemIdentifiers();
    for (const auto &[identifier, item] : m_rightItems)
        out.append(identifier);
    return out;
}

QString PreferencesWindowControllerImpl::selectedToolbarItemIdentifier() const
{
    const QAction *checked = m_paneItems ? m_paneItems->checkedAction() : nullptr;
    return checked ? checked->data().toString() : QString();
}

qsizetype PreferencesWindowControllerImpl::indexOfSelectedController() const
{
    return m_selected ? toolbarItemIdentifiers().indexOf(m_selected->identifier()) : -1;
}

void PreferencesWindowControllerImpl::selectToolbarItem(const QString &identifier)
{
    if (!m_paneItems)
        return;
    for (QAction *item : m_paneItems->actions())
        item->setChecked(item->data().toString() == identifier);
}

void PreferencesWindowControllerImpl::toolbarItemDidClick(const QString &identifier)
{
    setSelectedViewController(paneWithIdentifier(identifier));
    if (m_selected && m_window)
        m_window->setWindowTitle(m_selected->toolbarItemLabel());
    if (!m_segmentedCtrlTb || !m_selected)
        return;
    for (int segment = 0; segment < m_segmentedCtrlTb->segmentCount(); ++segment) {
        if (m_segmentedCtrlTb->label(segment) == m_selected->toolbarItemLabel()) {
            if (m_segmentedCtrlTb->selectedSegment() != segment)
                m_segmentedCtrlTb->setSelectedSegment(segment);
            break;
        }
    }
}

QAction *PreferencesWindowControllerImpl::rightItem(const QString &identifier) const
{
    for (const auto &[id, item] : m_rightItems) {
        if (id == identifier)
            return item;
    }
    return nullptr;
}

QPushButton *PreferencesWindowControllerImpl::makeButtonRight(const QString &identifier)
{
    const bool edit = identifier == buttonEditIdentifier;
    auto *button = new QPushButton(GlobalLoc::localized(edit ? QStringLiteral("Edit") : QStringLiteral("Done")));
    button->setFont(KitFont::systemFont(13));
    button->setToolTip(button->text());
    button->setMinimumSize(32, 32);
    button->resize(std::max(32, button->sizeHint().width()), 32);
    // The button speaks to the pane shown when it was made.
    PreferencesPane *pane = m_selected;
    connect(button, &QPushButton::clicked, this, [pane, edit] {
        if (!pane)
            return;
        if (edit)
            pane->edit();
        else
            pane->done();
    });
    return button;
}

QAction *PreferencesWindowControllerImpl::makeRightItem(const QString &identifier)
{
    if (identifier == flexibleSpaceIdentifier) {
        auto *space = new QWidget;
        space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        return m_toolbar->addWidget(space);
    }
    if (identifier == buttonEditIdentifier || identifier == buttonDoneIdentifier) {
        m_buttonRight = makeButtonRight(identifier);
        return m_toolbar->addWidget(m_buttonRight);
    }
    return m_toolbar->addAction(identifier);
}

void PreferencesWindowControllerImpl::addTabBarItemWithIdentifier(const QString &identifier)
{
    const bool right = identifier == buttonEditIdentifier || identifier == buttonDoneIdentifier;
    if (right && m_buttonRight)
        m_buttonRight->setEnabled(true);
    if (!m_toolbar || rightItem(identifier) || toolbarItemIdentifiers().contains(identifier))
        return;
    m_rightItems.append({identifier, makeRightItem(identifier)});
}

void PreferencesWindowControllerImpl::removeTabBarItemWithIdentifier(const QString &identifier)
{
    const bool right = identifier == buttonEditIdentifier || identifier == buttonDoneIdentifier;
    if (right && m_buttonRight)
        m_buttonRight->setEnabled(false);
    for (auto it = m_rightItems.begin(); it != m_rightItems.end(); ++it) {
        if (it->first != identifier)
            continue;
        QAction *item = it->second;
        m_rightItems.erase(it);
        m_toolbar->removeAction(item);
        // The widget of the item (the right button) goes with it.
        delete item;
        return;
    }
}

// Touch bar ------------------------------------------------------------------------------

void PreferencesWindowControllerImpl::refreshTouchBarPref()
{
    if (m_toolBox && m_toolBox->os() > touchBarRebuildVersion)
        makeTouchBar();
}

void PreferencesWindowControllerImpl::fillSegmentedControl()
{
    if (!m_segmentedCtrlTb) {
        m_segmentedCtrlTb = std::make_unique<SCSegmentedControlTB>(QRectF(0, 0, 400, 30));
        m_segmentedCtrlTb->setSegmentFont(KitFont::systemFont(15));
        connect(m_segmentedCtrlTb.get(), &SCSegmentedControlTB::segmentChosen, this, [this] { menuChanged(); });
    }
    m_segmentedCtrlTb->setSegmentCount(int(m_viewControllers.size()));
    int segment = 0;
    for (const auto &pane : m_viewControllers) {
        if (!pane->isActive())
            continue;
        m_segmentedCtrlTb->setLabel(pane->toolbarItemLabel(), segment);
        if (m_selected && pane->identifier() == m_selected->identifier())
            m_segmentedCtrlTb->setSelectedSegment(segment);
        ++segment;
    }
}

void PreferencesWindowControllerImpl::makeTouchBar()
{
    fillSegmentedControl();
    QList<TouchBarStrip::Item> items{{QStringLiteral("refTbMenu"), m_segmentedCtrlTb.get()}};
    if (m_buttonRight && m_buttonRight->isEnabled()) {
        QPushButton *right = m_buttonRight;
        m_buttonTbRight.reset(SCButtonTB::buttonWithTitle(right->text(), [right] {
            if (right)
                right->click();
        }));
        items.append({QStringLiteral("refTbRight"), m_buttonTbRight.get()});
    } else {
        m_buttonTbRight.reset();
    }
    m_touchBarStrip.setItems(items);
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
    selectControllerAtIndex(at >= count ? 0 : (at + count - 1) % count);
}

void PreferencesWindowControllerImpl::setSelectedViewController(PreferencesPane *pane)
{
    if (pane == m_selected)
        return;
    SSWindow *window = ensureWindow();
    if (m_selected) {
        m_selected->viewWillDisappear();
        if (!m_selected->commitEditing()) {
            selectToolbarItem(m_selected->identifier());
            return;
        }
        // The old view goes back to its pane; the window shows an empty
        // content view until the new one is in.
        window->takeCentralWidget()->setParent(nullptr);
        window->setCentralWidget(new QWidget);
        PreferencesPane *old = m_selected;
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

    pane->viewWillAppear();
    QWidget *view = pane->view();
    if (!m_minimumViewRects.contains(pane->identifier()))
        m_minimumViewRects.insert(pane->identifier(), QRectF(QPointF(), QSizeF(view->size())));

    const QRectF minimum = m_minimumViewRects.value(pane->identifier());
    const bool wide = pane->hasResizableWidth() && view->width() >= minimum.width();
    const QSize size(int(wide ? view->width() : minimum.width()), int(pane->usedHeight()));
    fitWindowToPane(pane, size);

    m_selected = pane;
    delete window->takeCentralWidget();
    view->resize(size);
    window->setCentralWidget(view);
    view->show();
    pane->viewDidAppear();

    // Keyboard users land in the pane when the window itself had the focus.
    QWidget *focus = window->focusWidget();
    if (!focus || focus == window)
        focusFirstControlOf(view);
    Q_EMIT didChangeView();
}

void PreferencesWindowControllerImpl::fitWindowToPane(PreferencesPane *pane, const QSize &contentSize)
{
    SSWindow *window = m_window.get();
    const int toolbarHeight = m_toolbar ? m_toolbar->sizeHint().height() : 0;
    const QRectF minimum = m_minimumViewRects.value(pane->identifier());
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
    window->resize(contentSize.width(), contentSize.height() + toolbarHeight);
}
