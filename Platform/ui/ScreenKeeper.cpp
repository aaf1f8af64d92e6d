/*
 * An event filter on the application object fits each kept window when it is shown. A window whose
 * frame is not yet known then goes into m_awaitingFrame, and later expose, move and resize events
 * try it again until one fit succeeds and removes it. The filter passes every event on.
 */
#include "ui/ScreenKeeper.h"

#include "ui/WindowPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

void ScreenKeeper::install()
{
    auto *app = QCoreApplication::instance();
    // An earlier keeper is found as a direct child of the application, so a second call adds no
    // second filter.
    if (!app || app->findChild<ScreenKeeper *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    app->installEventFilter(new ScreenKeeper(app));
}

namespace {

bool isKeptWindow(const QWidget *widget)
{
    if (!widget->isWindow())
        return false;
    switch (widget->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::SplashScreen:
    case Qt::Desktop:
        return false;
    default:
        break;
    }
    return !widget->windowFlags().testFlag(Qt::BypassWindowManagerHint);
}

} // namespace

bool ScreenKeeper::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
        if (watched->isWidgetType())
            windowShown(static_cast<QWidget *>(watched));
        break;
    case QEvent::Expose:
        // The filter sees all events of the application; the empty check spares the lookup once no
        // window is waiting.
        if (watched->isWindowType() && !m_awaitingFrame.isEmpty())
            fitIfFramed(static_cast<QWindow *>(watched));
        break;
    case QEvent::Move:
    case QEvent::Resize:
        if (watched->isWidgetType() && !m_awaitingFrame.isEmpty()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (widget->isWindow())
                fitIfFramed(widget->windowHandle());
        }
        break;
    default:
        break;
    }
    return false;
}

void ScreenKeeper::windowShown(QWidget *widget)
{
    // The show event comes before the window is mapped, so a window is fitted
    // before the user sees it anywhere else.
    if (!isKeptWindow(widget))
        return;
    WindowPlacement::keepOnScreen(widget);
    QWindow *handle = widget->windowHandle();
    if (!handle)
        return;
    // With its frame known, or without one to come, the window needs no second fit; an entry left
    // from an earlier show goes too.
    if (WindowPlacement::isFramed(widget) || widget->windowFlags().testFlag(Qt::FramelessWindowHint)) {
        m_awaitingFrame.remove(handle);
        return;
    }
    // A window shown again while still waiting already has this connection. The handle serves only
    // as a key here, as it is being destroyed.
    if (!m_awaitingFrame.contains(handle))
        connect(handle, &QObject::destroyed, this, [this, handle] { m_awaitingFrame.remove(handle); });
    m_awaitingFrame.insert(handle, widget);
}

void ScreenKeeper::fitIfFramed(QWindow *handle)
{
    const auto found = m_awaitingFrame.constFind(handle);
    if (found == m_awaitingFrame.constEnd())
        return;
    QWidget *widget = found->data();
    if (!widget) {
        m_awaitingFrame.remove(handle);
        return;
    }
    // A maximised or full-screen window is the window manager's to place;
    // it is fitted once it is a normal window with its frame.
    if (!widget->isVisible() || !WindowPlacement::isFramed(widget)
        || (widget->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    // The entry goes first: a move or resize made by the fit comes back through eventFilter and
    // must not start another fit.
    m_awaitingFrame.remove(handle);
    WindowPlacement::keepOnScreen(widget);
}
