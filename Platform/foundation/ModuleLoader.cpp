/*
 * Finds a module's file among candidate paths, loads it and looks up its entry function, or fills
 * in an error text. The order of the list from paths is the order of the search.
 */
#include "foundation/ModuleLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

void *ModuleLoader::entry(const QStringList &paths, const char *fileName, const char *entryPoint, const QString &kind,
                          QString *error)
{
    for (const QString &path : paths) {
        if (!QFileInfo(path).isFile())
            continue;
        auto *library = new QLibrary(path);
        if (QFunctionPointer function = library->resolve(entryPoint))
            return reinterpret_cast<void *>(function);
        // resolve loads the library itself, so a loaded library here means that only the entry
        // function was not found.
        if (error)
            *error = library->isLoaded()
                ? QStringLiteral("%1 is a %2 of another version").arg(QDir::toNativeSeparators(path), kind)
                : library->errorString();
        delete library;
        // The first existing file decides: if it fails, later paths are not tried.
        return nullptr;
    }
    if (error)
        *error = QStringLiteral("no %1 (%2) in %3").arg(kind, QLatin1String(fileName), paths.join(QLatin1String(", ")));
    return nullptr;
}

QStringList ModuleLoader::paths(const char *fileName, const QString &builtAt)
{
    QStringList paths;
    if (QCoreApplication::instance())
        paths << QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(fileName));
    if (!builtAt.isEmpty())
        paths << builtAt;
    // Both places can be the same file, which the error text would otherwise list twice.
    paths.removeDuplicates();
    return paths;
}
