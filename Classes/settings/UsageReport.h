#pragma once

#include <QString>
#include <QUrl>

class QNetworkAccessManager;

// The small usage report sent when the user opens a product of the list:
// one https GET of "/php/statistic.php" on the maker's web host with the
// product, this program's version and language, whether the Mac or the
// mobile edition was pressed, and the like flag. Nothing is sent while the
// host is empty or in the development configuration; the answer and any
// failure are ignored, nothing is retried or stored.
class UsageReport
{
public:
    struct Values
    {
        QString kind;
        bool mac = true;
        qint64 versionInteger = 0;
        QString deviceCode;
        qint64 likePressed = 0;
        QString language;
    };

    // "app=vd&vers=…&kind=…&mac=…&dev=…&type=li&lik=…&lang=…&test=0", each
    // value percent-encoded.
    static QString query(const Values &values);
    // The report's address on the host; empty when the host makes none.
    static QUrl url(const QString &host, const Values &values);
    // Sends the report without waiting for it; false when none was sent.
    static bool send(const Values &values);
    // The connection the reports use; tests trust their own server through it.
    static QNetworkAccessManager *network();
};
