#pragma once

#include <QString>

#include <functional>

// The contact fields the selection list offers in its field modes, as the
// export subsystem knows them: the export and print field keys ("£§-"-
// joined; the complete list with `all`, else the default one) and a key's
// shown name. The export subsystem registers its catalogue at start; until
// then no field is offered and keys show as their localised text.
class FilterFieldCatalogue
{
public:
    struct Catalogue
    {
        std::function<QString(bool all)> allExportFields;
        std::function<QString(bool all)> allPrintFieldsPers;
        std::function<QString(bool all)> allPrintFieldsComp;
        std::function<QString(const QString &key)> exportFieldName;
    };

    static void setCatalogue(const Catalogue &catalogue);

    // The field keys of a field mode (9, 12, 13): all of them, or the defaults.
    static QString fieldsOfMode(qint64 mode, bool all);
    static QString exportFieldName(const QString &key);
};
