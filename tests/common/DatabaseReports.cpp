/*
 * Diverts one log category into a list by way of Qt's process-wide message handler. Start and stop
 * must alternate: a second start would save captureReports as its own predecessor and make it call
 * itself without end.
 */
#include "DatabaseReports.h"

#include <QMutex>
#include <QString>

namespace vendaro::test {

namespace {

QMutex reportMutex;
QStringList capturedReports;
QtMessageHandler previousHandler = nullptr;

void captureReports(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (context.category && QLatin1String(context.category) == QLatin1String("vendaro.database")) {
        QMutexLocker lock(&reportMutex);
        capturedReports.append(message);
        return;
    }
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

void startDatabaseReports()
{
    clearDatabaseReports();
    previousHandler = qInstallMessageHandler(captureReports);
}

void stopDatabaseReports()
{
    // The captured reports stay readable until they are cleared or the next start.
    qInstallMessageHandler(previousHandler);
}

QStringList databaseReports()
{
    QMutexLocker lock(&reportMutex);
    return capturedReports;
}

void clearDatabaseReports()
{
    QMutexLocker lock(&reportMutex);
    capturedReports.clear();
}

} // namespace vendaro::test
