/*
 * Builds the usage report's query and sends it as a GET request that nobody waits for. query() and
 * url() share queryOf(), so the text and the address carry the same parameters; send() adds the
 * checks, the time limit and the clean-up of the reply.
 */
#include "settings/UsageReport.h"

#include "core/AppLog.h"
#include "settings/MakerWebHost.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrlQuery>

namespace {

// The report's answer is never read; a slow host must not keep a request
// open for long.
constexpr int timeoutMilliseconds = 10000;

QUrlQuery queryOf(const UsageReport::Values &values)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("app"), QStringLiteral("vd"));
    query.addQueryItem(QStringLiteral("vers"), QString::number(values.versionInteger));
    query.addQueryItem(QStringLiteral("kind"), values.kind);
    query.addQueryItem(QStringLiteral("mac"), values.mac ? QStringLiteral("1") : QStringLiteral("0"));
    query.addQueryItem(QStringLiteral("dev"), values.deviceCode);
    query.addQueryItem(QStringLiteral("type"), QStringLiteral("li"));
    query.addQueryItem(QStringLiteral("lik"), QString::number(values.likePressed));
    query.addQueryItem(QStringLiteral("lang"), values.language);
    query.addQueryItem(QStringLiteral("test"), QStringLiteral("0"));
    return query;
}

} // namespace

QString UsageReport::query(const Values &values)
{
    return queryOf(values).toString(QUrl::FullyEncoded);
}

QUrl UsageReport::url(const QString &host, const Values &values)
{
    return MakerWebHost::url(host, QStringLiteral("/php/statistic.php"), queryOf(values));
}

QNetworkAccessManager *UsageReport::network()
{
    // The application owns the manager and deletes it at its end. The QPointer then turns null, so
    // a later call makes a new manager instead of using a dangling one.
    static QPointer<QNetworkAccessManager> manager;
    if (!manager)
        manager = new QNetworkAccessManager(QCoreApplication::instance());
    return manager;
}

bool UsageReport::send(const Values &values)
{
    // This check comes before the address is built, so a development run does not even create the
    // network manager here.
    if (AppLog::development())
        return false;
    const QUrl address = url(MakerWebHost::host(), values);
    if (!address.isValid() || address.isEmpty())
        return false;
    QNetworkRequest request(address);
    request.setTransferTimeout(timeoutMilliseconds);
    QNetworkReply *reply = network()->get(request);
    // The finished signal also follows an error or the timeout, so the reply is freed in those
    // cases too. The true returned below means that the request was started, not that it arrived.
    QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    return true;
}
