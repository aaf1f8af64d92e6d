#include <gtest/gtest.h>

#include "core/GlobalLoc.h"
#include "LanguageTables.h"
#include "core/Translations.h"

#include <QCoreApplication>
#include <QTranslator>

namespace {

QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

// Made-up keys for the lookup rules: the chosen language, above English.
class GlobalLocTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(rules.installed, u8("eo")); }

    LanguageTables rules{u8("eo")};
};

} // namespace

TEST_F(GlobalLocTest, GlobalTableComesFirst)
{
    const struct { const char *key; const char *text; bool exists; } cases[] = {
        {"both-tables", "from Global", true},
        {"global-only", "Global only", true},
        {"default-only", "default only", false},
        {"no-such-key", "no-such-key", false},
        // These keys never fall back to the default table.
        {"ask-help", "ask-help", false},
        {"app", "app", false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(GlobalLoc::text(u8(c.key)), u8(c.text)) << c.key;
        EXPECT_EQ(GlobalLoc::exists(u8(c.key)), c.exists) << c.key;
    }
    EXPECT_EQ(GlobalLoc::localized(u8("both-tables")), u8("from default"));
    EXPECT_EQ(GlobalLoc::localized(u8("ask-help")), u8("Help me"));
}

TEST_F(GlobalLocTest, MenuTitlesShowTheProductName)
{
    const struct { const char *title; const char *shown; } cases[] = {
        {"menu-about", "About Vendaro"},            // default table
        {"menu-hide", "Hide Vendaro"},              // only in Global
        {"menu-twice", "Vendaro and Vendaro"},      // every placeholder
        {"XY Help", "Vendaro Help"},                // untranslated title
        {"more-feedback", "Feedback & Ideas (E-Mail)"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GlobalLoc::translatedTitle(u8(c.title)), u8(c.shown)) << c.title;
    EXPECT_FALSE(GlobalLoc::translatedTitle(QString()).isNull());
}

TEST(TranslationsTest, ChoosesALanguageWithTablesAndKeepsEnglishBeneath)
{
    const struct { const char *asked; const char *installed; } cases[] = {
        {"en", "en"}, {"en_GB", "en"}, {"ru", "ru"}, {"ru_RU", "ru"}, {"pl_PL", "pl"},
        {"de_DE", "en"}, {"xx", "en"},
    };
    for (const auto &c : cases) {
        LanguageTables tables(u8(c.asked));
        EXPECT_EQ(tables.installed, u8(c.installed)) << c.asked;
    }
    // Polish lacks the birthday words: English shows instead of the key.
    LanguageTables polish(u8("pl"));
    EXPECT_EQ(GlobalLoc::text(u8("cnt-birthdays")), u8("birthdays"));
    EXPECT_EQ(GlobalLoc::text(u8("cnt-contacts")), u8("kontaktów"));
}

// Whether a text is translated is a question about the chosen language: the
// English beneath it answers only for texts it lacks.
TEST(TranslationsTest, TranslatedMeansTranslatedInTheChosenLanguage)
{
    LanguageTables english(u8("en"));
    EXPECT_TRUE(GlobalLoc::exists(u8("cnt-birthdays"))) << "English chosen";
    {
        LanguageTables polish(u8("pl"));
        EXPECT_FALSE(GlobalLoc::exists(u8("cnt-birthdays")));
        EXPECT_TRUE(GlobalLoc::exists(u8("cnt-contacts")));
    }
    // The chosen language's default table comes before English "Global".
    LanguageTables rules(u8("eo"));
    EXPECT_EQ(GlobalLoc::text(u8("cnt-birthday")), u8("naskiĝtago"));
    EXPECT_EQ(GlobalLoc::text(u8("cnt-birthdays")), u8("birthdays"));
    EXPECT_FALSE(GlobalLoc::exists(u8("cnt-birthday")));
}

// Every key the text utilities and the lookup use must be in the English
// tables. The translator is asked directly: an English text may equal its key.
TEST(TranslationsTest, EnglishIsCompleteForTheKeysInUse)
{
    QTranslator english;
    ASSERT_TRUE(english.load(u8(":/translations/vendaro_en.qm")));
    const struct { const char *table; const char *key; } keys[] = {
        {"Global", "cnt-contact"}, {"Global", "cnt-contacts"},
        {"Global", "cnt-recipient"}, {"Global", "cnt-recipients"},
        {"Global", "cnt-birthday"}, {"Global", "cnt-birthdays"},
        {"Localizable", "lang"}, {"Localizable", "entry"}, {"Localizable", "entries"},
        {"Localizable", "more-feedback"}, {"Localizable", "Email"},
    };
    for (const auto &k : keys)
        EXPECT_FALSE(english.translate(k.table, k.key).isEmpty()) << k.table << " " << k.key;
    EXPECT_EQ(english.translate("Localizable", "lang"), u8("en"));
}
