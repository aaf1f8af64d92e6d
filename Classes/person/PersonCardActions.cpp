#include "person/PersonCardActions.h"

#include "core/TextUtils.h"

#include <QRegularExpression>

namespace {

bool isWebScheme(const QString &scheme)
{
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// "name:" at the start of an address without "//" names a scheme unless
// what follows the colon is a port ("example.org:8080/page").
bool namesOtherScheme(const QString &address)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:(?!\\d+(/|$))"));
    return scheme.match(address).hasMatch();
}

} // namespace

std::optional<QUrl> PersonCardActions::callLink(const QString &number)
{
    const QString digits = TextUtils::extractFromString(number, QStringLiteral("+1234567890"));
    if (digits.isEmpty())
        return std::nullopt;
    return QUrl(QStringLiteral("tel:") + digits);
}

std::optional<QUrl> PersonCardActions::webLink(const QString &address)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    if (!trimmed.contains(QLatin1String("//")) && namesOtherScheme(trimmed))
        return std::nullopt;
    const QUrl url(TextUtils::makeURLstring(trimmed), QUrl::StrictMode);
    if (!url.isValid() || !isWebScheme(url.scheme().toLower()) || url.host().isEmpty())
        return std::nullopt;
    return url;
}

std::optional<QUrl> PersonCardActions::mailLink(const QString &address)
{
    if (address.trimmed().isEmpty())
        return std::nullopt;
    const QUrl url = TextUtils::mailToLink(address.trimmed(), QString(), QString());
    if (!url.isValid())
        return std::nullopt;
    return url;
}

std::optional<QUrl> PersonCardActions::mapLink(const QString &address)
{
    QString oneLine = address;
    oneLine.replace(QLatin1Char('\n'), QLatin1Char(' '));
    oneLine = oneLine.trimmed();
    if (oneLine.isEmpty())
        return std::nullopt;
    // Every character of the address that could end the value or start
    // another query item is percent-encoded.
    return QUrl::fromEncoded(mapSearch.toLatin1() + "?q=" + QUrl::toPercentEncoding(oneLine), QUrl::StrictMode);
}
