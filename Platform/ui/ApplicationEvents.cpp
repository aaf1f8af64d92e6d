#include "ApplicationEvents.h"

#include <QCoreApplication>
#include <QGuiApplication>

ApplicationEvents::ApplicationEvents(QObject *parent)
    : QObject(parent)
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(settleMilliseconds);
    connect(&m_settle, &QTimer::timeout, this, &ApplicationEvents::settle);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this] { m_settle.start(); });
    connect(qApp, &QCoreApplication::aboutToQuit, this, &ApplicationEvents::willTerminate);
    // A state reached before this object existed counts as a change too.
    m_settle.start();
}

void ApplicationEvents::settle()
{
    const bool active = QGuiApplication::applicationState() == Qt::ApplicationActive;
    if (active == m_active)
        return;
    m_active = active;
    if (active)
        Q_EMIT didBecomeActive();
    else
        Q_EMIT willResignActive();
}
