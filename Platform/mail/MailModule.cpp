#include "mail/MailModule.h"

#include "foundation/ModuleLoader.h"

namespace {

constexpr auto moduleFileName = "libvendaro-mail.so";

} // namespace

QStringList MailModule::defaultPaths()
{
    return ModuleLoader::paths(moduleFileName, QStringLiteral(VD_MAIL_MODULE_PATH));
}

MailModule *MailModule::loadFrom(const QStringList &paths, QString *error)
{
    return ModuleLoader::load<MailModule>(paths, moduleFileName, QStringLiteral("mail module"), error);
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
