/*
 * Tests a text against search terms and builds the text shown for a hit. The yes/no tests fold the
 * text once and look for the folded words in it: one demands all of them, the other is content
 * with one. The phone and mail lookup pairs searched values with shown ones by position and keeps
 * those that pass the looser test. The snippet builder finds hits through folding but cuts from
 * the unfolded text, so hit positions must index the original part.
 */
#include "contacts/SearchMatching.h"

#include "contacts/FoldedText.h"
#include "contacts/PersonObj.h"
#include "core/StoredFormats.h"

namespace {

// Snippets show this many characters, or the whole search word when longer.
constexpr qsizetype snippetWidth = 20;
// A hit this close to the start of its word shows the word from its start.
constexpr qsizetype wordStartReach = 15;
constexpr int maxSnippets = 3;

const QString snippetSeparator = QStringLiteral(", ");
const QString ellipsis = QStringLiteral("...");

} // namespace

bool SearchMatching::search(const QString &text, const SearchTerms &terms)
{
    // Without folded words the terms decide alone, and found() gives the opposite answer for the
    // same terms.
    if (terms.foldedWords().isEmpty())
        return terms.isWordList();
    const QString folded = FoldedText::fold(text);
    for (const QString &word : terms.foldedWords()) {
        if (!folded.contains(word))
            return false;
    }
    return true;
}

bool SearchMatching::found(const QString &text, const SearchTerms &terms)
{
    if (terms.foldedWords().isEmpty())
        return !terms.isWordList();
    const QString folded = FoldedText::fold(text);
    for (const QString &word : terms.foldedWords()) {
        if (folded.contains(word))
            return true;
    }
    return false;
}

void SearchMatching::appendFoundValues(QStringList &answer, const QString &searched, const QString &shown,
                                       const SearchTerms &terms)
{
    if (searched.size() <= 1)
        return;
    // Splitting keeps empty pieces, so an index means the same value in both lists: a hit in piece
    // 2 shows value 2.
    const QStringList pieces = searched.split(StoredFormats::searchSeparator);
    const QStringList shownValues = shown.split(StoredFormats::searchSeparator);
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        // A searched value without its shown twin has nothing to show.
        if (i < shownValues.size() && found(pieces.at(i), terms))
            answer.append(shownValues.at(i));
    }
}

QString SearchMatching::foundPhoneMailForObject(const PersonObj &person, const SearchTerms &terms)
{
    QStringList answer;
    // Phones are matched in their search form but shown as stored; mail addresses serve as both.
    appendFoundValues(answer, person.searchPhone(), person.valuePhone(), terms);
    appendFoundValues(answer, person.valueMail(), person.valueMail(), terms);
    return answer.join(snippetSeparator);
}

std::optional<QString> SearchMatching::stringFound(const QString &text, const SearchTerms &terms)
{
    if (text.isEmpty() || terms.foldedWords().isEmpty())
        return std::nullopt;

    qsizetype window = snippetWidth;
    int snippets = 0;
    QString answer;
    for (const QString &part : text.split(StoredFormats::joinSeparator)) {
        const FoldedText folded(part);
        // The rest of the part still searched ("the current part") begins
        // at `rest`; positions below are counted from there.
        qsizetype rest = 0;
        // The rest carries over from word to word, so a later word is found only behind the hits
        // of earlier ones in this part.
        for (qsizetype w = 0; w < terms.words().size(); ++w) {
            const qsizetype wordLength = terms.words().at(w).size();
            for (FoldedText::Range hit = folded.find(terms.foldedWords().at(w), rest); hit.found();
                 hit = folded.find(terms.foldedWords().at(w), rest)) {
                const qsizetype h = hit.position - rest;
                qsizetype start = h;
                qsizetype span = window;
                // A hit beyond the start of the rest has a position of at least 1, so the backward
                // search never gets -1, which would mean the end of the part.
                if (h > 0) {
                    const qsizetype blankAt = part.lastIndexOf(QLatin1Char(' '), hit.position - 1);
                    const qsizetype b = blankAt >= rest ? blankAt - rest : -1;
                    if (b < 0) {
                        if (h < wordStartReach) {
                            start = 0;
                            span = window + h;
                        }
                    } else if (b > h - wordStartReach) {
                        // In "Anna Maria Berg" a hit on "ria" has h 7 and b 4, so the snippet
                        // starts at 5, with "Maria".
                        start = b + 1;
                        span = window + h - b + 1;
                    }
                }
                window = span < wordLength ? wordLength : snippetWidth;

                const qsizetype restLength = part.size() - rest;
                // The dots mark only text cut off behind: from start 5 in 15 characters, 25 passes
                // the end and none are added.
                const QString snippet = start + window < restLength ? part.mid(rest + start, window) + ellipsis
                                                                    : part.mid(rest + start);
                answer = answer.isEmpty() ? snippet : answer + snippetSeparator + snippet;
                // The limit counts across all parts and words.
                if (++snippets == maxSnippets)
                    return answer;
                rest = hit.position + hit.length;
            }
        }
    }
    if (answer.isEmpty())
        return std::nullopt;
    return answer;
}
