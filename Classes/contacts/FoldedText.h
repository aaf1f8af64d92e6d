#pragma once

#include <QList>
#include <QString>

// A text folded for matching that ignores case and diacritics: every
// character is decomposed, its combining marks dropped and the rest case
// folded ("Zürich" and "ZURICH" both become "zurich"). The folded text
// remembers where each of its characters came from, so that a match is
// reported as a range of the original text. Positions are UTF-16 units.
class FoldedText
{
public:
    struct Range
    {
        qsizetype position = -1;
        qsizetype length = 0;
        bool found() const { return position >= 0; }
    };

    explicit FoldedText(const QString &text);

    // The folded form alone, for needles and plain containment tests.
    static QString fold(const QString &text);
    // The folded form appended to `out`, for texts kept side by side.
    static void appendFolded(QStringView text, QString &out);

    const QString &folded() const { return m_folded; }

    // The first match of an already folded needle that begins at or after
    // `from` in the original text, as a range of the original text.
    Range find(const QString &foldedNeedle, qsizetype from) const;

private:
    template <typename Sink>
    static void foldInto(QStringView text, Sink &&sink);

    QString m_folded;
    // For every unit of m_folded: where its source character begins and
    // ends in the original (marks dropped after it count to its end).
    QList<qsizetype> m_starts;
    QList<qsizetype> m_ends;
};
