#pragma once

#include <QString>
#include <QUrl>
#include <QUrlQuery>

// The maker's web host, from the setting "makerWebHost" (empty by default):
// the help's video page, the pages of the product list and the usage report
// live there. Links to it are https only; a setting that is not a host name
// (with an optional port) gives no link, and neither does an empty one.
class MakerWebHost
{
public:
    static inline const QString settingKey = QStringLiteral("makerWebHost");

    // The stored host, trimmed.
    static QString host();
    // "https://<host><path>?<query>", or an empty URL when the host is
    // empty or not a host name.
    static QUrl url(const QString &host, const QString &path, const QUrlQuery &query = QUrlQuery());
    static QUrl url(const QString &path, const QUrlQuery &query = QUrlQuery()) { return url(host(), path, query); }
};
