/*
 * Feeds small hand-made cards to VCardReader::read and checks what the parsed card gives back:
 * decoded text, types, parameters, binary data and, through toBytes, the file itself. Reading is
 * expected to be lenient about line ends, encodings and missing parts. Writing is expected to be
 * strict: untouched lines return byte for byte, and only a line changed through setText is encoded
 * anew. text and setText take the version as a number, 21 for 2.1 and 30 for 3.0, because escaping
 * and encoding depend on it. The last test covers the date helpers of VCardText.
 */
#include "StoreFixture.h"
#include "contactstore/VCardReader.h"
#include "contactstore/VCardText.h"

#include <QDirIterator>
#include <QStringDecoder>
#include <gtest/gtest.h>

namespace {

// Frames a body as a complete card. The body is given without a final line end, since one is added
// before END. The eol argument affects only the frame; line breaks inside the body stay as the
// caller wrote them.
QByteArray card(const QByteArray &body, const QByteArray &version = "3.0", const QByteArray &eol = "\r\n")
{
    return "BEGIN:VCARD" + eol + "VERSION:" + version + eol + body + eol + "END:VCARD" + eol;
}

// Returns the first line with that name, or nullptr if there is none. The pointer leads into the
// card, so the card must outlive it.
const VCardLine *find(const VCard &c, const char *name)
{
    const qsizetype i = c.indexOf(QLatin1String(name));
    return i < 0 ? nullptr : &c.line(i);
}

struct TextCase
{
    const char *what;
    QByteArray bytes;
    const char *property;
    QString expected;
};

} // namespace

TEST(VCardReader, DecodesLineFormsOfRealWriters)
{
    // Unfolding removes the line break and exactly one blank, so the second of two blanks before
    // "ghi" belongs to the text. In the Windows-1252 case byte 0x80 has to become the euro sign.
    // The NUL case passes the length 14 explicitly, because a QByteArray built from a plain C
    // string would end at the NUL.
    const QList<TextCase> cases = {
        {"CRLF", card("FN:Anna"), "FN", QStringLiteral("Anna")},
        {"LF", card("FN:Anna", "3.0", "\n"), "FN", QStringLiteral("Anna")},
        {"CR", card("FN:Anna", "3.0", "\r"), "FN", QStringLiteral("Anna")},
        {"folded with a space", card("NOTE:abc\r\n def\r\n  ghi"), "NOTE", QStringLiteral("abcdef ghi")},
        {"folded with a tab", card("NOTE:abc\r\n\tdef"), "NOTE", QStringLiteral("abcdef")},
        {"escapes", card("NOTE:a\\, b\\; c\\nd\\\\e\\Nf"), "NOTE", QStringLiteral("a, b; c\nd\\e\nf")},
        {"lower-case property", card("fn:anna"), "FN", QStringLiteral("anna")},
        {"quoted-printable Latin-1 with soft break",
         card("NOTE;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:Gr=FC=\r\nsse", "2.1"), "NOTE",
         QStringLiteral("Gr\u00fcsse")},
        {"quoted-printable UTF-8, parameter without name", card("NOTE;QUOTED-PRINTABLE:=C3=BC=3D", "2.1"), "NOTE",
         QStringLiteral("\u00fc=")},
        {"bytes that are not UTF-8 read as Windows-1252", card("FN:M\xfcller \x80"), "FN",
         QStringLiteral("M\u00fcller \u20ac")},
        {"byte-order mark", "\xEF\xBB\xBF" + card("FN:Bom"), "FN", QStringLiteral("Bom")},
        {"value with colons", card("URL:http://a.example:8080/x"), "URL", QStringLiteral("http://a.example:8080/x")},
        // A soft break joins the next physical line as it stands, its
        // leading blank included: it is no folding.
        {"quoted-printable soft break before a blank",
         card("NOTE;ENCODING=QUOTED-PRINTABLE:Gr=C3=BC=\r\n sse=\r\n\tund mehr", "2.1"), "NOTE",
         QStringLiteral("Gr\u00fc sse\tund mehr")},
        {"a NUL byte inside a value", card(QByteArray("FN:An\0na Weber", 14)), "FN", QStringLiteral("Anna Weber")},
        {"a NUL byte in a quoted-printable value", card("NOTE;QUOTED-PRINTABLE:a=00b", "2.1"), "NOTE",
         QStringLiteral("ab")},
    };
    for (const TextCase &c : cases) {
        QString error;
        const auto parsed = VCardReader::read(c.bytes, &error);
        // Has to be an ASSERT, as the lines below dereference the result.
        ASSERT_TRUE(parsed) << c.what << ": " << error.toStdString();
        const VCardLine *line = find(*parsed, c.property);
        ASSERT_NE(line, nullptr) << c.what;
        EXPECT_EQ(line->text(parsed->version()), c.expected) << c.what;
    }
}

TEST(VCardReader, ReadsUtf16Files)
{
    QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    // The card is decoded to a QString first, so the encoder turns the complete file into UTF-16,
    // line ends included. WriteBom puts the byte-order mark in front, as such files carry it.
    const QByteArray bytes = encoder.encode(QString::fromUtf8(card("FN:J\xc3\xb6rg")));
    const auto parsed = VCardReader::read(bytes);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(find(*parsed, "FN")->text(30), QStringLiteral("J\u00f6rg"));
}

TEST(VCardReader, ReadsGroupsParametersAndTypes)
{
    const auto parsed = VCardReader::read(card("item1.EMAIL;type=INTERNET;type=pref:a@b.example\r\n"
                                               "TEL;HOME;VOICE:1\r\n"
                                               "TEL;TYPE=\"voice,cell\":2\r\n"
                                               "X-A;X-P=\"a;b:c\";X-Q=plain:v"));
    ASSERT_TRUE(parsed);
    const VCardLine &email = parsed->line(parsed->indexOf(QLatin1String("EMAIL")));
    EXPECT_EQ(email.group(), QStringLiteral("item1"));
    // Types come back in upper case whatever the file uses: "pref" is read as PREF.
    EXPECT_EQ(email.types(), QStringList({QStringLiteral("INTERNET"), QStringLiteral("PREF")}));
    const qsizetype tel = parsed->indexOf(QLatin1String("TEL"));
    EXPECT_EQ(parsed->line(tel).types(), QStringList({QStringLiteral("HOME"), QStringLiteral("VOICE")}));
    // Searching from tel + 1 finds the second TEL line. Its quoted value "voice,cell" counts as
    // two types, just like two separate parameters would.
    EXPECT_EQ(parsed->line(parsed->indexOf(QLatin1String("TEL"), tel + 1)).types(),
              QStringList({QStringLiteral("VOICE"), QStringLiteral("CELL")}));
    const VCardLine *x = find(*parsed, "X-A");
    // The quotes keep the semicolon and colon inside the parameter; without them the value would
    // start after "b:". The lookup by "x-p" shows that parameter names ignore case.
    EXPECT_EQ(x->parameter(QLatin1String("x-p")), QStringLiteral("a;b:c"));
    EXPECT_EQ(x->parameter(QLatin1String("X-Q")), QStringLiteral("plain"));
    EXPECT_EQ(x->text(30), QStringLiteral("v"));
}

TEST(VCardReader, ReadsUnindentedBase64BlockOfVersion21)
{
    // 600 bytes give 800 base64 characters, written as ten lines of 76 and one of 40. As 600 is
    // divisible by 3 there is no "=" padding to mark the end, and the lines have no indent to mark
    // them as folded. The blank line has to end the block, so that TEL is read as a property of
    // its own.
    const QByteArray data = QByteArray(600, 'x');
    const QByteArray b64 = data.toBase64();
    QByteArray body = "PHOTO;ENCODING=BASE64;JPEG:\r\n";
    for (qsizetype i = 0; i < b64.size(); i += 76)
        body += b64.mid(i, 76) + "\r\n";
    body += "\r\nTEL;CELL:123";
    const auto parsed = VCardReader::read(card(body, "2.1"));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(find(*parsed, "PHOTO")->binary(), data);
    EXPECT_EQ(find(*parsed, "TEL")->text(21), QStringLiteral("123"));
}

TEST(VCardReader, ToleratesMissingEndAndKeepsWhatSurroundsTheCard)
{
    const QByteArray cut = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Cut short\r\n";
    const auto parsed = VCardReader::read(cut);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(find(*parsed, "FN")->text(30), QStringLiteral("Cut short"));

    const QByteArray two = "garbage line\r\n" + card("FN:One") + card("FN:Two");
    const auto first = VCardReader::read(two);
    ASSERT_TRUE(first);
    EXPECT_EQ(find(*first, "FN")->text(30), QStringLiteral("One"));
    // Only the first card is parsed, but the garbage before it and the second card after it must
    // still be written back.
    EXPECT_EQ(first->toBytes(), two);
}

TEST(VCardReader, RejectsFilesWithoutCard)
{
    QString error;
    EXPECT_FALSE(VCardReader::read("just text\r\n", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(VCardReader::read(QByteArray()));
}

TEST(VCardReader, WritesEveryFixtureBackByteForByte)
{
    QDirIterator it(storefixture::fixtureFile(QString()), {QStringLiteral("*.vcf")}, QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    int count = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        const QByteArray bytes = storefixture::readFile(path);
        const auto parsed = VCardReader::read(bytes);
        if (!parsed)
            continue; // the deliberately broken file
        EXPECT_FALSE(parsed->isModified()) << path.toStdString();
        EXPECT_EQ(parsed->toBytes(), bytes) << path.toStdString();
        ++count;
    }
    // Unreadable files are skipped above, so without this lower limit the test would also pass if
    // the folder were empty or each file were rejected.
    EXPECT_GE(count, 10);
}

TEST(VCardReader, ChangedLineIsFoldedWithoutSplittingCharactersAndOthersStay)
{
    const QByteArray original = card("FN:Keep\r\nNOTE:old");
    auto parsed = VCardReader::read(original);
    ASSERT_TRUE(parsed);
    // 40 characters of two octets, 5 of one and 40 of three make 205 octets, 210 with "NOTE:".
    // That needs at least three physical lines, and a cut at a fixed octet count could fall inside
    // a character.
    const QString note = QString(40, QChar(0x00e4)) + QStringLiteral(" and ") + QString(40, QChar(0x20ac));
    parsed->line(parsed->indexOf(QLatin1String("NOTE"))).setText(note, 30);
    const QByteArray written = parsed->toBytes();
    EXPECT_TRUE(written.startsWith("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Keep\r\nNOTE:"));
    for (const QByteArray &physical : written.split('\n')) {
        EXPECT_LE(physical.size(), 76) << physical.constData(); // 75 octets and the CR
        // Each physical line is checked by itself, since a character split by a fold would only
        // look whole after unfolding.
        EXPECT_TRUE(VCardText::isValidUtf8(physical));
    }
    const auto reread = VCardReader::read(written);
    EXPECT_EQ(find(*reread, "NOTE")->text(30), note);
}

TEST(VCardReader, WritesNonAsciiTextOfVersion21AsQuotedPrintable)
{
    auto parsed = VCardReader::read(card("NOTE:x", "2.1"));
    parsed->line(parsed->indexOf(QLatin1String("NOTE"))).setText(QStringLiteral("Gr\u00fc\u00dfe\nZeile 2"), 21);
    const QByteArray written = parsed->toBytes();
    EXPECT_TRUE(written.contains("NOTE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Gr=C3=BC=C3=9Fe=0D=0AZeile 2"));
    const auto reread = VCardReader::read(written);
    EXPECT_EQ(find(*reread, "NOTE")->text(21), QStringLiteral("Gr\u00fc\u00dfe\nZeile 2"));
}

TEST(VCardText, ParsesDateForms)
{
    struct Case
    {
        const char *text;
        int y, m, d;
        bool ok;
    };
    // A missing year is reported as 0, and a time after the date is ignored. Month 13 is refused,
    // as are empty text and a date in words.
    const Case cases[] = {
        {"1980-05-17", 1980, 5, 17, true}, {"19800517", 1980, 5, 17, true},  {"--0517", 0, 5, 17, true},
        {"--05-17", 0, 5, 17, true},       {"1980-05-17T10:00:00Z", 1980, 5, 17, true},
        {"1980-13-01", 0, 0, 0, false},    {"", 0, 0, 0, false},             {"May 17", 0, 0, 0, false},
    };
    for (const Case &c : cases) {
        // Starting at -1 exposes a parser that reports success without setting a value, which 0
        // would hide for the year.
        int y = -1, m = -1, d = -1;
        EXPECT_EQ(VCardText::parseDate(QString::fromLatin1(c.text), &y, &m, &d), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(y, c.y) << c.text;
            EXPECT_EQ(m, c.m) << c.text;
            EXPECT_EQ(d, c.d) << c.text;
        }
    }
    // Year 0 is written as "--", and one-digit months and days are padded to two digits.
    EXPECT_EQ(VCardText::formatDate(0, 5, 7), QStringLiteral("--05-07"));
    EXPECT_EQ(VCardText::formatDate(1975, 3, 12), QStringLiteral("1975-03-12"));
}
