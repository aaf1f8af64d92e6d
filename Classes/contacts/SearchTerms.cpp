/*
 * Both constructors go through one filter, so the given and the folded list keep equal length and
 * one index names the same word.
 */
#include "contacts/SearchTerms.h"

#include "contacts/FoldedText.h"

SearchTerms::SearchTerms(const QString &text)
    : m_text(text)
{
    addWord(text);
}

SearchTerms::SearchTerms(const QStringList &words)
    : m_isWordList(true)
{
    for (const QString &word : words)
        addWord(word);
}

void SearchTerms::addWord(const QString &word)
{
    const QString folded = FoldedText::fold(word);
    if (folded.isEmpty())
        return;
    m_words.append(word);
    m_foldedWords.append(folded);
}
