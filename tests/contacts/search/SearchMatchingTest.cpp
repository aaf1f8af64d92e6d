#include <gtest/gtest.h>

#include "contacts/FoldedText.h"
#include "contacts/PersonObj.h"
#include "contacts/SearchMatching.h"

namespace {

using Words = QStringList;

TEST(SearchMatchingTest, foldingIgnoresCaseAndDiacritics)
{
    EXPECT_EQ(FoldedText::fold("ZÜRICH Élodie Øre İstanbul"), "zurich elodie øre istanbul");
    // Already decomposed marks vanish too.
    EXPECT_EQ(FoldedText::fold(QString::fromUtf8("Zu\u0308rich")), "zurich");
    EXPECT_EQ(FoldedText::fold(QString::fromUtf8("😀Ä")), QString::fromUtf8("😀a"));

    const FoldedText text(QString::fromUtf8("Herr Müller-Lüdenscheidt"));
    const FoldedText::Range hit = text.find("mull", 0);
    EXPECT_EQ(hit.position, 5);
    EXPECT_EQ(hit.length, 4);
    const FoldedText::Range second = text.find("lu", 6);
    EXPECT_EQ(second.position, 12);
    EXPECT_EQ(second.length, 2);
    EXPECT_FALSE(text.find("lu", 13).found());

    // A match that ends on a decomposed letter covers its mark as well.
    const FoldedText decomposed(QString::fromUtf8("Jose\u0301 Sa"));
    EXPECT_EQ(decomposed.find("jose", 0).length, 5);
}

// Texts folded side by side (as a list load folds every contact's fields
// into one block) read as each folded alone, whatever they mix.
TEST(SearchMatchingTest, textsFoldedSideBySideReadAsEachAlone)
{
    const QStringList texts = {QString(), QStringLiteral("Plain ASCII 0-9 @[]{}"), QStringLiteral("ÄÖÜ ß Ǆ ﬁ"),
                               QString::fromUtf8("Zu\u0308rich Jose\u0301"), QString::fromUtf8("a😀B\U0001D400c"),
                               QStringLiteral("İstanbul ΣΑΣ Ωmega"), QString(QChar(0xD800)) + QStringLiteral("X")};
    QString block = QStringLiteral("before|");
    QString expected = block;
    for (const QString &text : texts) {
        FoldedText::appendFolded(text, block);
        expected += FoldedText(text).folded();
        EXPECT_EQ(FoldedText::fold(text), FoldedText(text).folded()) << text.toStdString();
    }
    EXPECT_EQ(block, expected);
}

struct MatchCase
{
    const char *what;
    QString text;
    SearchTerms terms;
    bool search;
    bool found;
};

TEST(SearchMatchingTest, searchNeedsEveryWordFoundAnyWord)
{
    const MatchCase cases[] = {
        {"diacritic and case in the search", "Francois Muller", QString("MÜL"), true, true},
        {"diacritic and case in the text", "François MÜLLER", QString("muller"), true, true},
        {"no match", "Anna", QString("bert"), false, false},
        {"single empty text", "Anna", QString(""), false, true},
        {"both words", "Anna Muster", Words{"anna", "", "must"}, true, true},
        {"one word of two", "Anna Beispiel", Words{"anna", "", "must"}, false, true},
        {"no word", "Anna", Words{"x", "y"}, false, false},
        {"empty list", "Anna", Words{}, true, false},
        {"list of empty words", "Anna", Words{"", ""}, true, false},
        {"a lone combining mark is no word", "Anna", QString::fromUtf8("\u0301"), false, true},
    };
    for (const MatchCase &c : cases) {
        EXPECT_EQ(SearchMatching::search(c.text, c.terms), c.search) << c.what;
        EXPECT_EQ(SearchMatching::found(c.text, c.terms), c.found) << c.what;
    }
}

TEST(SearchMatchingTest, phonesFoundByDigitsAndShownAsEntered)
{
    PersonObj person;
    person.setValuePhone("+41 (44) 123 45 67£§?079 555 12 34");
    person.setSearchPhone("+41441234567£§?0795551234");
    person.setValueMail("anna@example.com£§?a.muster@work.ch");

    EXPECT_EQ(SearchMatching::foundPhoneMailForObject(person, QString("4412")), "+41 (44) 123 45 67");
    EXPECT_EQ(SearchMatching::foundPhoneMailForObject(person, QString("0795")), "079 555 12 34");
    EXPECT_EQ(SearchMatching::foundPhoneMailForObject(person, QString("MUSTER")), "a.muster@work.ch");
    EXPECT_EQ(SearchMatching::foundPhoneMailForObject(person, Words{"0795", "anna"}),
              "079 555 12 34, anna@example.com");
    EXPECT_EQ(SearchMatching::foundPhoneMailForObject(person, QString("zebra")), "");

    // Searchable values without a shown twin are not shown.
    person.setSearchPhone("+41441234567£§?0795551234£§?0315550000");
    EXPECT_EQ(SearchMatching::foundPhoneMailForObject(person, QString("555")), "079 555 12 34");
}

TEST(SearchMatchingTest, snippetStartsAtTheWordThatHoldsTheHit)
{
    // 100 characters, the only hit at 40, the last blank before it at 35.
    const QString note = QString(35, 'a') + " bcdezebra" + QString(55, 'c');
    ASSERT_EQ(note.size(), 100);
    ASSERT_EQ(note.indexOf("zebra"), 40);
    EXPECT_EQ(SearchMatching::stringFound(note, QString("zebra")), note.mid(36, 20) + "...");

    // Within the first 15 characters and no blank before: from the start.
    const QString early = "abcdeZebra and more text that goes on";
    EXPECT_EQ(SearchMatching::stringFound(early, QString("zebra")), early.left(20) + "...");

    // The word begins too far before the hit: the snippet starts at the hit.
    const QString far = "abc " + QString(26, 'x') + "zebra and a tail";
    EXPECT_EQ(SearchMatching::stringFound(far, QString("zebra")), "zebra and a tail");

    // Near the end of a part the rest of the part is shown, as written.
    EXPECT_EQ(SearchMatching::stringFound("Bahnhofstrasse 1 8001 Zürich£§+Hauptgasse 2", QString("zurich")),
              "Zürich");

    // A search word longer than the window is shown whole.
    const QString longWord = "Donaudampfschifffahrtsgesellschaft";
    EXPECT_EQ(SearchMatching::stringFound(longWord + " und Kapitän", longWord), longWord + "...");
}

TEST(SearchMatchingTest, snippetsAcrossPartsAndWords)
{
    EXPECT_EQ(SearchMatching::stringFound("zebra one£§+zebra two£§+zebra three£§+zebra four", QString("zebra")),
              "zebra one, zebra two, zebra three");
    EXPECT_EQ(SearchMatching::stringFound("zebra zebra zebra zebra", QString("zebra")),
              "zebra zebra zebra ze..., zebra zebra zebra, zebra zebra");
    // The next word is searched in what the previous one left of the part;
    // every part starts whole.
    EXPECT_EQ(SearchMatching::stringFound("alpha beta£§+beta alpha", Words{"beta", "alpha"}),
              "beta, beta alpha, alpha");
}

TEST(SearchMatchingTest, nothingFoundIsNoResult)
{
    EXPECT_EQ(SearchMatching::stringFound("Anna Muster£§+Zürich", QString("zebra")), std::nullopt);
    EXPECT_EQ(SearchMatching::stringFound("", QString("zebra")), std::nullopt);
    EXPECT_EQ(SearchMatching::stringFound("Anna", QString("")), std::nullopt);
    EXPECT_EQ(SearchMatching::stringFound("Anna", Words{"", ""}), std::nullopt);
}

} // namespace
