#pragma once

#include <QString>

// Installs the compiled-in string tables. English is always installed, so a
// key that a partial translation lacks still shows its English text; the
// tables of the chosen language, when the program has them, lie above it.
// Call on the main thread after the application object exists, before any
// text is looked up; calling again replaces the earlier choice.
class Translations
{
public:
    // `language` is a code such as "de" or "pt_BR"; empty means the system's
    // user-interface languages in order of preference. Returns the language
    // whose tables are on top ("en" when only English applies), or the
    // empty text when not even English could be loaded.
    static QString install(const QString &language = QString());

    // The text of a key in the tables on top only (the chosen language's,
    // or English when English is on top); empty when they lack it. Whether a
    // text "is translated" is asked here: English beneath would otherwise
    // answer for every language.
    static QString chosenText(const char *context, const QString &key);
};
