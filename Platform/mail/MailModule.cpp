#include "mail/MailModule.h"

#include "foundation/ModuleLoader.h"

namespace {

constexpr auto moduleFileName = "libvendaro-mail.so";

} // namespace

QStringList MailModule::defaultPaths()
{
#ifdef VD_MAIL_MODULE_PATH
    return ModuleLoader::paths(moduleFileName, QStringLiteral(VD_MAIL_MODULE_PATH));
#else
    return ModuleLoader::paths(moduleFileName, QString());
#endif
}

MailModule *MailModule::loadFrom(const QStringList &paths, QString *error)
{
    const auto entry = reinterpret_cast<EntryFunction>(
        ModuleLoader::entry(paths, moduleFileName, entryPoint, QStringLiteral("mail module"), error));
    if (!entry)
        return nullptr;
    if (MailModule *module = entry())
        return module;
    if (error)
        *error = QStringLiteral("the mail module did not start");
    return nullptr;
}

MailModule *MailModule::shared(QString *error)
{
    // Loaded once, by whichever thread asks first; a failure is remembered
    // too, and reported to every caller.
    static QString failure;
    static MailModule *const module = loadFrom(defaultPaths(), &failure);
    if (!module && error)
        *error = failure;
    return module;
}
