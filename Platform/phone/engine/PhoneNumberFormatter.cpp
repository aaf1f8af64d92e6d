/*
 * Turns typed text into a parsed number and writes that out in the requested form; text that fails
 * to parse gives nothing. For example, "030 123456" with region "DE" as E164 becomes
 * "+4930123456".
 */
#include "phone/engine/PhoneNumberFormatter.h"

#include <phonenumbers/phonenumberutil.h>

namespace {

using i18n::phonenumbers::PhoneNumber;
using i18n::phonenumbers::PhoneNumberUtil;

PhoneNumberUtil::PhoneNumberFormat libraryFormat(PhoneNumbers::Format format)
{
    switch (format) {
    case PhoneNumbers::Format::E164:
        return PhoneNumberUtil::E164;
    case PhoneNumbers::Format::International:
        return PhoneNumberUtil::INTERNATIONAL;
    case PhoneNumbers::Format::National:
        return PhoneNumberUtil::NATIONAL;
    case PhoneNumbers::Format::Rfc3966:
        return PhoneNumberUtil::RFC3966;
    }
    // Reached only by a value outside the enumeration, since each enumerator returns above.
    return PhoneNumberUtil::INTERNATIONAL;
}

} // namespace

std::optional<QString> PhoneNumberFormatter::format(const QString &number, const QString &region,
                                                    PhoneNumbers::Format format)
{
    // The library's instance is created once, thread-safely, and its
    // operations are const.
    const PhoneNumberUtil *util = PhoneNumberUtil::GetInstance();
    PhoneNumber parsed;
    // The library knows regions by upper-case codes, so "de" is raised to "DE" first.
    const auto error = util->Parse(number.toStdString(), region.toUpper().toStdString(), &parsed);
    if (error != PhoneNumberUtil::NO_PARSING_ERROR)
        return std::nullopt;
    std::string out;
    util->Format(parsed, libraryFormat(format), &out);
    return QString::fromStdString(out);
}
