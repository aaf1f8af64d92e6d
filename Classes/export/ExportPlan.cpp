/*
 * Freezes a stored profile and the window's mode into the settings of one run. fromProfile splits
 * the joined lists and replaces those that do not apply to the file type; wishedItems then sorts
 * each key into its categories, asking mailingItem which key belongs to the mode.
 */
#include "export/ExportPlan.h"

#include "export/ExportFieldCatalogue.h"

ExportPlan ExportPlan::fromProfile(const ExportObj &profile, qint64 mailingMode)
{
    ExportPlan plan;
    plan.fileType = profile.fileType();
    // Settled before the address parts, whose test below reads it: a compact format stored with a
    // CSV profile counts as separated and so keeps its address parts.
    plan.outputFormat = profile.isExcel() ? profile.outputFormat() : ExportObj::outputSeparated;
    plan.mailingMode = mailingMode;
    plan.separator = profile.separator();
    plan.fileName = profile.fileName();
    const QString &sep = ExportFieldCatalogue::listSeparator;
    plan.itemsWished = profile.fields().split(sep, Qt::SkipEmptyParts);
    plan.itemsAddrFields = profile.addressFields().split(sep, Qt::SkipEmptyParts);
    if (plan.itemsAddrFields.isEmpty() || plan.outputFormat != ExportObj::outputSeparated)
        plan.itemsAddrFields = QStringList{QStringLiteral("formatted")};
    plan.itemsDates = profile.csvDates().split(sep, Qt::SkipEmptyParts);
    if (plan.itemsDates.isEmpty() || plan.isExcel())
        plan.itemsDates = QStringList{QStringLiteral("YYYY-MM-DD")};
    return plan;
}

QList<ExportPlan::Item> ExportPlan::wishedItems() const
{
    QList<Item> items;
    items.reserve(itemsWished.size());
    for (const QString &key : itemsWished) {
        Item item;
        item.key = key;
        item.mailing = isMailingItem(key);
        item.address = key.contains(QLatin1String("address-"));
        item.date = key.contains(QLatin1String("date-"));
        item.source = key == QLatin1String("source");
        item.social = key == QLatin1String("socialProf");
        item.notes = key == QLatin1String("notes");
        items.append(item);
    }
    return items;
}

QString ExportPlan::mailingItem() const
{
    if (mailingMode == 2)
        return ExportFieldCatalogue::mailingEmailKey;
    if (mailingMode == 1)
        return ExportFieldCatalogue::mailingSmsKey;
    return QString();
}

QString ExportPlan::sourceName(const QString &containerId) const
{
    return sourceNames.value(containerId, containerId);
}

QString ExportPlan::sheetName() const
{
    return fileName.isEmpty() ? QStringLiteral("Vendaro") : fileName;
}

QString ExportPlan::kindOf(const QString &key)
{
    // Cuts at the first hyphen: "phone-work" has it at 5 and gives "phone", while
    // "export-mailing-email" gives "export".
    const qsizetype hyphen = key.indexOf(QLatin1Char('-'));
    return hyphen < 0 ? key : key.left(hyphen);
}
