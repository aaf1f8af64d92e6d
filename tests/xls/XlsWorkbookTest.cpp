/*
 * Checks the workbook writer by a round trip: each test builds a book in memory, and most save it
 * and compare what XlsReadBack finds with what was put in. Some expectations are checked on the
 * book itself, such as format indices, cleaned sheet names and the counts of cut texts and refused
 * cells. The last test covers a write that must fail.
 */
#include "xls/XlsWorkbook.h"

#include "TestEnvironment.h"
#include "XlsReadBack.h"

#include <QDate>
#include <QFile>
#include <gtest/gtest.h>

namespace {

QString writeWorkbook(const XlsWorkbook &book, const QString &name)
{
    const QString path = vendaro::test::freshFolder(name) + "/book.xls";
    // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
    // returns a value. After a failed write the path is still returned.
    EXPECT_EQ(book.writeToFile(path), 0);
    return path;
}

// Days since 1 January 1904, the workbook's date system.
double days1904(const QDate &date)
{
    // 1 January 1904 itself is day 0. For 17 May 1990 the result is 31548: 31412 days up to 1
    // January 1990, then 136 more.
    return double(QDate(1904, 1, 1).daysTo(date));
}

TEST(XlsWorkbookTest, CellsFormatsAndSheetReadBack)
{
    XlsWorkbook book;
    XlsWorksheet *sheet = book.addWorksheet(QStringLiteral("Kunden: [alle]/2024*?"));
    const int headerFont = book.addFont(XlsFont{QStringLiteral("Verdana"), 200, true});
    EXPECT_EQ(headerFont, 5); // font index 4 does not exist
    const int header = book.addFormat(XlsFormat{headerFont, 0, false});
    const int wrap = book.addFormat(XlsFormat{0, 0, true});
    const int date = book.addFormat(XlsFormat{0, 14, false});
    // Adding an equal format again must give back the existing index, not a second entry.
    EXPECT_EQ(book.addFormat(XlsFormat{0, 0, true}), wrap);

    sheet->label(0, 0, QStringLiteral("Name"), header);
    sheet->setColumnWidth(0, 4000, XlsWorkbook::defaultXf);
    sheet->setColumnWidth(1, 6840, XlsWorkbook::defaultXf);
    sheet->label(1, 0, QStringLiteral("Anna"), XlsWorkbook::defaultXf);
    sheet->label(1, 1, QStringLiteral("Street 1\n12345 Town\nCountry"), wrap);
    sheet->number(1, 2, days1904(QDate(1990, 5, 17)), date);
    // Cells (2, 0) and (2, 1) are each written twice. The later write must win, even when it
    // changes the cell from number to text.
    sheet->label(2, 0, QStringLiteral("first"), XlsWorkbook::defaultXf);
    sheet->label(2, 0, QStringLiteral("second"), XlsWorkbook::defaultXf);
    sheet->number(2, 1, 7, XlsWorkbook::defaultXf);
    sheet->label(2, 1, QStringLiteral("text now"), XlsWorkbook::defaultXf);

    const XlsReadBack read = XlsReadBack::read(writeWorkbook(book, QStringLiteral("formats")));
    // Fatal on purpose: after a failed read the lookups return defaults, and a check such as
    // rowHasDefaultHeight(2) would pass without any data.
    ASSERT_TRUE(read.ok()) << read.error().toStdString();
    EXPECT_EQ(read.datemode(), 1);
    EXPECT_EQ(read.codepage(), 1200);
    EXPECT_EQ(read.sheetName(), QStringLiteral("Kunden alle2024"));

    const QJsonObject name = read.cell(0, 0);
    EXPECT_EQ(name.value("font").toString(), "Verdana");
    EXPECT_TRUE(name.value("bold").toBool());
    EXPECT_EQ(name.value("weight").toInt(), 700);
    EXPECT_FALSE(read.cell(1, 0).value("bold").toBool());

    const QJsonObject address = read.cell(1, 1);
    EXPECT_TRUE(address.value("wrap").toBool());
    EXPECT_EQ(address.value("value").toString(), "Street 1\n12345 Town\nCountry");
    // The address holds two line breaks, so its wrapped row must be three lines high. Row 2 has
    // only single-line cells and keeps the default.
    EXPECT_EQ(read.rowHeight(1), 3 * XlsWorksheet::lineHeightTwips);
    EXPECT_FALSE(read.rowHasDefaultHeight(1));
    EXPECT_TRUE(read.rowHasDefaultHeight(2));

    const QJsonObject birthday = read.cell(1, 2);
    EXPECT_EQ(birthday.value("type").toString(), "date");
    EXPECT_EQ(birthday.value("formatKey").toInt(), 14);
    EXPECT_EQ(birthday.value("date").toArray(), (QJsonArray{1990, 5, 17, 0, 0, 0}));

    EXPECT_EQ(read.text(2, 0), "second");
    EXPECT_EQ(read.cell(2, 1).value("type").toString(), "text");
    EXPECT_EQ(read.text(2, 1), "text now");
    EXPECT_EQ(read.columnWidth(0), 4000);
    EXPECT_EQ(read.columnWidth(1), 6840);
}

TEST(XlsWorkbookTest, SheetNamesAreCleanedCutAndUnique)
{
    struct Case
    {
        QString wanted;
        QString expected;
    };
    // 39 characters long, so the cut to 31 ends it at "Uvwxyz 01".
    const QString longName = QStringLiteral("Abcdefghij Klmnopqrst Uvwxyz 0123456789");
    const Case cases[] = {
        {QStringLiteral("a/b\\c?d*e:f[g]h"), QStringLiteral("abcdefgh")},
        {longName, longName.left(31)},
        {QStringLiteral("'quoted'"), QStringLiteral("quoted")},
        {QStringLiteral("Ärzte 北京"), QStringLiteral("Ärzte 北京")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(XlsWorkbook::cleanSheetName(c.wanted), c.expected) << c.wanted.toStdString();

    XlsWorkbook book;
    EXPECT_EQ(book.addWorksheet(QStringLiteral("???"))->name(), "Sheet1");
    EXPECT_EQ(book.addWorksheet(QStringLiteral("List"))->name(), "List");
    // Names are compared without regard to case, so "list" collides with "List". The suffix is 3,
    // not 2, and this is the third sheet added, so the order of these calls matters.
    EXPECT_EQ(book.addWorksheet(QStringLiteral("list"))->name(), "list (3)");
}

// Texts longer than one record, texts in two-byte form, and enough texts of
// growing length that the table's record ends fall inside texts, between
// them and inside a text's head; every text must come back as written.
TEST(XlsWorkbookTest, LongAndNonLatinTextsSurviveTheStringTable)
{
    XlsWorkbook book;
    XlsWorksheet *sheet = book.addWorksheet(QStringLiteral("Texts"));
    QStringList texts;
    // The distinct endings of the two long texts show whether their tails survive being split
    // across records.
    texts << QString(9000, QLatin1Char('x')) + QStringLiteral("end");
    texts << QString(5000, QChar(0x0416)) + QStringLiteral("конец");
    texts << QStringLiteral("emoji 😀 and 北京 and Ünïcödé");
    for (int length = 1; length <= 400; ++length) {
        // Every third length uses a two-byte character, the others a Latin letter: length 3 gives
        // three Chinese characters, length 4 gives "eeee". Neighbouring texts thus differ in form
        // as well as size.
        const QChar c = length % 3 == 0 ? QChar(0x4E2D) : QChar(QLatin1Char('a' + length % 26));
        texts << QString(length, c);
    }
    for (int i = 0; i < texts.size(); ++i)
        sheet->label(i, 0, texts.at(i), XlsWorkbook::defaultXf);

    const XlsReadBack read = XlsReadBack::read(writeWorkbook(book, QStringLiteral("texts")));
    ASSERT_TRUE(read.ok()) << read.error().toStdString();
    // Stops at the first mismatch, as one misread text could shift all that follow and flood the
    // output.
    for (int i = 0; i < texts.size(); ++i)
        ASSERT_EQ(read.text(i, 0), texts.at(i)) << "row " << i;
}

TEST(XlsWorkbookTest, LimitsCutLongTextsAndRefuseCellsOutsideTheGrid)
{
    XlsWorkbook book;
    XlsWorksheet *sheet = book.addWorksheet(QStringLiteral("Limits"));
    sheet->label(0, 0, QString(40000, QLatin1Char('n')), XlsWorkbook::defaultXf);
    // Rows and columns count from zero, so this is the last valid cell. The next two calls each go
    // one step past an edge, one by row and one by column, and make up the two refused cells.
    sheet->label(XlsWorksheet::maxRows - 1, XlsWorksheet::maxColumns - 1, QStringLiteral("corner"),
                 XlsWorkbook::defaultXf);
    sheet->label(XlsWorksheet::maxRows, 0, QStringLiteral("below"), XlsWorkbook::defaultXf);
    sheet->number(0, XlsWorksheet::maxColumns, 1, XlsWorkbook::defaultXf);
    EXPECT_EQ(book.truncatedTexts(), 1);
    EXPECT_EQ(book.refusedCells(), 2);

    const XlsReadBack read = XlsReadBack::read(writeWorkbook(book, QStringLiteral("limits")));
    ASSERT_TRUE(read.ok()) << read.error().toStdString();
    EXPECT_EQ(read.text(0, 0).size(), XlsWorksheet::maxTextLength);
    EXPECT_EQ(read.text(XlsWorksheet::maxRows - 1, XlsWorksheet::maxColumns - 1), "corner");
    // The corner cell alone stretches the sheet to its full height; the refused label below it
    // must not add a row.
    EXPECT_EQ(read.rowCount(), XlsWorksheet::maxRows);
}

TEST(XlsWorkbookTest, FailedWriteReportsAndLeavesNoFile)
{
    XlsWorkbook book;
    book.addWorksheet(QStringLiteral("A"))->label(0, 0, QStringLiteral("x"), XlsWorkbook::defaultXf);
    QString error;
    // The "missing" subfolder is never created here, so the file can't be opened for writing. The
    // call must return non-zero and fill in the error text.
    const QString path = vendaro::test::freshFolder(QStringLiteral("nowrite")) + "/missing/book.xls";
    EXPECT_NE(book.writeToFile(path, &error), 0);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
