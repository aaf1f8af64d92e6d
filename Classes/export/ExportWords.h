#pragma once

#include <QString>

// Localised words that the export writers put into headers and cells.
class ExportWords
{
public:
    static QString text(const char *key);
    // The Bcc word: "person-bcc-short", or "person-bcc" where the short form
    // has no translation.
    static QString bccWord();
    // "person-to" for 1, "person-cc" for 2, the Bcc word for 3, else empty.
    static QString sendTypeWord(qint64 sendType);
};
