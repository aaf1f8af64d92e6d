#pragma once

#include <QObject>
#include <QTimer>

// The passage of the application between foreground and background, and its
// end. The desktop reports the active state per focused window; when the
// focus moves from one of the program's windows to another it may report a
// short inactive spell, so a change counts only once it has lasted
// settleMilliseconds. Main thread only.
class ApplicationEvents : public QObject
{
    Q_OBJECT
public:
    static constexpr int settleMilliseconds = 150;

    explicit ApplicationEvents(QObject *parent = nullptr);

    // The state last reported through the signals.
    bool isActive() const { return m_active; }
    // A state the desktop reported; it counts once it has lasted.
    void noteState(Qt::ApplicationState state);

Q_SIGNALS:
    void didBecomeActive();
    void willResignActive();
    // The event loop is about to end; windows are still there.
    void willTerminate();

private:
    void settle();

    QTimer m_settle;
    bool m_pendingActive = false;
    bool m_active = false;
};
