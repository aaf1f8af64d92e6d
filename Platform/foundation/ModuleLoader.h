#pragma once

#include <QString>
#include <QStringList>

// Loads one of the program's modules: a shared library with one exported
// entry function, loaded when it is first needed so that a start does not
// map and relocate the libraries behind it. A module is never unloaded:
// what it made lives until the program ends.
class ModuleLoader
{
public:
    // The entry function of the first of paths that holds a file, or none;
    // error then tells why, naming the module by its kind ("web module").
    static void *entry(const QStringList &paths, const char *fileName, const char *entryPoint, const QString &kind,
                       QString *error);
    // The module of the first of paths that holds one: the Module its entry
    // function (Module::entryPoint) returns.
    template<typename Module>
    static Module *load(const QStringList &paths, const char *fileName, const QString &kind, QString *error)
    {
        const auto function =
            reinterpret_cast<typename Module::EntryFunction>(entry(paths, fileName, Module::entryPoint, kind, error));
        if (!function)
            return nullptr;
        if (Module *module = function())
            return module;
        if (error)
            *error = QStringLiteral("the %1 did not start").arg(kind);
        return nullptr;
    }
    // Where the program looks for a module: beside the program, then where
    // the build put it (builtAt, empty when unknown).
    static QStringList paths(const char *fileName, const QString &builtAt);
};
