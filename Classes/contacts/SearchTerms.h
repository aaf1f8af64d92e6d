#pragma once

#include <QString>
#include <QStringList>

// What the user searches for: one text, or a list of words (the search
// text split at blanks). The words are folded once here, so that a search
// over many contacts folds only the contacts' texts. Words that fold to
// nothing (empty, or only combining marks) are ignored.
class SearchTerms
{
public:
    // Implicit, so that callers pass a text or a word list as they have it.
    SearchTerms(const QString &text);
    SearchTerms(const QStringList &words);

    bool isWordList() const { return m_isWordList; }
    // The single search text; empty for a word list.
    QString text() const { return m_text; }

    // The words that take part in matching, as given and folded, pairwise.
    const QStringList &words() const { return m_words; }
    const QStringList &foldedWords() const { return m_foldedWords; }

private:
    void addWord(const QString &word);

    bool m_isWordList = false;
    QString m_text;
    QStringList m_words;
    QStringList m_foldedWords;
};
