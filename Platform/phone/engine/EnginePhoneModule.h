#pragma once

#include "phone/PhoneModule.h"

// What the phone module gives the program: numbers read and written by
// libphonenumber.
class EnginePhoneModule : public PhoneModule
{
public:
    std::optional<QString> format(const QString &number, const QString &region, PhoneNumbers::Format format) override;
};
