/*
 * Creates the help window on first demand and keeps it for reuse. ensureWindow() builds the
 * window, the host view and the HelpViewController, restores size and place, and attaches the
 * event delegate last. From then on moves and resizes are stored through m_place, and a resize is
 * also passed down to the page's layout.
 */
#include "settings/HelpWindowControllerImpl.h"

#include "controls/SSWindow.h"
#include "core/GlobalLoc.h"
#include "core/ToolBox.h"
#include "kit/KitHostView.h"
#include "kit/KitView.h"
#include "kit/KitWindow.h"
#include "settings/HelpViewController.h"

namespace {

// Without a stored place: 250 points right of the main window's left edge,
// 150 below its top.
constexpr double defaultOffsetX = 250;
constexpr double defaultOffsetY = 150;
constexpr QSize defaultSize(820, 560);
constexpr QSize minimumSize(560, 300);

} // namespace

HelpWindowControllerImpl::HelpWindowControllerImpl(QObject *parent)
    : QObject(parent)
    , m_place(QStringLiteral("help-window-point"), QStringLiteral("help-window-size"), WindowPlaceKeeper::Size::Whole)
{
    m_windowEvents.didMove = [this] { windowDidMove(); };
    m_windowEvents.didResize = [this] { windowDidResize(); };
}

HelpWindowControllerImpl::~HelpWindowControllerImpl()
{
    // The delegate is taken off first, so that window events during teardown no longer reach this
    // object.
    if (m_window)
        m_window->setDelegate(nullptr);
    // The page's views go with the window; the controller lets go of them first.
    m_helpViewController.reset();
}

QWidget *HelpWindowControllerImpl::window() const
{
    // Asking for the window creates it if need be, although the method is const.
    return const_cast<HelpWindowControllerImpl *>(this)->ensureWindow();
}

SSWindow *HelpWindowControllerImpl::ensureWindow()
{
    if (m_window)
        return m_window.get();
    m_window = std::make_unique<SSWindow>();
    attachToWindow(m_window.get());
    if (m_toolBox)
        m_toolBox->setHelpWindow(m_window.get());
    m_window->setWindowTitle(GlobalLoc::localized(QStringLiteral("help-title")));
    m_window->setMinimumSize(minimumSize);
    m_window->resize(defaultSize);
    m_kitView = new KitHostView;
    m_window->setCentralWidget(m_kitView);
    m_kitView->resize(defaultSize);

    m_helpViewController = std::make_unique<HelpViewController>();
    // Tool box, host view and window are handed over before the controller becomes root: its
    // viewDidLoad() takes the colours, the language and the parent of the scroll bars from them.
    m_helpViewController->setToolBox(m_toolBox);
    m_helpViewController->setKitView(m_kitView);
    m_helpViewController->setUiWindow(m_kitView->kitWindow());
    m_kitView->kitWindow()->setFrame(QRectF(QPointF(), QSizeF(m_kitView->size())));
    m_kitView->kitWindow()->setRootViewController(m_helpViewController.get());

    windowSizeAndPos();
    // The delegate is not attached yet, so the restored size is passed on by hand. Attaching it
    // only afterwards keeps the placing above from being stored as a move.
    windowDidResize();
    m_window->setDelegate(&m_windowEvents);
    return m_window.get();
}

void HelpWindowControllerImpl::showWindow()
{
    SSWindow *window = ensureWindow();
    window->show();
    window->raise();
    window->activateWindow();
}

void HelpWindowControllerImpl::close()
{
    if (m_window)
        m_window->close();
}

bool HelpWindowControllerImpl::handleEscape()
{
    close();
    return true;
}

void HelpWindowControllerImpl::changeThemeHelp()
{
    // Before the window exists there is nothing to recolour; the page applies the current
    // appearance itself when it loads.
    if (m_helpViewController)
        m_helpViewController->changeThemeHelp();
}

void HelpWindowControllerImpl::windowSizeAndPos()
{
    if (!m_toolBox || !m_window)
        return;
    // With a left width of 200 the default offset becomes (50, 150).
    m_place.place(*m_toolBox, m_window.get(),
                  QPointF(defaultOffsetX - m_toolBox->leftWidth(), defaultOffsetY));
}

bool HelpWindowControllerImpl::resetWindowPos()
{
    if (m_toolBox && m_window)
        m_place.reset(*m_toolBox, m_window.get());
    return true;
}

void HelpWindowControllerImpl::windowDidMove()
{
    if (m_toolBox && m_window)
        m_place.storeOffset(*m_toolBox, m_window.get());
}

void HelpWindowControllerImpl::windowDidResize()
{
    if (!m_window || !m_kitView)
        return;
    m_place.storeSize(m_window.get());
    const QSize content = m_window->centralWidget() ? m_window->size() : QSize();
    m_kitView->resize(content);
    // Set before the page is told, because arrangeHelp() takes its width and height from this
    // frame.
    m_kitView->kitWindow()->setFrame(QRectF(QPointF(), QSizeF(content)));
    if (m_helpViewController)
        m_helpViewController->windowDidResize();
}
