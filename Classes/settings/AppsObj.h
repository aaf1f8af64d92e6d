#pragma once

#include <QString>

// One entry of the product list at the foot of the about window.
class AppsObj
{
public:
    // Editions: none, available and free, available.
    enum Edition : qint64 { None = 0, Free = 1, Available = 2 };

    static AppsObj objWithTitle(const QString &title, const QString &icon, qint64 ios, qint64 mac,
                                const QString &appShort, const QString &desc, const QString &page = QString());

    QString title = QStringLiteral("");
    // Name of the product's icon among the program's images.
    QString icon = QStringLiteral("");
    qint64 ios = None;
    qint64 mac = None;
    // The product's short code; sent as "kind" in the usage report.
    QString appShort = QStringLiteral("");
    // The description, already looked up.
    QString desc = QStringLiteral("");
    // The product's page: a path on the maker's web host.
    QString page;
};
