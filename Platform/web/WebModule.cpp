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
    return ModuleLoader::paths(moduleFileName, QStringLiteral(VD_WEB_MODULE_PATH));
}

WebModule *WebModule::loadFrom(const QStringList &paths, QString *error)
{
    if (!onMainThread()) {
        if (error)
            *error = QStringLiteral("the web module can only be loaded on the main thread");
        return nullptr;
    }
    // Never unloaded: its views and the engine live until the program ends.
    return ModuleLoader::load<WebModule>(paths, moduleFileName, QStringLiteral("web module"), error);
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
