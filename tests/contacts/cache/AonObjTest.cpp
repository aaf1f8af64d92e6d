/*
 * Checks that AonObj gives back its texts exactly as they went in, however it holds them inside. A
 * table of awkward texts goes through construction, the getters and each setter in turn, always
 * compared field by field with null and empty told apart. Equality between entries is looser: it
 * compares texts, so null and empty count as the same there.
 */
#include <gtest/gtest.h>

#include "contacts/AonObj.h"

#include <QStringList>

namespace {

const QString sep = QStringLiteral("£§?");

// The values fill the fields in the order of AonObj::Field. std::copy does not check the target's
// size, so the list must not be longer than Texts.
AonObj::Texts textsOf(std::initializer_list<QString> values)
{
    AonObj::Texts texts;
    std::copy(values.begin(), values.end(), texts.begin());
    return texts;
}

// Every field as given, telling a null text from an empty one.
void expectSameTexts(const AonObj &entry, const AonObj::Texts &expected, const char *name)
{
    // The getters must stand in the order of AonObj::Field, since place i is compared with
    // expected[i].
    const QStringList got = {entry.personId(),  entry.displayFirstName(), entry.displayLastName(),
                             entry.firstName(), entry.lastName(),         entry.nickname(),
                             entry.company(),   entry.department(),       entry.searchPhone(),
                             entry.searchMail()};
    for (int i = 0; i < AonObj::FieldCount; ++i) {
        EXPECT_EQ(got.at(i), expected[i]) << name << " field " << i;
        // QString's == takes a null text and an empty one as equal, so the null state needs a
        // check of its own.
        EXPECT_EQ(got.at(i).isNull(), expected[i].isNull()) << name << " null of field " << i;
    }
}

} // namespace

TEST(AonObjTest, EveryTextComesBackAsItWasGiven)
{
    // 70000 characters are more than a 16-bit length can count (65535).
    const QString longText = QString(70000, QLatin1Char('x'));
    const struct
    {
        const char *name;
        AonObj::Texts texts;
    } cases[] = {
        {"plain", textsOf({"p1", "Anna Weber", "Anna Weber", "Anna", "Weber", "Ani", "Acme", "Sales",
                           sep + "+41790000001" + sep, sep + "anna@acme.ch" + sep + "a@b.ch" + sep})},
        {"display names differ, latin-1 letters",
         textsOf({"p2", "Zoë Müller", "Müller Zoë", "Zoë", "Müller", "", "", "", sep + sep, sep + sep})},
        {"wide characters", textsOf({"p3", "Ŝimon 李", "Ŝimon 李", "Ŝimon", "李", "", "", "Δ", sep + "1" + sep, ""})},
        {"search texts without their separators",
         textsOf({"p4", "", "", "", "", "", "", "", sep + "12", "a@b.ch" + sep})},
        {"null and empty texts",
         textsOf({QString(), QString(), QStringLiteral(""), QString(), "", QString(), "", QString(), QString(), ""})},
        {"null display last name beside an empty first",
         textsOf({"p6", "", QString(), "", "", "", "", "", "", ""})},
        {"a text longer than 65535 characters", textsOf({"p7", "Long", "Long", longText, "", "", "", "", "", ""})},
        {"only a separator", textsOf({"p8", "", "", "", "", "", "", "", sep, sep + sep + sep})},
    };
    for (const auto &c : cases) {
        const AonObj entry(c.texts, QStringLiteral("c1"));
        expectSameTexts(entry, c.texts, c.name);
        EXPECT_EQ(entry.containerId(), QStringLiteral("c1")) << c.name;
        EXPECT_TRUE(entry.personIdEquals(c.texts[AonObj::PersonId])) << c.name;
        EXPECT_FALSE(entry.personIdEquals(c.texts[AonObj::PersonId] + QLatin1Char('x'))) << c.name;
        // Starts out filled, so an id that was appended instead of assigned would show.
        QString into = QStringLiteral("left over");
        entry.personIdInto(into);
        EXPECT_EQ(into, c.texts[AonObj::PersonId]) << c.name;

        // Each setter changes its field only.
        for (int i = 0; i < AonObj::FieldCount; ++i) {
            // The change is made on a copy; the last check in this loop makes sure that the
            // original entry did not change along with it.
            AonObj changed = entry;
            AonObj::Texts expected = c.texts;
            expected[i] = QStringLiteral("new ") + QString::number(i);
            changed.setText(AonObj::Field(i), expected[i]);
            expectSameTexts(changed, expected, c.name);
            EXPECT_FALSE(changed == entry) << c.name << " field " << i;
            expectSameTexts(entry, c.texts, c.name);
        }
    }
}

TEST(AonObjTest, DefaultsAreEmptyTextsAndEqualityIsByText)
{
    const AonObj blank;
    expectSameTexts(blank, textsOf({"", "", "", "", "", "", "", "", "", ""}), "default");
    EXPECT_FALSE(blank.containerId().isNull());
    // A null id matches the empty id of a blank entry.
    EXPECT_TRUE(blank.personIdEquals(QString()));

    // A null text equals an empty one, as two texts compare.
    AonObj withNull;
    withNull.setNickname(QString());
    EXPECT_TRUE(withNull == blank);
    EXPECT_TRUE(withNull.nickname().isNull());

    // The container counts in equality too, although it is not among the texts.
    AonObj other;
    other.setContainerId(QStringLiteral("c2"));
    EXPECT_FALSE(other == blank);
}
