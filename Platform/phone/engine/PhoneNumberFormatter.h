#pragma once

#include "phone/PhoneNumbers.h"

// Phone numbers read and written by libphonenumber.
class PhoneNumberFormatter
{
public:
    // As PhoneNumbers::format; safe to call from any thread.
    static std::optional<QString> format(const QString &number, const QString &region, PhoneNumbers::Format format);
};
