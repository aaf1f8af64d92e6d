/*
 * Resolves the phone module through ModuleLoader and keeps the first outcome, module or failure
 * text, in function statics for the whole process.
 */
#include "phone/PhoneModule.h"

#include "foundation/ModuleLoader.h"

#include <QDebug>

namespace {

constexpr auto moduleFileName = "libvendaro-phone.so";

} // namespace

QStringList PhoneModule::defaultPaths()
{
    return ModuleLoader::paths(moduleFileName, QStringLiteral(VD_PHONE_MODULE_PATH));
}

PhoneModule *PhoneModule::loadFrom(const QStringList &paths, QString *error)
{
    return ModuleLoader::load<PhoneModule>(paths, moduleFileName, QStringLiteral("phone module"), error);
}

PhoneModule *PhoneModule::shared(QString *error)
{
    // Loaded once, by whichever thread asks first; a failure is remembered
    // too, and said once.
    static QString failure;
    // The initialiser runs once while other threads wait, and it writes failure before any of them
    // can read it, so no lock is needed afterwards.
    static PhoneModule *const module = [] {
        PhoneModule *loaded = loadFrom(defaultPaths(), &failure);
        if (!loaded)
            qWarning().noquote() << "Phone numbers are shown as they were typed:" << failure;
        return loaded;
    }();
    if (!module && error)
        *error = failure;
    return module;
}
