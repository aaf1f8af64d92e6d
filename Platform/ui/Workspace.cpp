#include "ui/Workspace.h"

#include <QDesktopServices>
#include <QFileInfo>

bool Workspace::isAllowedContactUrl(const QUrl &url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !url.host().isEmpty();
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
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}
