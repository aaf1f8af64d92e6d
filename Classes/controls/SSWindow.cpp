/*
 * Turns Qt's events for a top-level window into calls on two optional listeners. The delegate
 * hears of closing, activation, minimising, resizing and settled moves; the window controller,
 * looked up with controllerOf at each event, gets left-button mouse events and Escape. Focus
 * changes come from the application-wide focusChanged signal through focusMoved to
 * announceResponder, which stores the control and emits didBecomeFirstResponder. Mouse events are
 * seen by an event filter on the native window, which event() installs once that window exists.
 */
#include "controls/SSWindow.h"

#include "kit/KitHostView.h"
#include "controls/SSWindowController.h"
#include "controls/SSWindowDelegate.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>

SSWindow::SSWindow(QWidget *parent)
    : QMainWindow(parent)
{
    // Every move restarts this one-shot timer, so moves at 0, 50 and 100 ms give a single
    // windowDidMove at about 220 ms.
    m_moveSettle.setSingleShot(true);
    m_moveSettle.setInterval(moveSettleMilliseconds);
    connect(&m_moveSettle, &QTimer::timeout, this, [this] {
        if (m_delegate)
            m_delegate->windowDidMove();
    });
    m_focusConnection =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { focusMoved(now); });
}

SSWindow::~SSWindow()
{
    // Destroying the children moves the focus; by then this window is only
    // a QWidget, and its handler must not run.
    disconnect(m_focusConnection);
}

bool SSWindow::makeFirstResponder(QWidget *responder)
{
    QWidget *target = responder ? responder : this;
    // A widget that lives in another window is refused before any focus changes.
    if (target != this && target->window() != this)
        return false;
    if (target->hasFocus()) {
        // No focus change follows, so nothing else would announce it.
        announceResponder(target);
        return true;
    }
    // The announcement is not made here: it follows from focusChanged through focusMoved once the
    // focus really moves.
    target->setFocus(Qt::OtherFocusReason);
    return true;
}

void SSWindow::focusMoved(QWidget *now)
{
    // The signal covers the whole application, so focus that goes to another window or to no
    // widget is dropped, and m_currentResponder keeps the last control of this window.
    if (now && now->window() == this)
        announceResponder(now);
}

void SSWindow::announceResponder(QWidget *responder)
{
    if (responder == this || qobject_cast<SSWindow *>(responder) || qobject_cast<KitHostView *>(responder))
        return;
    // Stored before the signal goes out, so a slot that reads currentResponder() already finds the
    // new control.
    m_currentResponder = responder;
    Q_EMIT didBecomeFirstResponder(responder);
}

bool SSWindow::event(QEvent *event)
{
    // The native window exists from the first show on; every mouse event of
    // the window passes it before Qt hands the event to a view.
    if (event->type() == QEvent::Show || event->type() == QEvent::WinIdChange)
        watchNativeWindow();
    return QMainWindow::event(event);
}

void SSWindow::watchNativeWindow()
{
    QWindow *native = windowHandle();
    if (!native || m_watchingNativeWindow)
        return;
    native->installEventFilter(this);
    m_watchingNativeWindow = true;
}

bool SSWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == windowHandle())
        forwardMouse(event);
    // The controller only observes: the result comes from the base class, whatever the controller
    // did with the event.
    return QMainWindow::eventFilter(watched, event);
}

void SSWindow::forwardMouse(QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseMove)
        return;
    SSWindowController *controller = SSWindowController::controllerOf(this);
    if (!controller)
        return;
    auto *mouse = static_cast<QMouseEvent *>(event);
    // A press or release names its button in button(). A move has none there, so dragging is
    // recognised from the held buttons in buttons().
    if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton)
        controller->mouseDown(mouse);
    else if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton)
        controller->mouseUp(mouse);
    else if (type == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton))
        controller->mouseDragged(mouse);
}

void SSWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        SSWindowController *controller = SSWindowController::controllerOf(this);
        if (controller && controller->handleEscape()) {
            event->accept();
            return;
        }
    }
    QMainWindow::keyPressEvent(event);
}

void SSWindow::closeEvent(QCloseEvent *event)
{
    // A refusal by the delegate leaves the window open, and windowWillClose is then not sent.
    if (m_delegate && !m_delegate->windowShouldClose(this)) {
        event->ignore();
        return;
    }
    event->accept();
    if (m_delegate)
        m_delegate->windowWillClose();
}

void SSWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (!m_delegate)
        return;
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow()) {
            m_delegate->windowDidBecomeKey();
            m_delegate->windowDidBecomeMain();
        } else {
            m_delegate->windowDidResignMain();
        }
    } else if (event->type() == QEvent::WindowStateChange) {
        const auto *change = static_cast<QWindowStateChangeEvent *>(event);
        // The old state is compared because this event comes for any state change; only the step
        // from not minimised to minimised is reported.
        if (isMinimized() && !(change->oldState() & Qt::WindowMinimized))
            m_delegate->windowWillMiniaturize();
    }
}

void SSWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (m_delegate)
        m_delegate->windowDidResize();
}

void SSWindow::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    m_moveSettle.start();
}
