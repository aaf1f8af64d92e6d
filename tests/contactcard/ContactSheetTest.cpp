/*
 * Checks how vCards turn into the labelled rows of a contact sheet and how the view shows them.
 * Cards come from fixture files, or from a text built in the test, through VCardReader;
 * ContactSheetBuilder makes one sheet of them for the region "DE", and each section is compared as
 * a list of "label: value" texts. The expected dates carry English month names, so the tests run
 * under a fixed US English default locale. The view test searches the finished widget for its
 * labels, and the last test calls the date formatting directly.
 */
#include "contactcard/ContactSheetBuilder.h"
#include "contactcard/ContactSheetView.h"

#include "contactstore/VCardReader.h"
#include "TestEnvironment.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLocale>

#include <gtest/gtest.h>

// GoogleTest finds this by argument-dependent lookup, so it stands in the global namespace beside
// QString, outside the anonymous one. With it a failed comparison prints the quoted text.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// A file that does not open is reported, but the function goes on. Where the reader yields no
// card, a default VCard takes its place, so the caller has something to build from and fails at
// its own comparisons.
VCard fixtureCard(const char *name)
{
    QFile file(vendaro::test::fixturePath(QStringLiteral("person/fixtures/tree/default/%1.vcf").arg(QLatin1String(name))));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return VCardReader::read(file.readAll()).value_or(VCard());
}

// A missing section gives an empty list, just as a section without rows does. A row without a
// label reads ": value", which is how the note appears below.
QStringList rowsOf(const ContactSheet &sheet, const QString &title)
{
    QStringList rows;
    if (const ContactSheetSection *section = sheet.section(title)) {
        for (const ContactSheetRow &row : section->rows)
            rows.append(row.label + QStringLiteral(": ") + row.value);
    }
    return rows;
}

class ContactSheetTest : public ::testing::Test
{
protected:
    // The default locale is process-wide, so it is set before each test of this fixture and not
    // left to the machine's language.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    // Goes back to the system locale, not to whatever default was set before the test.
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
};

using B = ContactSheetBuilder;

TEST_F(ContactSheetTest, ThreeZeroCardWithGroupedLabelsAndUnknownProperties)
{
    const ContactSheet sheet = B::build({fixtureCard("anna-weber")}, QStringLiteral("DE"));
    EXPECT_EQ(sheet.name, QStringLiteral("Dr. Anna Maria Weber"));
    EXPECT_EQ(sheet.subtitle, QStringLiteral("Chemist\nResearch\nWeber & Partner"));
    EXPECT_TRUE(rowsOf(sheet, B::titleName()).contains(QStringLiteral("nickname: Annie")));
    // The lists are compared whole, so a changed order or an extra row fails as much as a changed
    // text.
    EXPECT_EQ(rowsOf(sheet, B::titlePhone()),
              QStringList({QStringLiteral("Office: +49 30 1234567"), QStringLiteral("mobile: +49 170 1234567"),
                           QStringLiteral("home fax: +49 30 7654321")}));
    EXPECT_EQ(rowsOf(sheet, B::titleEmail()),
              QStringList({QStringLiteral("work: anna.weber@example.org"), QStringLiteral("other: anna@home.example")}));
    EXPECT_EQ(rowsOf(sheet, B::titleUrl()),
              QStringList({QStringLiteral("homepage: https://weber-partner.example"),
                           QStringLiteral("work: www.example.org/anna")}));
    // The whole address is one row; its lines are parted by line breaks within the value.
    EXPECT_EQ(rowsOf(sheet, B::titleAddress()), QStringList({QStringLiteral("home: Hauptstraße 5\n10115 Berlin\nGermany")}));
    // The birthday without year, the anniversary without day and a whole date.
    EXPECT_EQ(rowsOf(sheet, B::titleDates()),
              QStringList({QStringLiteral("birthday: April 12"), QStringLiteral("anniversary: May 2010"),
                           QStringLiteral("anniversary: June 20, 2015")}));
    EXPECT_EQ(rowsOf(sheet, B::titleSocial()), QStringList({QStringLiteral("Twitter: https://twitter.com/annaweber")}));
    // The service leads the label and the kind of address follows in brackets, so two services of
    // the same kind stay distinct.
    EXPECT_EQ(rowsOf(sheet, B::titleInstantMessage()),
              QStringList({QStringLiteral("Jabber (home): anna@jabber.example"),
                           QStringLiteral("Skype (work): anna.weber")}));
    EXPECT_EQ(rowsOf(sheet, B::titleNote()), QStringList({QStringLiteral(": Met at the conference.\nLikes tea. <b>x</b>")}));
    // Properties without a section of their own are kept under their raw names, so nothing on the
    // card is silently dropped.
    EXPECT_EQ(rowsOf(sheet, B::titleOther()),
              QStringList({QStringLiteral("X-ABUID: 5A8F1C2E-7B7D-4C54-9C7E-0F0C1D2E3F40:ABPerson"),
                           QStringLiteral("X-CUSTOM-FIELD: keep me")}));
}

TEST_F(ContactSheetTest, FourZeroCard)
{
    const ContactSheet sheet = B::build({fixtureCard("ben-fischer")}, QStringLiteral("DE"));
    EXPECT_EQ(sheet.name, QStringLiteral("Ben Fischer"));
    EXPECT_EQ(rowsOf(sheet, B::titlePhone()), QStringList({QStringLiteral("mobile: +49 1512345678")}));
    EXPECT_EQ(rowsOf(sheet, B::titleDates()),
              QStringList({QStringLiteral("birthday: July 23, 1985"), QStringLiteral("anniversary: September 1, 2012")}));
    EXPECT_EQ(rowsOf(sheet, B::titleRelated()), QStringList({QStringLiteral("spouse: Clara Fischer")}));
    EXPECT_EQ(rowsOf(sheet, B::titleOther()), QStringList({QStringLiteral("X-UNKNOWN-THING: value")}));
}

TEST_F(ContactSheetTest, EveryDateAndListOfAFullCard)
{
    const ContactSheet sheet = B::build({fixtureCard("karl-berger")}, QStringLiteral("DE"));
    const QStringList dates = rowsOf(sheet, B::titleDates());
    // Stops the test here if the count is wrong, because the at() calls below need at least two
    // rows.
    ASSERT_EQ(dates.size(), 13);
    EXPECT_EQ(dates.at(0), QStringLiteral("birthday: March 15, 1920"));
    EXPECT_EQ(dates.at(1), QStringLiteral("death: November 2, 2001"));
    // A national number is formatted for the region.
    EXPECT_EQ(rowsOf(sheet, B::titlePhone()),
              QStringList({QStringLiteral("work: +49 89 55501"), QStringLiteral("home: 089 55502")}));
    EXPECT_EQ(rowsOf(sheet, B::titleInstantMessage()), QStringList({QStringLiteral("AIM (home): kberger42")}));
    EXPECT_TRUE(rowsOf(sheet, B::titleOther()).isEmpty());
}

TEST_F(ContactSheetTest, LinkedCardsShowEachValueOnceAndThePhoto)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    // The buffer writes straight into png, so after save() the array holds the encoded picture
    // that the card below carries as base64.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    const QByteArray second = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Fischer;Ben;;;\r\nFN:Ben Fischer\r\n"
                              "EMAIL;type=WORK:ben@example.com\r\nEMAIL:ben@private.example\r\n"
                              "PHOTO;ENCODING=b;TYPE=PNG:"
                              + png.toBase64() + "\r\nUID:ben-fischer-4\r\nEND:VCARD\r\n";
    // The result of read() is dereferenced unchecked, so the card text above must stay one the
    // reader accepts.
    const ContactSheet sheet = B::build({fixtureCard("ben-fischer"), *VCardReader::read(second)}, QStringLiteral("DE"));
    EXPECT_EQ(rowsOf(sheet, B::titleEmail()),
              QStringList({QStringLiteral("work: ben@example.com"), QStringLiteral("e-mail: ben@private.example")}));
    // The picture must come through byte for byte, decoded from base64 but not encoded anew.
    EXPECT_EQ(sheet.photo, png);
}

TEST_F(ContactSheetTest, ViewShowsEveryTextAsPlainSelectableText)
{
    ContactSheetView view;
    view.setSheet(B::build({fixtureCard("anna-weber")}, QStringLiteral("DE")));
    const QStringList texts = view.shownTexts();
    EXPECT_TRUE(texts.contains(QStringLiteral("Met at the conference.\nLikes tea. <b>x</b>")));
    EXPECT_TRUE(texts.contains(QStringLiteral("keep me")));
    const QList<QLabel *> labels = view.findChildren<QLabel *>();
    ASSERT_FALSE(labels.isEmpty());
    // Labels holding a picture are skipped. Plain text format keeps the "<b>" of the note visible
    // as typed instead of making it bold.
    for (const QLabel *label : labels) {
        if (label->pixmap().isNull()) {
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
            EXPECT_TRUE(label->textInteractionFlags() & Qt::TextSelectableByMouse);
        }
    }
}

TEST_F(ContactSheetTest, DateTexts)
{
    // A date without a year has no leap year to be checked against, so February 29 must be
    // accepted.
    EXPECT_EQ(B::dateText(QStringLiteral("--0229")), QStringLiteral("February 29"));
    EXPECT_EQ(B::dateText(QStringLiteral("1980-05")), QStringLiteral("May 1980"));
    EXPECT_EQ(B::dateText(QStringLiteral("1980")), QStringLiteral("1980"));
    EXPECT_EQ(B::dateText(QStringLiteral("--05")), QStringLiteral("May"));
    // The time of day is dropped and only the date is shown.
    EXPECT_EQ(B::dateText(QStringLiteral("1980-05-21T10:00:00Z")), QStringLiteral("May 21, 1980"));
    // February 2025 has 28 days, so this is no date; it comes back unchanged, like the free text
    // below.
    EXPECT_EQ(B::dateText(QStringLiteral("2025-02-30")), QStringLiteral("2025-02-30"));
    EXPECT_EQ(B::dateText(QStringLiteral("next spring")), QStringLiteral("next spring"));
}

} // namespace
