/*
 * Keeps one registered set of callbacks for the whole program and routes field questions to them
 * by mode, with an empty list or the localised key as the answer where a callback is not set.
 */
#include "groups/FilterFieldCatalogue.h"

#include "core/GlobalLoc.h"
#include "groups/FilterMode.h"

namespace {

FilterFieldCatalogue::Catalogue &registered()
{
    // Built on the first call, so it exists before any caller uses it, whatever the start order.
    static FilterFieldCatalogue::Catalogue catalogue;
    return catalogue;
}

} // namespace

void FilterFieldCatalogue::setCatalogue(const Catalogue &catalogue)
{
    registered() = catalogue;
}

QString FilterFieldCatalogue::fieldsOfMode(qint64 mode, bool all)
{
    const Catalogue &c = registered();
    // Calling an empty std::function throws, so an unset list is answered with the empty string.
    const auto ask = [all](const std::function<QString(bool)> &list) { return list ? list(all) : QString(); };
    switch (mode) {
    case FilterModeExportFields: return ask(c.allExportFields);
    case FilterModePrintFieldsPerson: return ask(c.allPrintFieldsPers);
    case FilterModePrintFieldsCompany: return ask(c.allPrintFieldsComp);
    default: return QString();
    }
}

QString FilterFieldCatalogue::exportFieldName(const QString &key)
{
    const Catalogue &c = registered();
    return c.exportFieldName ? c.exportFieldName(key) : GlobalLoc::localized(key);
}
