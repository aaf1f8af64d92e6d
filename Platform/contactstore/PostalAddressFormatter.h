#pragma once

#include <QString>

struct PostalAddress;

// A postal address as lines in the order the address's country writes them
// (by its ISO code, else by the given default country), the country last.
class PostalAddressFormatter
{
public:
    static QString stringFromPostalAddress(const PostalAddress &address,
                                           const QString &defaultIsoCountryCode = QString());
};
