#pragma once

#include <QString>

// One postal address. The ISO country code (lower case, as cards carry it)
// is kept apart from the country's name.
struct PostalAddress
{
    QString street;
    QString city;
    QString state;
    QString postalCode;
    QString country;
    QString isoCountryCode;

    bool isEmpty() const
    {
        return street.isEmpty() && city.isEmpty() && state.isEmpty() && postalCode.isEmpty() && country.isEmpty()
               && isoCountryCode.isEmpty();
    }
    bool operator==(const PostalAddress &) const = default;
};
