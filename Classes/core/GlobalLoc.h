#pragma once

#include <QString>

// Lookup in the program's string tables. Keys are the source texts of two
// translation contexts: "Global" for common words (buttons, counting words,
// the about window) and "Localizable", the default table for everything
// else. A lookup that returns the key itself means the key is untranslated;
// there is no other marker. Safe to call from any thread once the tables
// are installed (Translations::install).
class GlobalLoc
{
public:
    static inline const char *const globalTable = "Global";
    static inline const char *const defaultTable = "Localizable";

    // The "Global" text of a key, else its default-table text, both of the
    // chosen language; English fills what it lacks.
    static QString text(const QString &key);
    // True when the chosen language's own "Global" table translates the
    // key (English beneath does not count).
    static bool exists(const QString &key);
    // The default-table text of a key (the key itself when untranslated).
    static QString localized(const QString &key);

    // A menu title as shown: translated, with "XY" standing for the product.
    static QString translatedTitle(const QString &title);

private:
    static QString lookup(const char *table, const QString &key);
};
