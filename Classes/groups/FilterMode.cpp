/*
 * Answers questions about a mode number from fixed rules: which rows it lists, its width, its
 * title and its toolbar. The list tests are nested: isOrdered includes isFieldMode, which includes
 * hasDefaultFields, so a mode added to the innermost test joins the outer ones too. An unknown
 * mode gets false from the list tests, the default width and an empty title.
 */
#include "groups/FilterMode.h"

#include "core/GlobalLoc.h"
#include "core/StoredFormats.h"

#include <QStringList>

bool FilterModes::listsSources(qint64 mode)
{
    return mode == FilterModeGroups || mode == FilterModeMailingGroups || mode == FilterModeAssign;
}

bool FilterModes::isOrdered(qint64 mode)
{
    return mode == FilterModeMailingLabels || isFieldMode(mode);
}

bool FilterModes::isFieldMode(qint64 mode)
{
    return mode == FilterModeExportFields || mode == FilterModeExportAddresses || hasDefaultFields(mode);
}

bool FilterModes::hasDefaultFields(qint64 mode)
{
    return mode == FilterModeExportFields || mode == FilterModePrintFieldsPerson
           || mode == FilterModePrintFieldsCompany;
}

bool FilterModes::showsToolbar(qint64 mode)
{
    // Select all, deselect all and the default fields would otherwise be
    // offered only by the touch bar, which is never shown here; every mode
    // with a toolbar controller shows its toolbar to offer them.
    return takesToolbarController(mode);
}

// Written as an exclusion, so an unknown mode number gets a controller and, through showsToolbar,
// a toolbar as well.
bool FilterModes::takesToolbarController(qint64 mode)
{
    return mode != FilterModeAssign && mode != FilterModeMailingLabels;
}

double FilterModes::windowWidth(qint64 mode)
{
    switch (mode) {
    case FilterModeGroups: return 370;
    case FilterModeMailingGroups: return 400;
    case FilterModeAssign: return 370;
    case FilterModeMailingLabels: return 350;
    case FilterModeMailingState: return 320;
    case FilterModeExportFields: return 340;
    case FilterModeExportAddresses: return 330;
    case FilterModePrintFieldsPerson: return 340;
    case FilterModePrintFieldsCompany: return 340;
    default: return 320;
    }
}

namespace {

// Every word with its first letter upper case and the rest lower case.
QString capitalisedWords(const QString &text)
{
    // Two spaces in a row give an empty word, which is passed over and turns back into the same
    // two spaces when the words are joined.
    QStringList words = text.split(QLatin1Char(' '));
    for (QString &word : words) {
        if (!word.isEmpty())
            word = word.left(1).toUpper() + word.mid(1).toLower();
    }
    return words.join(QLatin1Char(' '));
}

// The title comes first and the localised mailing word follows in brackets, as in "Groups
// (Mailing)".
QString withMailingSuffix(const QString &title)
{
    return title + QStringLiteral(" (%1)").arg(GlobalLoc::localized(QStringLiteral("mailing-title")));
}

} // namespace

QString FilterModes::title(qint64 mode, qint64 mailingType)
{
    const auto loc = [](const char *key) { return GlobalLoc::localized(QString::fromLatin1(key)); };
    switch (mode) {
    case FilterModeGroups: return loc("filter-title-groups");
    case FilterModeMailingGroups: return withMailingSuffix(loc("filter-title-groups"));
    case FilterModeAssign: return loc("filter-title-assign");
    case FilterModeMailingLabels:
        // Type 1 is titled by the phone text and any other type by the e-mail text. The words are
        // recased before the suffix is added, so the suffix keeps its own spelling.
        return withMailingSuffix(capitalisedWords(loc(mailingType == 1 ? "mailing-row-phone" : "mailing-row-email")));
    case FilterModeMailingState: return loc("filter-title");
    case FilterModeExportFields:
    case FilterModePrintFieldsPerson: return loc("export-fields");
    case FilterModeExportAddresses: return loc("export-addresses");
    case FilterModePrintFieldsCompany:
        return QStringLiteral("%1 (%2)").arg(loc("export-fields"), loc("company"));
    default: return QString();
    }
}

QString FilterModes::allAddressParts()
{
    // No key contains a comma itself, so replacing the commas gives exactly seven entries.
    return QStringLiteral("formatted,Street,City,ZIP,State,Country,CountryCode")
        .replace(QLatin1Char(','), StoredFormats::listSeparator);
}
