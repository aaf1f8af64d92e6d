#include "ui/MousePressObserver.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

MousePressObserver::MousePressObserver(Handler handler, QObject *parent)
    : QObject(parent)
    , m_handler(std::move(handler))
{
    if (QCoreApplication *app = QCoreApplication::instance()) {
        app->installEventFilter(this);
        m_watching = true;
    }
}

MousePressObserver::~MousePressObserver()
{
    stop();
}

void MousePressObserver::stop()
{
    if (!m_watching)
        return;
    m_watching = false;
    m_handler = nullptr;
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool MousePressObserver::isRepeatOfLastPress(const QMouseEvent *event) const
{
    // Qt hands a press up to the parents as a copy with the same time and
    // place; two real presses never share both.
    return m_hasLast && event->timestamp() == m_lastTimestamp && event->globalPosition().toPoint() == m_lastGlobal
           && event->button() == m_lastButton && event->type() == m_lastType;
}

bool MousePressObserver::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_watching)
        return false;
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
        return false;
    // Window-system windows get the press first and hand it to a widget;
    // the widget is the one to report.
    if (!watched->isWidgetType())
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton && mouse->button() != Qt::RightButton)
        return false;
    if (isRepeatOfLastPress(mouse))
        return false;
    m_hasLast = true;
    m_lastButton = mouse->button();
    m_lastType = mouse->type();
    m_lastTimestamp = mouse->timestamp();
    m_lastGlobal = mouse->globalPosition().toPoint();
    if (m_handler) {
        // The handler may end this observer; nothing below touches it.
        const Handler handler = m_handler;
        handler(static_cast<QWidget *>(watched), m_lastGlobal, mouse->button());
    }
    return false;
}
