/*
 * Builds the about window on first demand, hosts the page in it and keeps the two at the same
 * size. window() and showWindow() both go through ensureWindow(), which wires window, host view,
 * page and touch bar once; from then on move and resize events come in through m_windowEvents and
 * are stored by m_place. The services object has to be set before that first call, because page
 * and touch-bar buttons take the pointer as it is then and a later setToolBox() does not reach
 * them.
 */
#include "settings/MoreWindowControllerImpl.h"

#include "core/AppCommands.h"
#include "controls/SSWindow.h"
#include "core/GlobalLoc.h"
#include "core/ToolBox.h"
#include "kit/KitHostView.h"
#include "kit/KitWindow.h"
#include "settings/MoreViewControllerImpl.h"
#include "controls/SCButtonTB.h"

namespace {

// Without a stored place: 30 points right of the list panel, 25 below the
// main window's top.
constexpr double defaultOffsetX = 30;
constexpr double defaultOffsetY = 25;
constexpr QSize defaultSize(650, 560);
constexpr QSize minimumSize(420, 260);
constexpr double stripSpacing = 8;

} // namespace

MoreWindowControllerImpl::MoreWindowControllerImpl(QObject *parent)
    : QObject(parent)
    , m_place(QStringLiteral("more-window-point"), QStringLiteral("more-window-size"),
              WindowPlaceKeeper::Size::HeightOnly)
{
    m_windowEvents.didMove = [this] { windowDidMove(); };
    m_windowEvents.didResize = [this] { windowDidResizeMore(); };
}

MoreWindowControllerImpl::~MoreWindowControllerImpl()
{
    // The window outlives this destructor's body, so it is cut off from the callbacks before the
    // page they use goes away.
    if (m_window)
        m_window->setDelegate(nullptr);
    // The registration is cleared if it still names this page; a different page registered since
    // then stays.
    if (m_toolBox && m_toolBox->moreViewController() == m_moreViewController.get())
        m_toolBox->setMoreViewController(nullptr);
    m_moreViewController.reset();
}

QWidget *MoreWindowControllerImpl::window() const
{
    return const_cast<MoreWindowControllerImpl *>(this)->ensureWindow();
}

SSWindow *MoreWindowControllerImpl::ensureWindow()
{
    if (m_window)
        return m_window.get();
    m_window = std::make_unique<SSWindow>();
    attachToWindow(m_window.get());
    if (m_toolBox)
        m_toolBox->setMoreWindow(m_window.get());
    m_window->setWindowTitle(GlobalLoc::text(QStringLiteral("more-title")));
    m_window->setMinimumSize(minimumSize);
    m_window->resize(defaultSize);
    // Placing can change the height, so the host view and the kit window below take their size
    // from the window and not from defaultSize.
    windowSizeAndPos();

    m_kitView = new KitHostView;
    m_window->setCentralWidget(m_kitView);
    m_kitView->resize(m_window->size());
    m_kitView->kitWindow()->setFrame(QRectF(QPointF(), QSizeF(m_window->size())));

    m_moreViewController = std::make_unique<MoreViewControllerImpl>();
    m_moreViewController->setToolBox(m_toolBox);
    m_moreViewController->setKitView(m_kitView);
    m_moreViewController->setUiWindow(m_kitView->kitWindow());
    if (m_toolBox)
        m_toolBox->setMoreViewController(m_moreViewController.get());
    // The page is handed over after its setters ran, so it has its services, host view and window
    // by the time the kit window takes it.
    m_kitView->kitWindow()->setRootViewController(m_moreViewController.get());
    // Attached after placing and sizing, so that those steps are not stored as if the user had
    // moved or resized the window.
    m_window->setDelegate(&m_windowEvents);
    makeTouchBar();
    return m_window.get();
}

void MoreWindowControllerImpl::showWindow()
{
    SSWindow *window = ensureWindow();
    window->show();
    window->raise();
    window->activateWindow();
}

void MoreWindowControllerImpl::close()
{
    if (m_window)
        m_window->close();
}

bool MoreWindowControllerImpl::handleEscape()
{
    close();
    return true;
}

void MoreWindowControllerImpl::windowSizeAndPos()
{
    if (!m_toolBox || !m_window)
        return;
    m_place.place(*m_toolBox, m_window.get(), QPointF(defaultOffsetX, defaultOffsetY));
}

bool MoreWindowControllerImpl::resetWindowPos()
{
    if (m_toolBox && m_window)
        m_place.reset(*m_toolBox, m_window.get());
    return true;
}

void MoreWindowControllerImpl::windowDidMove()
{
    if (m_toolBox && m_window)
        m_place.storeOffset(*m_toolBox, m_window.get());
}

void MoreWindowControllerImpl::windowDidResizeMore()
{
    if (!m_window || !m_kitView)
        return;
    m_place.storeSize(m_window.get());
    // The host view and the kit window get the new size first; the page lays itself out last,
    // against the sizes set here.
    m_kitView->resize(m_window->size());
    m_kitView->kitWindow()->setFrame(QRectF(QPointF(), QSizeF(m_window->size())));
    if (m_moreViewController)
        m_moreViewController->windowDidResize();
}

// Touch bar ---------------------------------------------------------------------------------------

SCButtonTB *MoreWindowControllerImpl::touchBarButton(const QString &identifier)
{
    ToolBox *box = m_toolBox;
    const auto make = [](std::unique_ptr<SCButtonTB> &kept, const QString &title, SCButtonTB::Action action) {
        // A button is made once per slot. Later calls return the kept one and drop the title and
        // action passed in.
        if (!kept)
            kept.reset(SCButtonTB::buttonWithTitle(title, std::move(action)));
        return kept.get();
    };
    if (identifier == QLatin1String("moreTbHelp"))
        return make(m_buttonTbHelp, GlobalLoc::localized(QStringLiteral("Help")), [box] {
            if (box && box->appCommands())
                box->appCommands()->showHelp();
        });
    if (identifier == QLatin1String("moreTbFeedback"))
        return make(m_buttonTbFeedback, GlobalLoc::localized(QStringLiteral("root-feedback")), [box] {
            if (box && box->appCommands())
                box->appCommands()->buttonFeedbackPressed();
        });
    if (identifier == QLatin1String("moreTbTell")) {
        // The action keeps the page pointer of this moment, so the page must exist before the
        // button is first made; with null the press does nothing.
        MoreViewControllerImpl *page = m_moreViewController.get();
        return make(m_buttonTbTell, GlobalLoc::text(QStringLiteral("more-tell")), [page] {
            if (page)
                page->buttonTellPressed();
        });
    }
    return nullptr;
}

void MoreWindowControllerImpl::makeTouchBar()
{
    m_touchBar.setDefaultItemIdentifiers({QStringLiteral("moreTbScroll"), TouchBarModel::flexibleSpaceItem});
    QList<TouchBarModel::Button> strip;
    for (const QString &identifier : {QStringLiteral("moreTbHelp"), QStringLiteral("moreTbFeedback"),
                                      QStringLiteral("moreTbTell")}) {
        // The button is used without a null check, so an identifier added to this list also needs
        // its branch in touchBarButton().
        SCButtonTB *button = touchBarButton(identifier);
        TouchBarModel::Button entry;
        entry.identifier = identifier;
        entry.title = button->text();
        entry.naturalWidth = button->frame().width();
        entry.action = button->action();
        strip.append(entry);
    }
    m_touchBar.setStrip(strip, stripSpacing);
}
