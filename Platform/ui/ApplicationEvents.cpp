/*
 * Debounces the desktop's state reports: each one overwrites the pending state and restarts a
 * single-shot timer, and only when the timer runs out is the pending state compared and signalled.
 */
#include "ui/ApplicationEvents.h"

#include <QCoreApplication>
#include <QGuiApplication>

ApplicationEvents::ApplicationEvents(QObject *parent)
    : QObject(parent)
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(settleMilliseconds);
    connect(&m_settle, &QTimer::timeout, this, &ApplicationEvents::settle);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &ApplicationEvents::noteState);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &ApplicationEvents::willTerminate);
    // A state reached before this object existed counts as a change too.
    noteState(QGuiApplication::applicationState());
}

void ApplicationEvents::noteState(Qt::ApplicationState state)
{
    m_pendingActive = state == Qt::ApplicationActive;
    m_settle.start();
}

void ApplicationEvents::settle()
{
    // Active, inactive and active again within 150 ms ends here without a signal, as does an
    // inactive state at start.
    if (m_pendingActive == m_active)
        return;
    m_active = m_pendingActive;
    if (m_active)
        Q_EMIT didBecomeActive();
    else
        Q_EMIT willResignActive();
}
