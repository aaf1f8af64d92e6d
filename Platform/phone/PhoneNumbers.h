#pragma once

#include <QString>

#include <optional>

// Phone number parsing and formatting (libphonenumber). The library stays
// behind this class: nothing of it leaks into callers' headers.
// Safe to call from any thread.
class PhoneNumbers
{
public:
    enum class Format {
        E164,          // +4930123456
        International, // +49 30 123456
        National,      // 030 123456
        Rfc3966,       // tel:+49-30-123456
    };

    // The number read with `region` (ISO 3166 code such as "DE") for numbers
    // written without a country code, then written in `format`. Nothing comes
    // back when the library cannot read the text as a phone number.
    static std::optional<QString> format(const QString &number, const QString &region, Format format);

    // The region of the system locale; "ZZ" (unknown) when the locale names
    // none, in which case only numbers with a country code can be read.
    static QString defaultRegion();
};
