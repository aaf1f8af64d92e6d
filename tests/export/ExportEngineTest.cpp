/*
 * Runs whole exports against a contact store on disk and checks what comes out: CSV bytes against
 * golden files or split into cells, workbooks by saving them and reading the cells back. A test
 * builds a profile with profileOf, gives it to run, and hands the result to readBack or looks at
 * its status and counts. The fixture owns the store and the progress object, and successive runs
 * in one test share both. A test that needs a contact of its own closes the store, writes a card
 * into its folder and opens a new store before it runs the export.
 */
#include "export/ExportEngine.h"
#include "export/CsvWriter.h"

#include "ExportTestSupport.h"
#include "XlsReadBack.h"
#include "contactstore/ContactStore.h"
#include "core/Translations.h"
#include "mailing/MailingObj.h"
#include "TestEnvironment.h"

#include <QDate>
#include <QJsonArray>
#include <QFile>
#include <QLocale>

namespace {

// Works on a copy of the fixture contacts, so tests may add cards to the folder without changing
// the originals.
class ExportEngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Headers such as "Phone (work)" and dates such as "May 17" are compared as text, so the
        // translations and the locale are fixed here instead of being taken from the machine.
        Translations::install();
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        store = std::make_unique<ContactStore>(copyFixtureContacts(QStringLiteral("engine")));
    }

    // The input borrows the store by plain pointer, so a test that replaces the store has to do so
    // before calling this. The progress values afterwards describe the latest run and must be
    // checked before the next one.
    ExportEngine::Result run(const ExportObj &profile, QList<PersonObj> persons = fixturePersons(),
                             qint64 mailingMode = 0)
    {
        ExportEngine::Input input;
        input.persons = persons;
        input.profile = profile;
        input.mailingMode = mailingMode;
        input.sourceNames = {{"home", "Home"}, {"office", "Office"}};
        input.store = store.get();
        return ExportEngine::run(input, progress);
    }

    // Uses EXPECT throughout because the ASSERT macros cannot be used in a function that returns a
    // value. After a failure it therefore goes on, and the caller gets a workbook that may not be
    // readable. Workbooks of one test need different names, as the name picks the folder.
    XlsReadBack readBack(const ExportEngine::Result &result, const QString &name)
    {
        EXPECT_EQ(result.status, ExportEngine::Status::Completed);
        const QString path = vendaro::test::freshFolder(name) + "/export.xls";
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(result.bytes);
        // Closing flushes the bytes to disk; reading the path before that could find a shorter
        // file.
        file.close();
        XlsReadBack read = XlsReadBack::read(path);
        EXPECT_TRUE(read.ok()) << read.error().toStdString();
        return read;
    }

    static ExportObj profileOf(qint64 fileType, qint64 outputFormat, const QString &fields)
    {
        ExportObj profile;
        profile.setNrExport(1);
        // The colon and the brackets are not allowed in an Excel sheet name, so this name also
        // tests how the sheet title is cleaned.
        profile.setFileName("Kunden: alle [2024]");
        profile.setFileType(fileType);
        profile.setOutputFormat(outputFormat);
        profile.setFields(fields);
        return profile;
    }

    // Held by pointer so that a test can close it with reset() and open another on the same
    // folder.
    std::unique_ptr<ContactStore> store;
    ExportEngine::Progress progress;
};

// A missing file is reported by name and gives empty bytes, so the comparison that follows fails
// as well.
QByteArray golden(const QString &name)
{
    QFile file(vendaro::test::fixturePath("export/fixtures/golden/" + name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// Compares byte for byte, so line ends and encoding count too. On a mismatch the full output is
// printed.
void expectGolden(const QByteArray &actual, const QString &name)
{
    const QByteArray expected = golden(name);
    EXPECT_EQ(actual, expected) << name.toStdString() << " differs; the export wrote:\n" << actual.toStdString();
}

// Field names are joined with "£§-". The plain hyphen inside a name such as "phone-work" does not
// separate.
const QString csvFields = "source£§-groups£§-compname£§-company£§-phone-work£§-phone-other£§-mail-work£§-address-home£§-"
                          "date-birthday£§-notes";

TEST_F(ExportEngineTest, CsvOfTheFixtureEqualsTheGoldenFiles)
{
    struct Case
    {
        qint64 fileType;
        const char *golden;
    };
    // Both separators run with the same profile, so the two golden files cover the same contacts
    // and fields.
    const Case cases[] = {{ExportObj::fileTypeCsvComma, "comma.csv"}, {ExportObj::fileTypeCsvSemicolon, "semicolon.csv"}};
    for (const Case &c : cases) {
        ExportObj profile = profileOf(c.fileType, 0, csvFields);
        profile.setAddressFields("formatted£§-Street");
        profile.setCsvDates("YYYY-MM-DD£§-formatted");
        const ExportEngine::Result result = run(profile);
        ASSERT_EQ(result.status, ExportEngine::Status::Completed);
        expectGolden(result.bytes, QString::fromLatin1(c.golden));
        // A completed run must end with the count at its total.
        EXPECT_EQ(progress.current, progress.total);
    }
}


// The separated workbook of the fixture: sheet, header format, wrapping
// addresses with fitting rows, dates before and after 1904, widths, and the
// columns of values a contact lacks staying empty.
TEST_F(ExportEngineTest, SeparatedWorkbookReadsBack)
{
    ExportObj profile = profileOf(ExportObj::fileTypeExcel, 0,
                                  "compname£§-phone-work£§-phone-other£§-address-home£§-date-birthday£§-notes");
    // One address field gives one column per entry, in this order: street in column 3, the
    // formatted address in column 4.
    profile.setAddressFields("Street£§-formatted");
    const XlsReadBack read = readBack(run(profile), "separated");
    // Mode 1 counts days from 1904. An earlier date has no number in that system, which is why
    // Dora's birthday is expected as text below.
    EXPECT_EQ(read.datemode(), 1);
    EXPECT_EQ(read.sheetName(), "Kunden alle 2024");

    // The last four headers belong to no chosen field. Numbers that do not go into a chosen column
    // follow as pairs of number and type, and the second pair is marked "(2)".
    const QStringList header = {"Name", "Phone (work)", "Phone (other)", "Street (home)", "Address (home)",
                                "Birthday", "Notes", "Phone", "Phone type", "Phone (2)", "Phone type (2)"};
    for (int column = 0; column < header.size(); ++column) {
        EXPECT_EQ(read.text(0, column), header.at(column)) << column;
        EXPECT_EQ(read.cell(0, column).value("font").toString(), "Verdana");
        EXPECT_TRUE(read.cell(0, column).value("bold").toBool());
    }
    // The columns of the formatted address and the notes, whose texts can have several lines, are
    // wider than the rest.
    const QList<int> wide = {4, 6};
    for (int column = 0; column < header.size(); ++column)
        EXPECT_EQ(read.columnWidth(column), wide.contains(column) ? 6840 : 4000) << column;

    // Anna: row 1.
    EXPECT_EQ(read.text(1, 3), "Lindenweg 5");
    EXPECT_EQ(read.text(1, 4), "Lindenweg 5\n10115 Berlin\nGermany");
    EXPECT_TRUE(read.cell(1, 4).value("wrap").toBool());
    // The tallest cell sets the row height: the address has three lines and the notes two, so the
    // row gets 3 * 255.
    EXPECT_EQ(read.rowHeight(1), 3 * 255);
    EXPECT_EQ(read.cell(1, 5).value("date").toArray(), (QJsonArray{1990, 5, 17, 0, 0, 0}));
    EXPECT_EQ(read.cell(1, 5).value("formatKey").toInt(), 14);
    EXPECT_EQ(read.text(1, 6), "First line\nSecond line; with semicolon, and comma");
    // Anna's second work number finds its column taken by the first and moves to a pair. The
    // number labelled "Boat" follows in the next pair, as its label is not one of the standard
    // ones.
    EXPECT_EQ(read.text(1, 7), "+49 30 222");
    EXPECT_EQ(read.text(1, 8), "work");
    EXPECT_EQ(read.text(1, 9), "+49 170 444");
    EXPECT_EQ(read.text(1, 10), "Boat");

    // Bert has no address and no birthday: their columns stay empty and the
    // overflow number stays in its own column.
    EXPECT_EQ(read.text(2, 0), "+49 40 999");
    for (int column = 1; column <= 5; ++column)
        EXPECT_TRUE(read.cell(2, column).isEmpty()) << column;
    EXPECT_EQ(read.text(2, 6), "") << "a chosen text the contact lacks is an empty text";
    EXPECT_EQ(read.text(2, 7), "+49 40 999");
    EXPECT_EQ(read.text(2, 8), "#");
    // No cell of this row has a line break, so no height of its own is set.
    EXPECT_TRUE(read.rowHasDefaultHeight(2));

    // Carla's birthday has no year, Dora's lies before 1904.
    EXPECT_EQ(read.cell(3, 5).value("type").toString(), "text");
    // Without a year there is no date value to store, so day and month are written as text.
    EXPECT_EQ(read.text(3, 5), "May 17");
    EXPECT_EQ(read.text(5, 0), "Dora Dahl");
    EXPECT_EQ(read.text(5, 5), "1870-03-01");
    EXPECT_EQ(read.text(6, 0), "<invalid name>");
}

TEST_F(ExportEngineTest, CompactLayoutsGatherValuesInOneCell)
{
    // Five fields, three of them phones. Format 1 keeps a column for each field, while format 2
    // merges the phones into one, so the same contact lands in different columns.
    const QString fields = "compname£§-phone-work£§-phone-home£§-phone-other£§-date-other";
    const XlsReadBack one = readBack(run(profileOf(ExportObj::fileTypeExcel, 1, fields)), "compact1");
    EXPECT_EQ(one.text(0, 1), "Phone (work)");
    EXPECT_EQ(one.columnWidth(1), 6840);
    EXPECT_EQ(one.columnWidth(0), 4000);
    // Values of one field share a cell, one per line. Fields with a standard label leave the label
    // out, as the header names it; "phone-other" has to put it in front.
    EXPECT_EQ(one.text(1, 1), "+49 30 111\n+49 30 222");
    EXPECT_TRUE(one.cell(1, 1).value("wrap").toBool());
    EXPECT_EQ(one.text(1, 2), "+49 30 333");
    EXPECT_EQ(one.text(1, 3), "Boat: +49 170 444");
    EXPECT_EQ(one.text(2, 3), "#: +49 40 999");

    // Dora's two dates of her own labels: pairs right of the empty column
    // after the five fields, headed by the run's first entries.
    EXPECT_TRUE(one.cell(5, 5).isEmpty());
    EXPECT_EQ(one.cell(5, 6).value("date").toArray(), (QJsonArray{1995, 7, 1, 0, 0, 0}));
    EXPECT_EQ(one.text(5, 7), "Graduation");
    EXPECT_EQ(one.text(5, 8), "September 15");
    EXPECT_EQ(one.text(5, 9), "Move");
    // Here the second pair is numbered "(1)", unlike the separated layout, which starts with
    // "(2)".
    EXPECT_EQ((QStringList{one.text(0, 6), one.text(0, 7), one.text(0, 8), one.text(0, 9)}),
              (QStringList{"Date", "Date type", "Date (1)", "Date type (1)"}));
    EXPECT_FALSE(one.cell(0, 6).value("bold").toBool());

    const XlsReadBack two = readBack(run(profileOf(ExportObj::fileTypeExcel, 2, fields)), "compact2");
    EXPECT_EQ(two.text(0, 1), "Phone");
    EXPECT_EQ(two.columnWidth(1), 6840);
    EXPECT_EQ(two.columnWidth(0), 5000);
    // All numbers stand in the contact's own order with their labels, so the second work number
    // comes after the home number instead of next to the first.
    EXPECT_EQ(two.text(1, 1), "work: +49 30 111\nhome: +49 30 333\nwork: +49 30 222\nBoat: +49 170 444");
    // The merged phones leave three columns, 0 to 2. Column 3 is the empty gap, and the date pairs
    // start at 4 instead of 6.
    EXPECT_TRUE(two.cell(5, 3).isEmpty());
    EXPECT_EQ(two.cell(5, 4).value("date").toArray(), (QJsonArray{1995, 7, 1, 0, 0, 0}));
}

// Mailing recipients: their addresses in the compact and separated layouts
// of an e-mail and of a text-message mailing.
TEST_F(ExportEngineTest, MailingAddressesInEveryLayout)
{
    auto recipient = std::make_shared<MailingObj>();
    // The send type decides the column: 1 comes out as To and 3 as Bcc in the checks below.
    auto address = [](const char *label, const char *value, qint64 sendType) {
        MailingAonObj aon;
        aon.setLabel(QString::fromLatin1(label));
        aon.setValue(QString::fromLatin1(value));
        aon.setSendType(sendType);
        return aon;
    };
    recipient->setArrayAoN({address("Work", "to@x.example", 1), address("Home", "bcc@x.example", 3)});
    PersonObj anna = listedPerson("ANNA", "home");
    anna.setMailing(recipient);
    // Bert has no mailing data, so his row shows what happens to the columns of a contact that is
    // no recipient.
    const QList<PersonObj> persons = {anna, listedPerson("BERT", "home")};

    // One e-mail field becomes three columns, To, Cc and Bcc. Cc keeps its place although nobody
    // uses it, so the name is in column 3.
    const XlsReadBack compact = readBack(
        run(profileOf(ExportObj::fileTypeExcel, 1, "export-mailing-email£§-compname"), persons, 2), "mail-compact");
    EXPECT_EQ((QStringList{compact.text(0, 0), compact.text(0, 1), compact.text(0, 2), compact.text(0, 3)}),
              (QStringList{"To", "Cc", "Bcc", "Name"}));
    EXPECT_EQ(compact.text(1, 0), "Work: to@x.example");
    EXPECT_TRUE(compact.cell(1, 1).isEmpty());
    EXPECT_EQ(compact.text(1, 2), "Home: bcc@x.example");
    EXPECT_EQ(compact.text(1, 3), "Anna Berger");

    const XlsReadBack sms = readBack(
        run(profileOf(ExportObj::fileTypeExcel, 1, "export-mailing-sms£§-compname"), persons, 1), "mail-sms");
    // A text message has no To or Bcc, so both addresses share one cell with their labels in
    // front.
    EXPECT_EQ(sms.text(1, 0), "Work, to@x.example\nHome, bcc@x.example");
    EXPECT_EQ(sms.text(1, 1), "Anna Berger");

    const XlsReadBack separated = readBack(
        run(profileOf(ExportObj::fileTypeExcel, 0, "export-mailing-email£§-compname"), persons, 2), "mail-separated");
    // Each address takes three columns: send type, address and label. Anna's two addresses make
    // six, which puts the name in column 6 for all rows.
    const QStringList header = {"To/Cc/Bcc", "E-mail (Mailing)", "type", "To/Cc/Bcc (2)", "E-mail (Mailing) (2)",
                                "type (2)", "Name"};
    for (int column = 0; column < header.size(); ++column)
        EXPECT_EQ(separated.text(0, column), header.at(column)) << column;
    EXPECT_EQ((QStringList{separated.text(1, 0), separated.text(1, 1), separated.text(1, 2), separated.text(1, 3)}),
              (QStringList{"To", "to@x.example", "Work", "Bcc"}));
    EXPECT_EQ(separated.text(2, 6), "+49 40 999") << "a contact without recipient keeps its name in place";
}

TEST_F(ExportEngineTest, LongAndNonLatinTextsAndCutCells)
{
    // The path has to be read before reset() destroys the store. The new store is opened after the
    // card is closed, so that it finds the complete file.
    const QString root = store->rootPath();
    store.reset();
    QFile card(root + "/home/ivan.vcf");
    ASSERT_TRUE(card.open(QIODevice::WriteOnly));
    card.write("BEGIN:VCARD\nVERSION:3.0\nN:Петров;Иван;;;\nFN:Иван Петров\nNOTE:"
               + QString(12000, QChar(0x0436)).toUtf8() + "\nORG:" + QByteArray(40000, 'x')
               + "\nUID:IVAN\nEND:VCARD\n");
    card.close();
    store = std::make_unique<ContactStore>(root);

    const ExportEngine::Result result =
        run(profileOf(ExportObj::fileTypeExcel, 0, "compname£§-notes£§-company"), {listedPerson("IVAN", "home")});
    // Only the company is cut: its 40000 characters exceed the 32767 that an Excel cell can hold,
    // while the note's 12000 fit.
    EXPECT_EQ(result.truncatedTexts, 1);
    const XlsReadBack read = readBack(result, "long");
    EXPECT_EQ(read.text(1, 0), "Иван Петров");
    EXPECT_EQ(read.text(1, 1), QString(12000, QChar(0x0436)));
    EXPECT_EQ(read.text(1, 2), QString(32767, 'x'));
}

TEST_F(ExportEngineTest, OverLimitExportsAreRefusedBeforeWriting)
{
    const ExportObj excel = profileOf(ExportObj::fileTypeExcel, 1, "compname");
    // A sheet of this format has 65536 rows and the header takes one. So 65535 contacts just fit
    // and one more is refused, while CSV has no such limit.
    EXPECT_FALSE(ExportEngine::refusalBeforeRun(65536, excel, 0).isEmpty());
    EXPECT_TRUE(ExportEngine::refusalBeforeRun(65535, excel, 0).isEmpty());
    EXPECT_TRUE(ExportEngine::refusalBeforeRun(70000, profileOf(ExportObj::fileTypeCsvComma, 0, "compname"), 0).isEmpty());

    // One contact with 130 numbers under labels of its own needs 262 columns.
    const QString root = store->rootPath();
    store.reset();
    // The shared "item" prefix ties each label to its number. With labels of their own the numbers
    // all become pairs: 130 * 2 columns plus the two chosen fields make 262, more than the 256 a
    // sheet can have.
    QByteArray phones;
    for (int i = 0; i < 130; ++i)
        phones += "item" + QByteArray::number(i) + ".TEL:+1 555 " + QByteArray::number(1000 + i) + "\nitem"
                  + QByteArray::number(i) + ".X-ABLabel:Line " + QByteArray::number(i) + "\n";
    QFile card(root + "/home/many.vcf");
    ASSERT_TRUE(card.open(QIODevice::WriteOnly));
    card.write("BEGIN:VCARD\nVERSION:3.0\nFN:Many Phones\nN:Phones;Many;;;\n" + phones + "UID:MANY\nEND:VCARD\n");
    card.close();
    store = std::make_unique<ContactStore>(root);

    const ExportEngine::Result refused =
        run(profileOf(ExportObj::fileTypeExcel, 0, "compname£§-phone-other"), {listedPerson("MANY", "home")});
    EXPECT_EQ(refused.status, ExportEngine::Status::Refused);
    // A refused run hands out no bytes at all, so there is no partial workbook, and the message
    // names the number of columns needed.
    EXPECT_TRUE(refused.bytes.isEmpty());
    EXPECT_TRUE(refused.refusal.contains("262")) << refused.refusal.toStdString();

    const ExportEngine::Result csv =
        run(profileOf(ExportObj::fileTypeCsvComma, 0, "compname£§-phone-other"), {listedPerson("MANY", "home")});
    EXPECT_EQ(csv.status, ExportEngine::Status::Completed);
}

// Cells a spreadsheet would run as a formula get a leading "'"; numbers and
// phone numbers with a sign stay as they are.
TEST(CsvFormulaCellTest, FormulaCellsAreQuotedNumbersStay)
{
    struct Case
    {
        const char *value;
        const char *cell;
    };
    // The whole text decides, not just its first character. "+1 (555) 010-99/12.3" holds nothing
    // but digits and phone punctuation after the sign and stays, while "-2+3" has a further plus
    // and is quoted. In "a=b" the sign is not in front, so nothing changes.
    const Case cases[] = {
        {"=HYPERLINK(\"http://evil.example\";\"x\")", "'=HYPERLINK(\"http://evil.example\";\"x\")"},
        {"@SUM(A1:A9)", "'@SUM(A1:A9)"},
        {"=cmd|' /C calc'!A0", "'=cmd|' /C calc'!A0"},
        {"+SUM(1)", "'+SUM(1)"},
        {"-2+3", "'-2+3"},
        {"+49 30 123", "+49 30 123"},
        {"+1 (555) 010-99/12.3", "+1 (555) 010-99/12.3"},
        {"-42", "-42"},
        {"a=b", "a=b"},
        {"", ""},
        // Only the cell as written counts: a leading line break becomes a
        // blank, which a spreadsheet reads as text.
        {"\n=1+1", " =1+1"},
        // The separator swap happens first: "+1,5" becomes "+1;5", no number.
        {"+1,5", "'+1;5"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CsvWriter::cellText(QString::fromUtf8(c.value), ","), QString::fromUtf8(c.cell)) << c.value;
}

// A contact whose values look like formulas, and a phone under a label of
// the user's own that holds the program's separators.
class HostileContactTest : public ExportEngineTest
{
protected:
    void SetUp() override
    {
        // The base must run first: it makes the folder that the card is written into.
        ExportEngineTest::SetUp();
        const QString root = store->rootPath();
        store.reset();
        QFile card(root + "/home/eve.vcf");
        ASSERT_TRUE(card.open(QIODevice::WriteOnly));
        // The label holds the bytes of "£§-", the separator of the field lists. The exports are
        // expected to show it as "Lab-el", without the two special characters and with the hyphen
        // kept.
        card.write("BEGIN:VCARD\nVERSION:3.0\nN:Evil;Eve;;;\nFN:Eve Evil\n"
                   "ORG:=cmd|' /C calc'!A0\n"
                   "NOTE:@SUM(1+1)\n"
                   "TEL;type=WORK;type=VOICE:+49 30 123\n"
                   "TEL;type=HOME;type=VOICE:-2+3\n"
                   "item1.TEL:+49 (30) 555-12/3\n"
                   "item1.X-ABLabel:Lab\xc2\xa3\xc2\xa7-el\n"
                   "EMAIL;type=INTERNET;type=WORK:=HYPERLINK(\"http://evil.example\")\n"
                   "UID:EVE\nEND:VCARD\n");
        card.close();
        store = std::make_unique<ContactStore>(root);
    }

    const QString fields = "compname£§-company£§-phone-work£§-phone-home£§-phone-other£§-mail-work£§-notes";
    // Built with the fixture object, before SetUp writes the card. The contact's values come from
    // the store when the export runs.
    const QList<PersonObj> eve = {listedPerson("EVE", "home")};
};

TEST_F(HostileContactTest, CsvNeutralisesFormulasAndKeepsTheLabelledPhone)
{
    const ExportEngine::Result result = run(profileOf(ExportObj::fileTypeCsvSemicolon, 0, fields), eve);
    ASSERT_EQ(result.status, ExportEngine::Status::Completed);
    // Splitting at plain line breaks and semicolons works because none of this contact's values
    // contains either.
    const QStringList lines = QString::fromUtf8(result.bytes).split('\n');
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines.at(0).endsWith(";Phone;Phone type")) << lines.at(0).toStdString();
    // The empty fifth cell is the "phone-other" column, whose number went into the pair at the
    // end. The row closes with a separator, which gives the empty last item.
    EXPECT_EQ(lines.at(1).split(';'),
              (QStringList{"Eve Evil", "'=cmd|' /C calc'!A0", "+49 30 123", "'-2+3", "",
                           "'=HYPERLINK(\"http://evil.example\")", "'@SUM(1+1)", "+49 (30) 555-12/3", "Lab-el", ""}));
}

// Workbooks keep the values without the leading quote used in CSV: a cell stored as text is not
// evaluated, so the type is what has to be checked.
TEST_F(HostileContactTest, WorkbooksHoldTheValuesAsTextCells)
{
    const XlsReadBack separated = readBack(run(profileOf(ExportObj::fileTypeExcel, 0, fields), eve), "hostile-sep");
    const QStringList expected = {"Eve Evil", "=cmd|' /C calc'!A0", "+49 30 123", "-2+3", "",
                                  "=HYPERLINK(\"http://evil.example\")", "@SUM(1+1)", "+49 (30) 555-12/3", "Lab-el"};
    for (int column = 0; column < expected.size(); ++column) {
        // The unused "phone-other" column has no text cell, so its type cannot be checked.
        if (expected.at(column).isEmpty())
            continue;
        EXPECT_EQ(separated.cell(1, column).value("type").toString(), "text") << column;
        EXPECT_EQ(separated.text(1, column), expected.at(column)) << column;
    }

    for (qint64 format : {1, 2}) {
        const XlsReadBack compact =
            readBack(run(profileOf(ExportObj::fileTypeExcel, format, fields), eve), QString("hostile-%1").arg(format));
        // The two compact formats put this number in different columns, so the whole row is
        // searched.
        bool found = false;
        for (int column = 0; column < compact.columnCount(); ++column)
            found |= compact.text(1, column).contains("Lab-el: +49 (30) 555-12/3");
        EXPECT_TRUE(found) << "compact layout " << format;
    }
}

TEST_F(ExportEngineTest, ProgressMissingContactsAndCancel)
{
    QList<PersonObj> persons = fixturePersons();
    // No card exists for this entry. It is counted as missing and the export goes on with the
    // others.
    persons.insert(2, listedPerson("GONE", "home"));

    const ExportEngine::Result separated = run(profileOf(ExportObj::fileTypeCsvComma, 0, "compname"), persons);
    EXPECT_EQ(separated.missingContacts, 1);
    // One step, then one for each of the seven listed persons, then one for each of the six found:
    // 14 in all.
    EXPECT_EQ(progress.total, 1 + 7 + 6);
    EXPECT_EQ(progress.current, progress.total);

    const ExportEngine::Result compact = run(profileOf(ExportObj::fileTypeExcel, 1, "compname"), {persons.first()});
    // The compact layout makes a single pass, so one person gives 1 + 1 steps.
    EXPECT_EQ(progress.total, 2);
    EXPECT_EQ(progress.current, 2);
    EXPECT_EQ(compact.status, ExportEngine::Status::Completed);

    // A cancel during the second pass writes nothing.
    progress.afterStep = [this](qint64 done) {
        // Step 10 lies two contacts into the second pass. The hook and the flag stay set on the
        // shared progress object, so this run comes last.
        if (done == 1 + 7 + 2)
            progress.cancelled = true;
    };
    const ExportEngine::Result cancelled = run(profileOf(ExportObj::fileTypeCsvComma, 0, "compname"), persons);
    EXPECT_EQ(cancelled.status, ExportEngine::Status::Cancelled);
    EXPECT_TRUE(cancelled.bytes.isEmpty());
}

} // namespace
