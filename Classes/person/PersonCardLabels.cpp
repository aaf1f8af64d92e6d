/*
 * Translates between the label texts of the person card and the label keys of the contact store. A
 * typed text is compared in lower case with the shown name of each candidate key; a match gives
 * the key, and otherwise the text itself becomes the label. For the suggestions the keys are
 * turned into shown names, which can then be narrowed by the typed beginning.
 */
#include "person/PersonCardLabels.h"

#include "contactstore/StoreLabels.h"
#include "core/TextUtils.h"

#include <QCollator>

#include <algorithm>

namespace {

QStringList commonLabels()
{
    return {StoreLabels::Home, StoreLabels::Work, StoreLabels::Other, StoreLabels::School};
}

QString shownLower(const QString &label)
{
    return StoreLabels::localizedStringForLabel(label).toLower();
}

} // namespace

QStringList PersonCardLabels::labelsTriedFirst(Kind kind)
{
    switch (kind) {
    case Kind::Phone:
        // The pager is offered with the phone labels, so choosing it must
        // give the pager label, not a custom text of the same name.
        return {StoreLabels::Mobile,  StoreLabels::Main,     StoreLabels::HomeFax,
                StoreLabels::WorkFax, StoreLabels::OtherFax, StoreLabels::Pager};
    case Kind::Url:
        return {StoreLabels::HomePage};
    case Kind::Email:
    case Kind::Other:
        break;
    }
    return {};
}

QString PersonCardLabels::labelForText(const QString &text, Kind kind)
{
    const QString typed = text.toLower();
    // The kind's own labels come first, so they win when a common label has the same shown name.
    for (const QString &label : labelsTriedFirst(kind) + commonLabels()) {
        if (shownLower(label) == typed)
            return label;
    }
    return typed;
}

QString PersonCardLabels::dateLabelForText(const QString &text, qint64 dateBlock)
{
    const QString trimmed = TextUtils::truncate(text);
    if (trimmed.isEmpty())
        return dateBlock == 0 ? birthdayLabel : StoreLabels::Anniversary;
    const QString typed = trimmed.toLower();
    // The birthday is matched by its key, not by a localized name: "Birthday" gives "birthday",
    // while a translated word for it stays a custom label.
    if (typed == birthdayLabel)
        return birthdayLabel;
    if (typed == shownLower(StoreLabels::Anniversary))
        return StoreLabels::Anniversary;
    if (typed == shownLower(StoreLabels::Other))
        return StoreLabels::Other;
    return trimmed;
}

QStringList PersonCardLabels::getLabelsForSuggestion(Kind kind)
{
    QStringList labels = commonLabels() + labelsTriedFirst(kind);
    for (QString &label : labels)
        label = StoreLabels::localizedStringForLabel(label);
    QCollator collator;
    // Sorting comes after the localizing, so the order follows the shown names by the locale's
    // rules.
    std::sort(labels.begin(), labels.end(), collator);
    return labels;
}

QStringList PersonCardLabels::getLabelsForDateSuggestion()
{
    return {StoreLabels::localizedStringForLabel(StoreLabels::Anniversary)};
}

QStringList PersonCardLabels::suggestionsForText(const QString &text, const QStringList &labels)
{
    const QString typed = text.toLower();
    QStringList matching;
    for (const QString &label : labels) {
        if (label.size() >= typed.size() && label.left(typed.size()).toLower() == typed)
            matching.append(label);
    }
    return matching;
}
