/*
 * Checks how the text typed into a label field is turned into a label, and which labels are
 * suggested while typing. Text that matches a known label of its kind, in any case, becomes the
 * store's constant; other text stays as a custom label. Dates have their own function with
 * different rules for blanks, case and empty text. The suggestion lists depend on the kind too,
 * and the typed text then filters them.
 */
#include "person/PersonCardLabels.h"

#include "contactstore/StoreLabels.h"

#include "../support/PersonTestSupport.h"

#include <gtest/gtest.h>

namespace {

using Kind = PersonCardLabels::Kind;

TEST(PersonCardLabels, TypedTextBecomesAStoreLabelOrACustomOne)
{
    struct Case
    {
        const char *typed;
        Kind kind;
        QString label;
    };
    // The whole text is compared, without trimming: Home with a trailing blank misses the store
    // label and becomes the custom label "home ". Custom labels come out in lower case, so Office
    // turns into office.
    const Case cases[] = {
        {"Mobile", Kind::Phone, StoreLabels::Mobile},
        {"MOBILE", Kind::Phone, StoreLabels::Mobile},
        {"home fax", Kind::Phone, StoreLabels::HomeFax},
        {"Pager", Kind::Phone, StoreLabels::Pager},
        {"work", Kind::Email, StoreLabels::Work},
        {"School", Kind::Url, StoreLabels::School},
        {"homepage", Kind::Url, StoreLabels::HomePage},
        // A phone label is no e-mail label.
        {"mobile", Kind::Email, QStringLiteral("mobile")},
        {"Office", Kind::Phone, QStringLiteral("office")},
        {"Home ", Kind::Phone, QStringLiteral("home ")},
        {"", Kind::Phone, QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PersonCardLabels::labelForText(QString::fromUtf8(c.typed), c.kind), c.label) << c.typed;
}

TEST(PersonCardLabels, DateLabels)
{
    struct Case
    {
        const char *typed;
        qint64 block;
        QString label;
    };
    // Blanks at both ends are dropped here, and a custom label keeps its case. Without any text
    // the block decides: block 0 gives birthday, block 3 gives the anniversary label.
    const Case cases[] = {
        {"", 0, QStringLiteral("birthday")},
        {"  \t", 0, QStringLiteral("birthday")},
        {"", 3, StoreLabels::Anniversary},
        {"Birthday", 2, QStringLiteral("birthday")},
        {" Anniversary ", 1, StoreLabels::Anniversary},
        {"OTHER", 1, StoreLabels::Other},
        {" Wedding day ", 1, QStringLiteral("Wedding day")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PersonCardLabels::dateLabelForText(QString::fromUtf8(c.typed), c.block), c.label) << c.typed;
}

TEST(PersonCardLabels, SuggestionsOfferTheStoreKeysOfEachKind)
{
    EXPECT_EQ(PersonCardLabels::getLabelsForSuggestion(Kind::Phone).size(), 10);
    EXPECT_EQ(PersonCardLabels::getLabelsForSuggestion(Kind::Email),
              QStringList({QStringLiteral("home"), QStringLiteral("other"), QStringLiteral("school"),
                           QStringLiteral("work")}));
    EXPECT_EQ(PersonCardLabels::getLabelsForSuggestion(Kind::Url).size(), 5);
    // Birthday and other are recognised when typed as a date label, but they are not offered.
    EXPECT_EQ(PersonCardLabels::getLabelsForDateSuggestion(), QStringList({QStringLiteral("anniversary")}));
}

TEST(PersonCardLabels, SuggestionsMatchTheBeginningInAnyCase)
{
    const QStringList phone = PersonCardLabels::getLabelsForSuggestion(Kind::Phone);
    EXPECT_EQ(PersonCardLabels::suggestionsForText(QStringLiteral("mo"), phone), QStringList({QStringLiteral("mobile")}));
    EXPECT_EQ(PersonCardLabels::suggestionsForText(QStringLiteral("MO"), phone), QStringList({QStringLiteral("mobile")}));
    EXPECT_EQ(PersonCardLabels::suggestionsForText(QStringLiteral("home"), phone),
              QStringList({QStringLiteral("home"), QStringLiteral("home fax")}));
    // Empty text filters nothing out and keeps the order of the list.
    EXPECT_EQ(PersonCardLabels::suggestionsForText(QString(), phone), phone);
    // A trailing blank matches only where a label has one at that place.
    EXPECT_EQ(PersonCardLabels::suggestionsForText(QStringLiteral("home "), phone),
              QStringList({QStringLiteral("home fax")}));
    EXPECT_TRUE(PersonCardLabels::suggestionsForText(QStringLiteral("main "), phone).isEmpty());
    // The label has to begin with the typed text, not the other way round, so text longer than
    // mobile finds nothing.
    EXPECT_TRUE(PersonCardLabels::suggestionsForText(QStringLiteral("mobile phone"), phone).isEmpty());
    const QStringList date = PersonCardLabels::getLabelsForDateSuggestion();
    EXPECT_TRUE(PersonCardLabels::suggestionsForText(QStringLiteral("wed"), date).isEmpty());
}

} // namespace
