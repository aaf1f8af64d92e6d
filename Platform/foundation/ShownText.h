#pragma once

#include <QString>

// Texts from contact data can be huge (a note of 30 MB is a valid card), and
// laying such a text out in a label holds the window for minutes. What a
// label shows is cut to a length no one reads on screen anyway; the full
// text stays in the file and in the editor of its field.
class ShownText
{
public:
    // Characters a label lays out at most.
    static constexpr qsizetype maximumLength = 10000;

    // The text when it is short enough, else its beginning followed by "…",
    // never splitting a character made of two code units.
    static QString cut(const QString &text, qsizetype maximum = maximumLength);
};
