#pragma once

#include <QEvent>
#include <QObject>
#include <QPoint>
#include <QPointer>

#include <functional>

class QMouseEvent;
class QWidget;

// Sees every left- and right-button press in every window of the
// application before the pressed widget does, and never takes it: the
// press always goes on to where it was meant. Each press is reported once,
// with the widget it was delivered to, however far the widget hands it up
// to its parents. Presses of other buttons are not reported.
//
// Watching starts when the observer is made and ends when it goes. Main
// thread only.
class MousePressObserver : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<void(QWidget *pressed, const QPoint &globalPosition, Qt::MouseButton button)>;

    explicit MousePressObserver(Handler handler, QObject *parent = nullptr);
    ~MousePressObserver() override;

    // Stops watching at once, also from inside the handler.
    void stop();
    bool isWatching() const { return m_watching; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isRepeatOfLastPress(const QMouseEvent *event) const;

    Handler m_handler;
    // The press last reported: Qt hands a press a widget does not take on to
    // its parent.
    bool m_hasLast = false;
    quint64 m_lastTimestamp = 0;
    QPoint m_lastGlobal;
    Qt::MouseButton m_lastButton = Qt::NoButton;
    QEvent::Type m_lastType = QEvent::None;
    bool m_watching = false;
};
