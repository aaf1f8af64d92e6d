#pragma once

#include <QString>
#include <QStringList>

// How the labels typed on the person card become contact labels, and which
// labels the suggestion popup offers. Only the store's own label keys are
// known labels; any other text is a custom label.
class PersonCardLabels
{
public:
    enum class Kind { Phone, Email, Url, Other };

    // The label for a text typed in the label field of a phone, e-mail or
    // URL entry: the first label of the kind whose shown name equals the
    // text in any case, else the text in lower case as a custom label.
    static QString labelForText(const QString &text, Kind kind);
    // The label for a text typed in the label field of a date block: an
    // empty text gives "birthday" in block 0 and the anniversary elsewhere;
    // "birthday", the anniversary and "other" are known in any case; any
    // other text is kept as typed (blanks around it removed).
    static QString dateLabelForText(const QString &text, qint64 dateBlock);

    // The shown names of the labels offered for a kind, sorted; for a date
    // label field only the anniversary.
    static QStringList getLabelsForSuggestion(Kind kind);
    static QStringList getLabelsForDateSuggestion();
    // The offered names that begin with the typed text, in any case, in the
    // list's order; an empty text keeps them all.
    static QStringList suggestionsForText(const QString &text, const QStringList &labels);

    // The label a date record carries while it has none.
    static inline const QString noLabel = QStringLiteral("wm_none");
    static inline const QString birthdayLabel = QStringLiteral("birthday");

private:
    static QStringList labelsTriedFirst(Kind kind);
};
