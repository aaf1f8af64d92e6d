#pragma once

#include "core/Translations.h"

// Installs the tables of one language for the life of a test and English
// again afterwards, so tests cannot leak their language into each other.
class LanguageTables
{
public:
    explicit LanguageTables(const QString &language) { installed = Translations::install(language); }
    ~LanguageTables() { Translations::install(QStringLiteral("en")); }
    LanguageTables(const LanguageTables &) = delete;
    LanguageTables &operator=(const LanguageTables &) = delete;

    QString installed;
};
