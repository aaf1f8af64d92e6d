/*
 * Turns an address into text with one line per part, in the order customary in its country. The
 * country code picks a layout, the layout arranges the trimmed fields into lines, and lines left
 * empty are dropped at the end, so the layouts need not test for missing fields.
 */
#include "contactstore/PostalAddressFormatter.h"

#include "contactstore/PostalAddress.h"

#include <QStringList>

namespace {

enum class Layout {
    PostalCodeFirst,   // most of Europe and Latin America: "8001 Zürich"
    CityStatePostal,   // North America, Australia: "Springfield, IL 62701"
    CityThenPostal,    // the United Kingdom and Ireland: city and postal code on lines of their own
    PostalCodeOnTop,   // Japan, China, Korea: postal code, region and city before the street
};

// Expects the code in lower case. An empty or unlisted code gets PostalCodeFirst.
Layout layoutFor(const QString &iso)
{
    static const QStringList cityStatePostal = {QStringLiteral("us"), QStringLiteral("ca"), QStringLiteral("au"),
                                                QStringLiteral("pr"), QStringLiteral("ph")};
    static const QStringList cityThenPostal = {QStringLiteral("gb"), QStringLiteral("ie"), QStringLiteral("im"),
                                               QStringLiteral("je"), QStringLiteral("gg")};
    static const QStringList postalOnTop = {QStringLiteral("jp"), QStringLiteral("cn"), QStringLiteral("kr"),
                                            QStringLiteral("tw")};
    if (cityStatePostal.contains(iso))
        return Layout::CityStatePostal;
    if (cityThenPostal.contains(iso))
        return Layout::CityThenPostal;
    if (postalOnTop.contains(iso))
        return Layout::PostalCodeOnTop;
    return Layout::PostalCodeFirst;
}

// Puts the separator only between two non-empty parts, so a missing field leaves no stray comma or
// space.
QString joined(const QString &a, const QString &separator, const QString &b)
{
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    return a + separator + b;
}

} // namespace

QString PostalAddressFormatter::stringFromPostalAddress(const PostalAddress &address,
                                                        const QString &defaultIsoCountryCode)
{
    const QString street = address.street.trimmed();
    const QString city = address.city.trimmed();
    const QString state = address.state.trimmed();
    const QString postal = address.postalCode.trimmed();
    // The default applies only when the address has no code of its own; lower case is needed to
    // match the lists in layoutFor.
    const QString iso = (address.isoCountryCode.isEmpty() ? defaultIsoCountryCode : address.isoCountryCode).toLower();

    QStringList lines;
    switch (layoutFor(iso)) {
    case Layout::CityStatePostal:
        // Without a state this gives "Springfield 62701", without a postal code "Springfield, IL".
        lines << street << joined(joined(city, QStringLiteral(", "), state), QStringLiteral(" "), postal);
        break;
    case Layout::CityThenPostal:
        lines << street << city << state << postal;
        break;
    case Layout::PostalCodeOnTop:
        lines << postal << joined(state, QStringLiteral(" "), city) << street;
        break;
    case Layout::PostalCodeFirst:
        // The state gets a line of its own after the city: "8001 Zürich", then "ZH".
        lines << street << joined(postal, QStringLiteral(" "), city) << state;
        break;
    }
    lines << address.country.trimmed();
    // A null QString equals an empty one, so this removes every empty line; an address with no
    // text gives an empty string.
    lines.removeAll(QString());
    return lines.join(QLatin1Char('\n'));
}
