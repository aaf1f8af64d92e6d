#pragma once

#include <QString>

// How the label words of field keys ("work", "home", "other", "mobile",
// "iphone", "pager") meet the labels the contact store keeps. The store has
// no key of its own for the iPhone label: cards carry it as the label text
// "iPhone", which is matched regardless of case.
class ExportLabels
{
public:
    static inline const QString iPhoneLabel = QStringLiteral("iPhone");

    // The store label of a label word; empty for any other word.
    static QString labelForWord(const QString &word);
    static bool isPlainLabelWord(const QString &word);

    static bool isIPhone(const QString &label);
    // The field key that a phone (or fax) number with this label fills;
    // empty for labels without key (main, custom labels, none).
    static QString phoneKey(const QString &label);
    // The key of an e-mail, URL, instant-message or postal value of the kind:
    // work, home, or "<kind>-other" only for the Other label.
    static QString kindKey(const QString &kind, const QString &label);
    static bool isFaxLabel(const QString &label);
};
