/*
 * Checks links and folders before handing them to QDesktopServices, and asks xdg-mime which
 * schemes have a program. hasHandlerForScheme() remembers answers for the whole process behind a
 * mutex, while queryHandlerForScheme() starts a process each time and blocks its caller until that
 * ends or times out.
 */
#include "ui/Workspace.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QProcess>
#include <QRegularExpression>

namespace {

// xdg-mime answers at once; a desktop that takes longer has no handler we
// could rely on.
constexpr int handlerQueryTimeoutMs = 1500;

bool isSchemeName(const QString &scheme)
{
    static const QRegularExpression name(QStringLiteral("^[a-z][a-z0-9+.-]*$"));
    return name.match(scheme).hasMatch();
}

} // namespace

bool Workspace::isAllowedContactUrl(const QUrl &url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    // These schemes carry no host: in "tel:123" the number is the path.
    if (scheme == QLatin1String("mailto") || scheme == QLatin1String("tel"))
        return !url.path().isEmpty();
    return false;
}

bool Workspace::openContactUrl(const QUrl &url)
{
    if (!isAllowedContactUrl(url))
        return false;
    return QDesktopServices::openUrl(url);
}

bool Workspace::openFolder(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isDir())
        return false;
    // Made absolute, so that a relative path also yields a full file URL.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}

bool Workspace::queryHandlerForScheme(const QString &scheme)
{
    const QString name = scheme.toLower();
    if (!isSchemeName(name))
        return false;
    QProcess query;
    query.setProcessChannelMode(QProcess::SeparateChannels);
    query.start(QStringLiteral("xdg-mime"),
                {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/") + name});
    if (!query.waitForStarted(handlerQueryTimeoutMs))
        return false;
    if (!query.waitForFinished(handlerQueryTimeoutMs)) {
        query.kill();
        // Waits once more so that the killed process can end before its QProcess is destroyed.
        query.waitForFinished(handlerQueryTimeoutMs);
        return false;
    }
    if (query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0)
        return false;
    // A successful run that prints nothing also means no handler.
    return !query.readAllStandardOutput().trimmed().isEmpty();
}

bool Workspace::hasHandlerForScheme(const QString &scheme)
{
    static QMutex mutex;
    static QHash<QString, bool> answers;
    const QString name = scheme.toLower();
    {
        QMutexLocker lock(&mutex);
        const auto it = answers.constFind(name);
        if (it != answers.constEnd())
            return *it;
    }
    // Runs unlocked, so a slow query does not hold up other threads. Two threads may then ask
    // about the same scheme at once, and the later answer replaces the earlier. Failures are
    // remembered as false too.
    const bool handled = queryHandlerForScheme(name);
    QMutexLocker lock(&mutex);
    answers.insert(name, handled);
    return handled;
}
