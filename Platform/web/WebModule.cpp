#include "web/WebModule.h"

#include "foundation/ModuleLoader.h"

#include <QCoreApplication>
#include <QThread>

namespace {

constexpr auto moduleFileName = "libvendaro-web.so";

bool onMainThread()
{
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

} // namespace

QStringList WebModule::defaultPaths()
{
#ifdef VD_WEB_MODULE_PATH
    return ModuleLoader::paths(moduleFileName, QStringLiteral(VD_WEB_MODULE_PATH));
#else
    return ModuleLoader::paths(moduleFileName, QString());
#endif
}

WebModule *WebModule::loadFrom(const QStringList &paths, QString *error)
{
    auto fail = [error](const QString &why) -> WebModule * {
        if (error)
            *error = why;
        return nullptr;
    };
    if (!onMainThread())
        return fail(QStringLiteral("the web module can only be loaded on the main thread"));
    // Never unloaded: its views and the engine live until the program ends.
    const auto entry = reinterpret_cast<EntryFunction>(
        ModuleLoader::entry(paths, moduleFileName, entryPoint, QStringLiteral("web module"), error));
    if (!entry)
        return nullptr;
    if (WebModule *module = entry())
        return module;
    return fail(QStringLiteral("the web module did not start"));
}

WebModule *WebModule::shared(QString *error)
{
    if (!onMainThread())
        return loadFrom({}, error);
    // Loaded once; a failure is remembered too, and reported to every caller.
    static QString failure;
    static WebModule *const module = loadFrom(defaultPaths(), &failure);
    if (!module && error)
        *error = failure;
    return module;
}
