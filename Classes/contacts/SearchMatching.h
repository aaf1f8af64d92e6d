#pragma once

#include "contacts/SearchTerms.h"

#include <QString>
#include <optional>

class PersonObj;

// The search field's matching: containment tests that ignore case and
// diacritics, the phone numbers and e-mail addresses of a person that
// match, and short hit snippets cut out of long texts. Stateless; the list
// calls it on its search thread.
class SearchMatching
{
public:
    // Every word required. A single empty text is found nowhere; a list
    // without words is found everywhere.
    static bool search(const QString &text, const SearchTerms &terms);
    // Any word sufficient. A single empty text is found everywhere; a list
    // without words nowhere.
    static bool found(const QString &text, const SearchTerms &terms);

    // The matching phone numbers (matched by their digits, shown as
    // entered) and e-mail addresses of the person, joined by ", ".
    static QString foundPhoneMailForObject(const PersonObj &person, const SearchTerms &terms);

    // Up to three snippets around the hits in a text whose parts are joined
    // by "£§+", joined by ", "; nothing when there is no hit.
    static std::optional<QString> stringFound(const QString &text, const SearchTerms &terms);

private:
    static void appendFoundValues(QStringList &answer, const QString &searched, const QString &shown,
                                  const SearchTerms &terms);
};
