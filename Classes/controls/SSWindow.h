#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QTimer>

class SSWindowDelegate;

// The program's window class. It announces which control took the keyboard
// focus (didBecomeFirstResponder), lets its window controller
// (SSWindowController) see every left-button event before the views do, and
// tells its delegate about closing, activation, minimising, resizing and
// moving.
class SSWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit SSWindow(QWidget *parent = nullptr);
    ~SSWindow() override;

    // Not owned; none by default.
    SSWindowDelegate *delegate() const { return m_delegate; }
    void setDelegate(SSWindowDelegate *delegate) { m_delegate = delegate; }

    // The control last announced; the person card clears it.
    QObject *currentResponder() const { return m_currentResponder.data(); }
    void setCurrentResponder(QObject *responder) { m_currentResponder = responder; }

    // Gives the control (none: the window itself) the keyboard focus.
    // Returns whether the control can take it.
    bool makeFirstResponder(QWidget *responder);

    // Moves come in bursts while the user drags the window; the delegate
    // hears of them once the window has rested this long.
    static constexpr int moveSettleMilliseconds = 120;

Q_SIGNALS:
    // A control of this window took the focus. Not sent for the window itself
    // or for the host views of the touch-style panes, which pass the focus on.
    void didBecomeFirstResponder(QObject *responder);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // Escape that no control took goes to the window's controller
    // (SSWindowController::handleEscape), which closes or steps back.
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void focusMoved(QWidget *now);
    void announceResponder(QWidget *responder);
    void watchNativeWindow();
    void forwardMouse(QEvent *event);

    SSWindowDelegate *m_delegate = nullptr;
    QPointer<QObject> m_currentResponder;
    QMetaObject::Connection m_focusConnection;
    QTimer m_moveSettle;
    bool m_watchingNativeWindow = false;
};
