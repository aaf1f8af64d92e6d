#pragma once

#include "phone/PhoneNumbers.h"

#include <QString>
#include <QStringList>

#include <optional>

// The part of PhoneNumbers built on libphonenumber, a shared module loaded
// on first use: the library and the protocol-buffer and abseil libraries it
// pulls in are ten libraries to map and relocate at every start, while
// numbers are formatted only where a contact's card shows them.
//
// The module exports one function, entryPoint, that returns its PhoneModule.
// The interface is defined in headers only, since the module cannot call
// back into code of the program.
class PhoneModule
{
public:
    // The module's exported function; its name carries the interface's
    // version, so a module of another build is refused rather than misused.
    static constexpr const char *entryPoint = "vendaroPhoneModule1";
    using EntryFunction = PhoneModule *(*)();

    virtual ~PhoneModule() = default;

    // As PhoneNumbers::format; safe to call from any thread.
    virtual std::optional<QString> format(const QString &number, const QString &region,
                                          PhoneNumbers::Format format) = 0;

    // The program's module, loaded on the first call (from any thread). None
    // when it cannot be loaded; error then tells why.
    static PhoneModule *shared(QString *error = nullptr);
    // Loads the module from the first of paths that holds one.
    static PhoneModule *loadFrom(const QStringList &paths, QString *error);
    // Where the program looks for its module: beside the program, then where
    // the build put it.
    static QStringList defaultPaths();
};
