/*
 * Checks the text helpers against exact expected results: cleaning and testing strings, numbers as
 * text, links, counted nouns, JSON, digests and measured sizes. Where many inputs go through one
 * function they sit in a table, and a failing row prints its input. Expected strings pass through
 * u8, so non-ASCII literals are read as UTF-8. Results that depend on the language are checked
 * while a LanguageTables object for that language is alive, so it has to be built before the call.
 */
#include <gtest/gtest.h>

#include "foundation/Archive.h"
#include "LanguageTables.h"
#include "contactstore/StoreLabels.h"
#include "core/TextUtils.h"

#include <QFont>
#include <QJsonDocument>
#include <QSet>
#include <QtNumeric>
#include <QRegularExpression>
#include <QUrlQuery>

#include <cmath>

namespace {
// Gives a non-null string even for "". Since Qt compares a null and an empty QString as equal, the
// tests call isNull() separately where the difference matters.
QString u8(const char *text)
{
    return QString::fromUtf8(text);
}
} // namespace

TEST(TextUtilsTest, NilGuardsAndSqlText)
{
    EXPECT_FALSE(TextUtils::stringWithString(QString()).isNull());
    EXPECT_EQ(TextUtils::stringWithString(u8("a")), u8("a"));

    // The cast lets the cases pass plain literals, with raw bytes written as escapes, to a
    // function that takes unsigned characters.
    const auto sql = [](const char *bytes) {
        return TextUtils::stringFromSqlText(reinterpret_cast<const unsigned char *>(bytes));
    };
    EXPECT_EQ(sql("Grüße"), u8("Grüße"));
    EXPECT_FALSE(sql(nullptr).isNull());
    EXPECT_EQ(sql(nullptr), u8(""));
    // One bad byte discards the whole text: the valid "ab" in front is not kept, and no
    // replacement character appears.
    EXPECT_EQ(sql("ab\xff\xfe"), u8(""));  // not UTF-8
    EXPECT_EQ(sql("\xc3"), u8(""));        // cut inside a character
    EXPECT_FALSE(sql("").isNull());
}

TEST(TextUtilsTest, TrimmingAndCharacterTests)
{
    // The line break is not a blank here, so trimming from the right stops at once and the
    // no-break space before it stays too.
    EXPECT_EQ(TextUtils::truncate(u8(" \t a b\u00a0\n")), u8("a b\u00a0\n")); // line break stays
    EXPECT_EQ(TextUtils::truncate(u8("\u00a0x\u2003")), u8("x"));           // Unicode blanks
    // Marks go from both ends until a letter or digit is met. The comma inside stays, but the full
    // stop of "Jr." is at the end once the closing marks are gone, so it is cut as well.
    EXPECT_EQ(TextUtils::truncateSpecial(u8("«…Müller, Jr.»!? ")), u8("Müller, Jr"));
    EXPECT_EQ(TextUtils::truncateSpecial(u8("€ 5 +")), u8("5"));
    EXPECT_EQ(TextUtils::truncateSpecial(u8("-.-")), u8(""));

    // The first argument is looked for in the second. An empty search text counts as not found,
    // the opposite of QString::contains.
    EXPECT_TRUE(TextUtils::existsInString(u8("b£§"), u8("ab£§-c")));
    EXPECT_FALSE(TextUtils::existsInString(u8(""), u8("abc")));
    EXPECT_FALSE(TextUtils::existsInString(QString(), u8("abc")));
    EXPECT_FALSE(TextUtils::existsInString(u8("x"), u8("abc")));

    // The second argument is a set of characters to keep, not a text to find; what is kept stays
    // in its order.
    EXPECT_EQ(TextUtils::extractFromString(u8("+49 (30) 12-34"), u8("+0123456789")), u8("+49301234"));
    EXPECT_EQ(TextUtils::extractFromString(u8(""), u8("abc")), u8(""));

    EXPECT_EQ(TextUtils::firstUppercase(u8("a")), u8("A"));
    EXPECT_EQ(TextUtils::firstUppercase(u8("ärger ist")), u8("Ärger ist"));
    EXPECT_EQ(TextUtils::firstUppercase(u8("mcDonald")), u8("McDonald")); // the rest unchanged
    EXPECT_EQ(TextUtils::firstUppercase(u8("")), u8(""));

    // One bullet stands for one character, so the length of the hidden text can still be seen.
    EXPECT_EQ(TextUtils::secretString(u8("abc")), u8("•••"));
    EXPECT_EQ(TextUtils::secretString(QString()), u8(""));

    // The empty text passes both tests, having no character that fails. Digits must be ASCII, as
    // the Arabic-Indic three is refused, while letters may go beyond ASCII: "Straße" passes but
    // the Han character does not.
    const struct { const char *text; bool numeric; bool letter; } chars[] = {
        {"", true, true}, {"0123", true, false}, {"12a", false, false}, {"٣", false, false},
        {"Abc", false, true}, {"Straße", false, true}, {"ab c", false, false}, {"漢", false, false},
    };
    for (const auto &c : chars) {
        EXPECT_EQ(TextUtils::isNumeric(u8(c.text)), c.numeric) << c.text;
        EXPECT_EQ(TextUtils::isLetter(u8(c.text)), c.letter) << c.text;
    }
}

TEST(TextUtilsTest, NumbersAsText)
{
    // The width counts the minus sign, and the zeros go behind it: -5 in width 3 has two
    // characters already and gets one zero, "-05". A number wider than asked for is not cut.
    const struct { qint64 value; int digits; const char *expected; } padded[] = {
        {5, 2, "05"}, {5, 1, "5"}, {123, 2, "123"}, {7, 4, "0007"}, {0, 2, "00"},
        {1, 15, "00000000001"}, // at most 10 zeros
        {-5, 3, "-05"},
    };
    for (const auto &c : padded)
        EXPECT_EQ(TextUtils::stringFromInteger(c.value, c.digits), u8(c.expected)) << c.value;

    // The point is set pos digits from the right, with zeros filled in when digits run out: 5 with
    // pos 2 becomes "0.05". In the last row 2^32 + 5 keeps just its low 32 bits, which are 5.
    const struct { qint64 value; int pos; const char *expected; } comma[] = {
        {5, 2, "0.05"}, {1234, 1, "123.4"}, {50, 2, "0.50"}, {7, 2, "0.07"}, {100, 2, "1.00"},
        {0, 1, "0.0"}, {15, 1, "1.5"}, {-5, 2, "-0.05"},
        {4294967296LL + 5, 2, "0.05"}, // taken as a 32-bit value
    };
    for (const auto &c : comma)
        EXPECT_EQ(TextUtils::commaForInt(c.value, c.pos), u8(c.expected)) << c.value << "/" << c.pos;
}

TEST(TextUtilsTest, UrlsAndNames)
{
    // Encodes a whole address, not a single query value: & = + / ? stay as they are, while the
    // blank, é, # and % are escaped.
    EXPECT_EQ(TextUtils::URLEncodedString(u8("a b&c=d+é/?#%")), u8("a%20b&c=d+%C3%A9/?%23%25"));
    // A plus is read as a blank. As encoding leaves a plus alone, encoding and then decoding does
    // not give back a text that contains one.
    EXPECT_EQ(TextUtils::stringByDecodingURL(u8("a+b%20c%C3%A9")), u8("a b cé"));
    EXPECT_EQ(TextUtils::makeURLstring(u8("https://x.example")), u8("https://x.example"));
    EXPECT_EQ(TextUtils::makeURLstring(u8("x.example")), u8("http://x.example"));

    // A match needs a blank, then digits in brackets, right at the end of the text; the result is
    // the name and the digits. Anything else gives an empty list rather than the name alone. With
    // two bracket pairs the last one counts.
    const struct { const char *text; QStringList expected; } names[] = {
        {"Family [2]", {u8("Family"), u8("2")}},
        {"Family [x]", {}},
        {"A [b] [12]", {u8("A [b]"), u8("12")}},
        {"[12]", {}},          // too short
        {"Family []", {}},     // no number at all
        {"Family [2] ", {}},
        {"Family[2]", {}},
    };
    for (const auto &c : names)
        EXPECT_EQ(TextUtils::extractNumberInName(u8(c.text)), c.expected) << c.text;
}

TEST(TextUtilsTest, MailLinkEncodesEveryPart)
{
    // Contact data must not be able to add fields (cc, bcc, attach) to the link.
    const QUrl link = TextUtils::mailToLink(u8("ann@x.example?bcc=eve@y.example"),
                                            u8("Hi & bye=1+1 #1"), u8("Line 1\n&attach=/etc/passwd"));
    const QByteArray encoded = link.toEncoded();
    EXPECT_TRUE(encoded.startsWith("mailto:ann@x.example%3Fbcc%3Deve@y.example?subject="));
    // The one & left is the separator between subject and body; those inside the values must be
    // escaped.
    EXPECT_EQ(encoded.count('&'), 1);
    EXPECT_EQ(encoded.count('?'), 1);
    EXPECT_FALSE(encoded.contains('#'));

    // Parsing the link again shows that the escaping loses nothing: both values come back with
    // their line break, plus and hash.
    const QUrlQuery query(link);
    EXPECT_EQ(query.queryItems().size(), 2);
    EXPECT_EQ(query.queryItemValue(u8("subject"), QUrl::FullyDecoded), u8("Hi & bye=1+1 #1"));
    EXPECT_EQ(query.queryItemValue(u8("body"), QUrl::FullyDecoded), u8("Line 1\n&attach=/etc/passwd"));
}

// Lengths of zero or less give an empty text. With 62 characters, six places allow about 57
// billion values, so a repeat among 50 draws is far too unlikely to make this test fail by chance.
TEST(TextUtilsTest, CryptoValuesUseTheAlphabet)
{
    EXPECT_EQ(TextUtils::generateCryptoValue(0), u8(""));
    EXPECT_EQ(TextUtils::generateCryptoValue(-1), u8(""));
    const QRegularExpression alphabet(u8("^[0-9A-Za-z]{6}$"));
    QSet<QString> seen;
    for (int i = 0; i < 50; ++i) {
        const QString value = TextUtils::generateCryptoValue(6);
        EXPECT_TRUE(alphabet.match(value).hasMatch()) << value.toStdString();
        seen.insert(value);
    }
    EXPECT_EQ(seen.size(), 50);
    EXPECT_EQ(TextUtils::generateCryptoValue(7).size(), 7);
}

TEST(TextUtilsTest, TextFromHtml)
{
    // Text outside an element is dropped, which is why "plain" and "a<br>b" give nothing. The
    // blanks around the pieces are part of the result and are compared exactly.
    const struct { const char *html; const char *text; } cases[] = {
        {"plain", ""},
        {"<b>bold</b>", " bold "},
        {"a<br>b", ""},
        {"<p>Hello <b>World</b></p>", " World Hello  "}, // runs of one piece come out backwards
        {"<div><p>x</p></div>", " x  "},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TextUtils::textFromHtml(u8(c.html)), u8(c.text)) << c.html;
}

TEST(TextUtilsTest, CountWordsInEnglish)
{
    // English has two forms and takes the singular for 1 alone. The row with 21 guards against the
    // Russian rule, where 21 takes the singular.
    LanguageTables tables(u8("en"));
    const struct { qint64 n; const char *contact; const char *recipient; const char *birthdays; } cases[] = {
        {1, "contact", "recipient", "birthday"},
        {0, "contacts", "recipients", "birthdays"},
        {2, "contacts", "recipients", "birthdays"},
        {21, "contacts", "recipients", "birthdays"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(TextUtils::textContact(c.n), u8(c.contact)) << c.n;
        EXPECT_EQ(TextUtils::textRecipient(c.n), u8(c.recipient)) << c.n;
        EXPECT_EQ(TextUtils::textBirthdays(c.n), u8(c.birthdays)) << c.n;
    }
}

TEST(TextUtilsTest, CountWordsFollowTheThreeFormRule)
{
    // In Russian the last digit decides, except that 11 to 14 take the third form: 21 and 101 go
    // with 1, 22 and 104 with 2 to 4, but 12 and 111 go with 5 and 0.
    const struct { const char *language; qint64 n; const char *contact; } cases[] = {
        {"ru", 1, "контакт"}, {"ru", 21, "контакт"}, {"ru", 101, "контакт"},
        {"ru", 22, "контакта"}, {"ru", 3, "контакта"}, {"ru", 104, "контакта"},
        {"ru", 12, "контактов"}, {"ru", 111, "контактов"}, {"ru", 14, "контактов"}, {"ru", 0, "контактов"},
        {"ru", 5, "контактов"},
        {"pl", 1, "kontakt"}, {"pl", 2, "kontakty"}, {"pl", 24, "kontakty"}, {"pl", 13, "kontaktów"},
        {"pl", 5, "kontaktów"},
    };
    for (const auto &c : cases) {
        LanguageTables tables(u8(c.language));
        // Stops the test if the language was not installed; otherwise missing tables would show up
        // as wrong word forms.
        ASSERT_EQ(tables.installed, u8(c.language));
        EXPECT_EQ(TextUtils::textContact(c.n), u8(c.contact)) << c.language << " " << c.n;
    }
    LanguageTables russian(u8("ru"));
    EXPECT_EQ(TextUtils::textBirthdays(1), u8("день рождения"));
    EXPECT_EQ(TextUtils::textRecipient(22), u8("получателя"));
}

TEST(TextUtilsTest, CountLines)
{
    // An empty format shows the total only when it differs from the shown count and is not zero.
    // With a format, the count, the total and the noun together replace %@. In Arabic the noun
    // comes before the numbers.
    const struct { const char *language; const char *format; qint64 shown; qint64 total; const char *line; } cases[] = {
        {"en", "", 25, 25, "25 entries"},
        {"en", "", 3, 25, "3 / 25 entries"},
        {"en", "", 0, 0, "0 entries"},            // no total: no suffix
        {"en", "", 1, 1, "1 entry"},
        {"en", "(%@)", 3, 3, "(3 (/3) entries)"},  // a format always shows the total
        {"en", "[%@]", 2, 0, "[2 entries]"},
        {"ru", "", 21, 21, "21 запись"},
        {"ru", "", 3, 22, "3 / 22 записи"},
        {"ru", "", 11, 11, "11 записей"},
        {"pl", "", 2, 2, "2 wpisów"},               // only Russian has a few-form here
        {"ar", "", 3, 25, "سجلات 3 / 25"},
    };
    for (const auto &c : cases) {
        LanguageTables tables(u8(c.language));
        EXPECT_EQ(TextUtils::text(u8(c.format), c.shown, c.total), u8(c.line))
            << c.language << " " << c.shown << "/" << c.total;
    }
}

TEST(TextUtilsTest, StoreLinksGetTheLanguage)
{
    // Russian puts its code in front of the path, while Polish and English leave the link alone.
    // The inner blocks end one LanguageTables object before the next is built.
    const QString link = u8("https://store.example/app/vendaro/id1");
    {
        LanguageTables tables(u8("ru"));
        EXPECT_EQ(TextUtils::localizedAppStoreLink(link), u8("https://store.example/ru/app/vendaro/id1"));
    }
    {
        LanguageTables tables(u8("pl"));
        EXPECT_EQ(TextUtils::localizedAppStoreLink(link), link);
    }
    LanguageTables tables(u8("en"));
    EXPECT_EQ(TextUtils::localizedAppStoreLink(link), link);
}

TEST(TextUtilsTest, LabelsShowTheirNames)
{
    EXPECT_EQ(TextUtils::textLabel(StoreLabels::Mobile), u8("mobile"));
    EXPECT_EQ(TextUtils::textLabel(u8("Boat")), u8("Boat"));  // a custom label as it is
}

TEST(TextUtilsTest, PhoneNumbersFallBackToTheText)
{
    // A number that can be parsed is regrouped, so the second case loses its hyphen and gains
    // blanks. Text that is no number comes back unchanged instead of empty.
    EXPECT_EQ(TextUtils::formattedPhoneNumber(u8("+49 30 1234567")), u8("+49 30 1234567"));
    EXPECT_EQ(TextUtils::formattedPhoneNumber(u8("+4930-1234567")), u8("+49 30 1234567"));
    EXPECT_EQ(TextUtils::formattedPhoneNumber(u8("not a number")), u8("not a number"));
    EXPECT_EQ(TextUtils::formattedPhoneNumber(u8("")), u8(""));
}

TEST(TextUtilsTest, Json)
{
    const QVariantMap dict{{u8("name"), u8("Ann \"A\"")}, {u8("n"), 3}, {u8("list"), QVariantList{1, u8("x")}}};
    const QString json = TextUtils::JSONstringFromDict(dict);
    EXPECT_FALSE(json.contains(QLatin1Char('\n')));
    EXPECT_EQ(TextUtils::dictFromJSONstring(json).toMap(), QJsonDocument::fromJson(json.toUtf8()).toVariant().toMap());
    EXPECT_EQ(TextUtils::dictFromJSONstring(json).toMap().value(u8("name")), u8("Ann \"A\""));

    // A date or a NaN anywhere in the values makes the whole result empty; neither is turned into
    // text or null.
    EXPECT_EQ(TextUtils::JSONstringFromDict({{u8("when"), QDateTime::currentDateTimeUtc()}}), u8(""));
    EXPECT_EQ(TextUtils::JSONstringFromDict({{u8("bad"), qQNaN()}}), u8(""));
    // Broken and empty input give an invalid QVariant, which a caller can tell from an empty
    // dictionary.
    EXPECT_FALSE(TextUtils::dictFromJSONstring(u8("{\"a\":")).isValid());
    EXPECT_FALSE(TextUtils::dictFromJSONstring(u8("")).isValid());
    // Despite the name, an array at the top level is accepted and comes back as a list.
    EXPECT_EQ(TextUtils::dictFromJSONstring(u8("[1,2]")).toList().size(), 2);
}

TEST(TextUtilsTest, CopiesBytesAndDigests)
{
    const QVariantList nested{5, u8("a"), QVariantList{true, 2.5}};
    const QVariantList copy = TextUtils::deepCopy(nested);
    // The copy turns plain values into strings, in nested lists too. The type is checked because
    // toString() would also give "5" for a number that was left as it was.
    EXPECT_EQ(copy.at(0).typeId(), QMetaType::QString);
    EXPECT_EQ(copy.at(0).toString(), u8("5"));
    EXPECT_EQ(copy.at(1).toString(), u8("a"));
    // true becomes "1", not the "true" that QVariant itself would write.
    EXPECT_EQ(copy.at(2).toList(), (QVariantList{u8("1"), u8("2.5")}));
    EXPECT_EQ(TextUtils::mutableDeepCopy(nested), copy);

    EXPECT_EQ(TextUtils::hexString(QByteArray("\x0a\xff", 2)), u8("0AFF"));
    EXPECT_EQ(TextUtils::hexString(QByteArray()), u8(""));
    // The overloads differ in form: a QString gives 40 upper-case hex digits, a QByteArray gives
    // the 20 raw bytes.
    EXPECT_EQ(TextUtils::sha1Hash(u8("abc")), u8("A9993E364706816ABA3E25717850C26C9CD0D89D"));
    EXPECT_EQ(TextUtils::sha1Hash(QByteArray("abc")).size(), 20);

    Archive archive;
    archive.add(u8("k"), u8("v"));
    EXPECT_EQ(TextUtils::archivedDataWithRootObject(archive), archive.data());
}

TEST(TextUtilsTest, TextMeasurement)
{
    // A missing font or label measures as zero instead of being dereferenced.
    EXPECT_EQ(TextUtils::myText(u8("abc"), nullptr, QSizeF(100, 100), KitLabel::WordWrap), QSizeF(0, 0));
    EXPECT_EQ(TextUtils::myLabelSize(nullptr, QSizeF(100, 100)), QSizeF(0, 0));

    // Glyph sizes depend on the fonts installed, so results are compared with each other and with
    // the bounds, not with fixed numbers. The wide size serves as the height of one line.
    const QFont font(u8("DejaVu Sans"), 13);
    const QString text = u8("Several words that will not fit on one narrow line");
    const QSizeF wide = TextUtils::myText(text, &font, QSizeF(5000, 5000), KitLabel::WordWrap);
    const QSizeF narrow = TextUtils::myText(text, &font, QSizeF(80, 5000), KitLabel::WordWrap);
    const QSizeF truncated = TextUtils::myText(text, &font, QSizeF(80, 5000), KitLabel::TruncateTail);
    EXPECT_GT(wide.width(), 80);
    EXPECT_LE(narrow.width(), 80);
    EXPECT_GT(narrow.height(), 2 * wide.height());     // wrapped on several lines
    EXPECT_EQ(truncated.height(), wide.height());      // truncation keeps one line
    EXPECT_LE(truncated.width(), 80);
    // The height is capped at the bound even though the wrapped text needs more.
    EXPECT_LE(TextUtils::myText(text, &font, QSizeF(80, 20), KitLabel::WordWrap).height(), 20);
    for (const QSizeF &s : {wide, narrow, truncated}) { // whole numbers
        EXPECT_EQ(s.width(), std::ceil(s.width()));
        EXPECT_EQ(s.height(), std::ceil(s.height()));
    }

    // A label is measured with its own font and lines, within the bounds.
    KitLabel label;
    label.setFont(font);
    label.setText(text);
    label.setLineBreakMode(KitLabel::WordWrap);
    // Zero lines means no limit; the height of more than two lines checked below depends on it.
    label.setNumberOfLines(0);
    const QSizeF labelSize = TextUtils::myLabelSize(&label, QSizeF(80, 9999));
    EXPECT_LE(labelSize.width(), 80);
    EXPECT_GT(labelSize.height(), 2 * wide.height());
}
