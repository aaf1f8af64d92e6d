/*
 * Checks how contact data becomes printed text, from the lines of one record, through the composed
 * left and right column texts, to the pages of a PDF. The first tests build records by hand and
 * compare exact lines. The tests with a store compose from copied fixture contacts, pass both
 * column texts to a paginator, print to a file and read that file back with pdftotext. Wrapping
 * and height are judged by a text layout with the same font and column width as the composition,
 * so a test that changes one of these settings must build a matching layout.
 */
#include "export/PrintComposition.h"
#include "export/PrintContactLines.h"
#include "export/PrintPaginator.h"
#include "export/PrintTextLayout.h"

#include "ExportTestSupport.h"
#include "TestEnvironment.h"
#include "contactstore/ContactStore.h"
#include "core/GlobalLoc.h"
#include "core/Translations.h"
#include "export/ExportFieldCatalogue.h"
#include "foundation/ShownText.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QPrinter>
#include <QProcess>

namespace {

QString L(const char *key)
{
    return GlobalLoc::localized(QString::fromLatin1(key));
}

QFont dejaVu(double size)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(size);
    return font;
}

// The -layout switch keeps columns that stand side by side on one output line, and the final "-"
// sends the text to standard output. Each page ends with a form feed, which the page count below
// relies on.
QString pdfText(const QString &path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
    // If the tool cannot start, the wait returns false and the result is an empty string.
    EXPECT_TRUE(process.waitForFinished(30000));
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Format and file name have to be set on the printer before the paginator paints. The path is
// returned even when printing failed, so the caller then reads no text.
QString printToPdf(const PrintPaginator &paginator, const QString &name)
{
    const QString path = vendaro::test::freshFolder(name) + "/print.pdf";
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    EXPECT_TRUE(paginator.print(&printer));
    return path;
}

class PrintCompositionTest : public ::testing::Test
{
protected:
    // Translations come first because the tests look up expected labels through L. The locale is
    // set for the whole process, not just for this fixture.
    void SetUp() override
    {
        Translations::install();
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    }
};

// A private person with one number under each phone field and notes whose middle line is empty.
// The extended entries hold their parts in one string split by "£§-": label and value, and for the
// date a third part, which is the form that gets printed.
ExportRecord person()
{
    ExportRecord record;
    record.texts.insert("isCompany", "0");
    record.texts.insert("compname", "Anna Berger");
    record.texts.insert("notes", "First\n\nThird");
    record.valueLists.insert("phone-home", {"111"});
    record.valueLists.insert("phone-work", {"222"});
    record.valueLists.insert("fax-home", {"333"});
    record.texts.insert("extended-phone", "Boat£§-444");
    record.texts.insert("extended-date", "Graduation£§-1995-07-01£§-July 1, 1995");
    return record;
}

// Format 1 names the work label but not home, format 2 names both, and format 3 also drops the
// word for phone while keeping the one for fax. The home number thus prints as "phone: 111",
// "phone (home): 111" and plain "111", with the translated words.
TEST_F(PrintCompositionTest, LinesOfTheThreeFormats)
{
    PrintContactLines::Settings settings;
    settings.fieldsPerson = {"compname", "phone-home", "phone-work", "fax-home"};
    const QString phone = L("phone");
    const QString fax = L("fax");
    const QString home = ExportFieldCatalogue::exportFieldName("home");
    const QString work = ExportFieldCatalogue::exportFieldName("work");
    struct Case
    {
        qint64 format;
        QStringList lines;
    };
    const Case cases[] = {
        {1, {"Anna Berger", phone + ": 111", phone + " (" + work + "): 222", fax + ": 333"}},
        {2, {"Anna Berger", phone + " (" + home + "): 111", phone + " (" + work + "): 222", fax + " (" + home + "): 333"}},
        {3, {"Anna Berger", "111", work + ": 222", fax + ": 333"}},
    };
    for (const Case &c : cases) {
        settings.format = c.format;
        const QStringList lines = PrintContactLines::lines(person(), settings);
        EXPECT_EQ(lines.mid(0, 4), c.lines) << c.format;
        // The extended entries follow the listed fields although fieldsPerson does not name them,
        // and they look the same in all three formats.
        EXPECT_EQ(lines.mid(4), (QStringList{"Boat: 444", "Graduation: July 1, 1995"})) << c.format;
    }
}

TEST_F(PrintCompositionTest, CompaniesNotesAddressesAndMailingLines)
{
    ExportRecord company;
    company.texts.insert("isCompany", "1");
    company.texts.insert("compname", "Acme Corp");
    company.texts.insert("company", "Acme Corp");
    company.addresses.insert("address-work", {ExportAddress{"", "", "", "", "", "", "1 Road\nPhoenix", "vd:work"}});
    // The middle line holds a single blank. It is dropped, so "Depot 7" is directly followed by
    // "Town".
    company.addresses.insert("address-other", {ExportAddress{"", "", "", "", "", "", "Depot 7\n \nTown", "vd:other"}});
    PrintContactLines::Settings settings;
    settings.format = 2;
    settings.fieldsCompany = {"company", "compname", "address-work", "address-other"};
    // The name stands in both company and compname but prints once. The work address has no
    // heading, the other address gets one, and each address is closed by an empty line.
    EXPECT_EQ(PrintContactLines::lines(company, settings),
              (QStringList{"Acme Corp", "1 Road", "Phoenix", "", ExportFieldCatalogue::exportFieldName("other") + ":",
                           "Depot 7", "Town", ""}));

    // Unlike in an address, the empty line within notes is kept. The label goes before the first
    // line, and an empty line closes the block.
    settings.fieldsPerson = {"notes"};
    EXPECT_EQ(PrintContactLines::lines(person(), settings).mid(0, 4),
              (QStringList{L("notes") + ": First", "", "Third", ""}));

    ExportRecord recipient = person();
    recipient.mailingKey = "export-mailing-email";
    ExportMailingObj to;
    to.setLabel("work");
    to.setValue("anna@berger.example");
    ExportMailingObj bcc = to;
    // Send type 3 turns the entry into a blind copy with its own label, while the entry left at
    // its default send type prints as a direct recipient.
    bcc.setSendType(3);
    recipient.mailing = {to, bcc};
    settings.fieldsPerson = {"export-mailing-email"};
    settings.mailingType = 2;
    EXPECT_EQ(PrintContactLines::lines(recipient, settings).mid(0, 2),
              (QStringList{L("person-to") + ": work, anna@berger.example",
                           L("person-bcc-short") + ": work, anna@berger.example"}));
}

// A card may hold texts of many megabytes; the preview gets them cut, so
// laying them out does not hold the window.
TEST_F(PrintCompositionTest, HugeTextsAreCutBeforeLayout)
{
    ExportRecord record = person();
    // One line of 20 Mi characters here and about ten million short lines in the notes cover both
    // ways a text can be huge.
    record.texts.insert("compname", QString(20 * 1024 * 1024, 'n'));
    record.texts.insert("notes", QStringLiteral("Keep me\n") + QString("ab\n").repeated(10 * 1024 * 1024));
    PrintContactLines::Settings settings;
    settings.format = 3;
    settings.fieldsPerson = {"compname", "notes"};
    const QStringList lines = PrintContactLines::lines(record, settings);
    qsizetype characters = 0;
    for (const QString &line : lines)
        characters += line.size();
    // Two fields are cut, so a bound of three maximum lengths leaves room for the short lines
    // around them.
    EXPECT_LT(characters, 3 * ShownText::maximumLength);
    ASSERT_GT(lines.size(), 2);
    // The ellipsis character marks the cut. In format 3 the notes carry no label, so their first
    // line is the bare "Keep me".
    EXPECT_TRUE(lines.at(0).endsWith(QChar(0x2026)));
    EXPECT_EQ(lines.at(1), "Keep me");

    const PrintPaginator paginator(dejaVu(10), 1, lines.join('\n'), QString());
    EXPECT_GT(paginator.pageTops(700).size(), 1);
}

TEST_F(PrintCompositionTest, DelimiterLinesFitOneLine)
{
    PrintComposition::Settings settings;
    settings.delimiter = 2;
    settings.columns = 1;
    settings.font = dejaVu(10);
    const QString small = PrintComposition::delimiterLine(settings);
    EXPECT_LE(small.size(), 47);
    EXPECT_EQ(small, QString(small.size(), '*'));

    settings.font = dejaVu(20);
    const PrintTextLayout wide(settings.font, PrintComposition::columnWidth(1));
    const QString large = PrintComposition::delimiterLine(settings);
    // The line has to be as long as the column allows: it fits on one line, and a single further
    // asterisk wraps it onto a second.
    EXPECT_EQ(wide.lineCount(large), 1);
    EXPECT_EQ(wide.lineCount(large + "*"), 2);

    settings.font = dejaVu(10);
    settings.columns = 2;
    const PrintTextLayout half(settings.font, PrintComposition::columnWidth(2));
    const QString column = PrintComposition::delimiterLine(settings);
    EXPECT_EQ(half.lineCount(column), 1);
    EXPECT_EQ(half.lineCount(column + "*"), 2);

    settings.delimiter = 0;
    EXPECT_EQ(PrintComposition::delimiterLine(settings), "");
}

class PrintStoreTest : public PrintCompositionTest
{
protected:
    void SetUp() override
    {
        PrintCompositionTest::SetUp();
        store = std::make_unique<ContactStore>(copyFixtureContacts("print"));
        settings.font = dejaVu(10);
        settings.lines.format = 2;
        settings.lines.fieldsPerson = {"compname", "phone-work", "phone-other", "mail-work", "address-home"};
        settings.lines.fieldsCompany = {"company", "compname", "phone-work", "address-work"};
        // The record flags are derived from the same field lists as the printed lines. A test that
        // changes a list has to rebuild the flags too.
        settings.records.flags = ExportFieldFlags::fromFieldList(settings.lines.fieldsPerson.join("£§-"));
        settings.records.companyFlags = ExportFieldFlags::fromFieldList(settings.lines.fieldsCompany.join("£§-"));
    }

    // Uses the settings as they are at the time of the call, so tests change them first. Each call
    // gets a fresh progress object.
    PrintComposition::Result compose(const QList<PersonObj> &persons)
    {
        RunProgress progress;
        return PrintComposition::compose(persons, settings, store.get(), progress);
    }

    std::unique_ptr<ContactStore> store;
    PrintComposition::Settings settings;
};

// Contacts go left, right, left and so on: with three of them, Carla follows Anna in the left
// column. The column texts are then filled to about the same height, with a tolerance of two
// units.
TEST_F(PrintStoreTest, TwoColumnsAlternateAndEndLevel)
{
    settings.columns = 2;
    settings.delimiter = 0;
    const QList<PersonObj> all = fixturePersons();
    const PrintTextLayout layout(settings.font, PrintComposition::columnWidth(2));

    const PrintComposition::Result two = compose(all.mid(0, 2));
    EXPECT_TRUE(two.completed);
    EXPECT_TRUE(two.left.startsWith("Anna Berger\n"));
    EXPECT_TRUE(two.right.startsWith("+49 40 999\n"));
    EXPECT_LE(std::abs(layout.textHeight(two.left) - layout.textHeight(two.right)), 2.0);
    EXPECT_GT(layout.textHeight(two.right), layout.lineSpacing() * 3) << "the shorter column was padded";

    const PrintComposition::Result three = compose(all.mid(0, 3));
    // Three line feeds are the end of Anna's last line plus two empty lines.
    EXPECT_TRUE(three.left.contains("\n\n\nCarla Cruz\n")) << "no delimiter: two empty lines before the next";
    EXPECT_FALSE(three.right.contains("Carla"));
}

TEST_F(PrintStoreTest, PdfShowsFormatsColumnsAndTheCompanyOnce)
{
    settings.columns = 1;
    settings.delimiter = 3;
    const PrintComposition::Result one = compose(fixturePersons());
    EXPECT_EQ(one.missingContacts, 0);
    const QString text = pdfText(printToPdf(PrintPaginator(settings.font, 1, one.left, one.right), "one"));
    EXPECT_TRUE(text.contains("Anna Berger"));
    EXPECT_TRUE(text.contains(L("phone") + " (" + ExportFieldCatalogue::exportFieldName("work") + "): +49 30 111"));
    EXPECT_TRUE(text.contains("Boat: +49 170 444"));
    // Delimiter 3 draws plus signs, where 2 draws asterisks.
    EXPECT_TRUE(text.contains("+++++")) << "the delimiter line";
    EXPECT_EQ(text.count("Acme Corp"), 1) << text.toStdString();

    settings.columns = 2;
    const PrintComposition::Result two = compose(fixturePersons());
    const QString columns = pdfText(printToPdf(PrintPaginator(settings.font, 2, two.left, two.right), "two"));
    // One output line holding both texts proves that the second contact stands beside the first
    // and not below it.
    bool sideBySide = false;
    for (const QString &line : columns.split('\n'))
        sideBySide |= line.contains("Anna Berger") && line.contains("+49 40 999");
    EXPECT_TRUE(sideBySide) << columns.toStdString();
}

TEST_F(PrintStoreTest, LongListsBreakBetweenLinesOnSeveralPages)
{
    QStringList lines;
    for (int i = 0; i < 260; ++i)
        lines << QStringLiteral("Entry %1 with a text long enough to wrap once it reaches the end of the print column"
                                " at its width")
                     .arg(i);
    const QString left = lines.join('\n') + '\n';
    // The right column has 100 entries against 260 on the left, so the later pages have to go on
    // with the left column alone.
    const QString right = lines.mid(0, 100).join('\n') + '\n';
    const PrintPaginator paginator(settings.font, 2, left, right);

    const double pageHeight = 700;
    const QList<double> tops = paginator.pageTops(pageHeight);
    ASSERT_GT(tops.size(), 2);
    const PrintTextLayout layout(settings.font, PrintComposition::columnWidth(2));
    for (const PrintTextLayout::Line &line : layout.lines(left)) {
        // upper_bound finds the first page top beyond the line, and the one before it is the page
        // the line stands on. With tops 0, 690 and 1380, a line at 700 finds 1380 and steps back
        // to 690. This needs ascending tops.
        const auto page = std::upper_bound(tops.begin(), tops.end(), line.top) - 1;
        // A page ends where the next one begins, and the last one after the full page height. A
        // line reaching past that end would be split between two pages.
        const double end = page + 1 == tops.end() ? *page + pageHeight : *(page + 1);
        EXPECT_LE(line.top + layout.lineSpacing(), end + 0.001) << line.text.toStdString();
    }

    const QString text = pdfText(printToPdf(paginator, "long"));
    EXPECT_GE(text.count('\f'), 2);
    // The samples include the first and the last entry, so text lost at either end is noticed.
    for (int i : {0, 57, 130, 259})
        EXPECT_TRUE(text.contains(QStringLiteral("Entry %1 with").arg(i))) << i;
}

// A phone under a label of the user's own that holds the program's
// separators is printed with its label, the separators left out.
TEST_F(PrintStoreTest, LabelWithSeparatorsKeepsItsPhone)
{
    // The path is read before the store is released. The card is written while no store is open,
    // and the new store then finds it in the folder.
    const QString root = store->rootPath();
    store.reset();
    QFile card(root + "/home/eve.vcf");
    ASSERT_TRUE(card.open(QIODevice::WriteOnly));
    // The escaped bytes are "£§" in UTF-8, so the label reads "Lab£§-el". Without "£§" it prints
    // as "Lab-el", the hyphen staying in place.
    card.write("BEGIN:VCARD\nVERSION:3.0\nN:Evil;Eve;;;\nFN:Eve Evil\nitem1.TEL:+49 (30) 555-12/3\n"
               "item1.X-ABLabel:Lab\xc2\xa3\xc2\xa7-el\nUID:EVE\nEND:VCARD\n");
    card.close();
    store = std::make_unique<ContactStore>(root);

    const PrintComposition::Result result = compose({listedPerson("EVE", "home")});
    const QString text = pdfText(printToPdf(PrintPaginator(settings.font, 1, result.left, result.right), "label"));
    EXPECT_TRUE(text.contains("Lab-el: +49 (30) 555-12/3")) << text.toStdString();
}

} // namespace
