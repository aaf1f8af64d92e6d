/*
 * Hands format calls on to PhoneNumberFormatter and exports the object that does so.
 */
#include "phone/engine/EnginePhoneModule.h"

#include "phone/engine/PhoneNumberFormatter.h"

std::optional<QString> EnginePhoneModule::format(const QString &number, const QString &region,
                                                 PhoneNumbers::Format format)
{
    return PhoneNumberFormatter::format(number, region, format);
}

// The module's one entry; see PhoneModule::entryPoint.
extern "C" Q_DECL_EXPORT PhoneModule *vendaroPhoneModule1()
{
    // Belongs to the module: callers share this one object and must not delete it.
    static EnginePhoneModule module;
    return &module;
}
