#include "settings/MakerWebHost.h"

#include "foundation/Defaults.h"

QString MakerWebHost::host()
{
    return Defaults::string(settingKey).trimmed();
}

QUrl MakerWebHost::url(const QString &host, const QString &path, const QUrlQuery &query)
{
    const QString authority = host.trimmed();
    if (authority.isEmpty())
        return {};
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setAuthority(authority, QUrl::StrictMode);
    // A user name or password, or anything that is no host, makes no link.
    if (url.host().isEmpty() || !url.userInfo().isEmpty() || !url.isValid())
        return {};
    url.setPath(path);
    if (!query.isEmpty())
        url.setQuery(query);
    return url.isValid() ? url : QUrl();
}
