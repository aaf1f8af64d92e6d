/*
 * Translates between the label words of field keys and the labels of the contact store.
 * labelForWord goes from word to label, while phoneKey and kindKey go from label to key. An empty
 * answer means that nothing fits; the record builder files such values as overflow entries.
 */
#include "export/ExportLabels.h"

#include "contactstore/StoreLabels.h"

QString ExportLabels::labelForWord(const QString &word)
{
    if (word == QLatin1String("work"))
        return StoreLabels::Work;
    if (word == QLatin1String("home"))
        return StoreLabels::Home;
    if (word == QLatin1String("other"))
        return StoreLabels::Other;
    if (word == QLatin1String("mobile"))
        return StoreLabels::Mobile;
    if (word == QLatin1String("iphone"))
        return iPhoneLabel;
    if (word == QLatin1String("pager"))
        return StoreLabels::Pager;
    return QString();
}

bool ExportLabels::isPlainLabelWord(const QString &word)
{
    return !labelForWord(word).isEmpty();
}

bool ExportLabels::isIPhone(const QString &label)
{
    return label.compare(iPhoneLabel, Qt::CaseInsensitive) == 0;
}

QString ExportLabels::phoneKey(const QString &label)
{
    if (label == StoreLabels::Work)
        return QStringLiteral("phone-work");
    if (label == StoreLabels::Home)
        return QStringLiteral("phone-home");
    if (label == StoreLabels::Mobile)
        return QStringLiteral("phone-mobile");
    // Compared regardless of case, so "IPHONE" fills this key too, unlike the exact comparisons
    // around it.
    if (isIPhone(label))
        return QStringLiteral("phone-iphone");
    if (label == StoreLabels::Pager)
        return QStringLiteral("phone-pager");
    if (label == StoreLabels::Other)
        return QStringLiteral("phone-other");
    // Fax labels give keys of the kind "fax", so a test for "phone-" does not cover them.
    if (label == StoreLabels::WorkFax)
        return QStringLiteral("fax-work");
    if (label == StoreLabels::HomeFax)
        return QStringLiteral("fax-home");
    if (label == StoreLabels::OtherFax)
        return QStringLiteral("fax-other");
    return QString();
}

QString ExportLabels::kindKey(const QString &kind, const QString &label)
{
    if (label == StoreLabels::Work)
        return kind + QStringLiteral("-work");
    if (label == StoreLabels::Home)
        return kind + QStringLiteral("-home");
    if (label == StoreLabels::Other)
        return kind + QStringLiteral("-other");
    // A custom label such as "Boat" gets no key, even though the record builder accepts it under
    // "<kind>-other".
    return QString();
}

bool ExportLabels::isFaxLabel(const QString &label)
{
    return label == StoreLabels::WorkFax || label == StoreLabels::HomeFax || label == StoreLabels::OtherFax;
}
