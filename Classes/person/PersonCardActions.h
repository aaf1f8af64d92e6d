#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// The links a click on a row of the person card opens in browse mode. Every
// value is outside input: only web, mail and phone links come out of it,
// and nothing a value holds can add to what the link does.
class PersonCardActions
{
public:
    // "tel:" with the digits and plus signs of the number, in their order;
    // none when it has none.
    static std::optional<QUrl> callLink(const QString &number);
    // The web address as a link: one without "//" gets "http://" in front;
    // none for any scheme other than http and https.
    static std::optional<QUrl> webLink(const QString &address);
    // A mail link to the address with an empty subject and message, every
    // part percent-encoded; none for an empty address.
    static std::optional<QUrl> mailLink(const QString &address);
    // A map search for a postal address (its lines joined by blanks) as the
    // query "q"; none for an empty address.
    static std::optional<QUrl> mapLink(const QString &address);

    // The map service postal addresses are looked up in.
    static inline const QString mapSearch = QStringLiteral("https://nominatim.openstreetmap.org/ui/search.html");
};
