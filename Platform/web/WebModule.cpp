#include "web/WebModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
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
    QStringList paths;
    if (QCoreApplication::instance())
        paths << QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(moduleFileName));
#ifdef VD_WEB_MODULE_PATH
    paths << QStringLiteral(VD_WEB_MODULE_PATH);
#endif
    paths.removeDuplicates();
    return paths;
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
    for (const QString &path : paths) {
        if (!QFileInfo(path).isFile())
            continue;
        // Never unloaded: its views and the engine live until the program ends.
        auto *library = new QLibrary(path);
        const auto entry = reinterpret_cast<EntryFunction>(library->resolve(entryPoint));
        if (!entry) {
            const QString why = library->isLoaded()
                ? QStringLiteral("%1 is a web module of another version").arg(QDir::toNativeSeparators(path))
                : library->errorString();
            delete library;
            return fail(why);
        }
        if (WebModule *module = entry())
            return module;
        return fail(QStringLiteral("%1 did not start").arg(QDir::toNativeSeparators(path)));
    }
    return fail(QStringLiteral("no web module (%1) in %2")
                    .arg(QLatin1String(moduleFileName), paths.join(QLatin1String(", "))));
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
