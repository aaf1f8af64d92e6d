/*
 * Checks how field keys turn into display names, which keys the export and print lists offer, and
 * how the highest profile number is found. The name tests call the catalogue's static functions
 * and compare the answers with the same localized texts. The list tests take the catalogue from
 * the fixture's box and set mailing mode and type first, because the lists are built from that
 * state and can also reset it. The last test writes its rows straight into the profile table with
 * SQL.
 */
#include "export/ExportFieldCatalogue.h"

#include "ExportTestSupport.h"
#include "core/GlobalLoc.h"
#include "core/SharedBox.h"
#include "core/ToolBox.h"
#include "contactstore/StoreLabels.h"

#include <sqlite3.h>

namespace {

// Expected names pass through the same lookup as the code under test, so the comparisons do not
// depend on the wording of a translation.
QString L(const char *key)
{
    return GlobalLoc::localized(QString::fromLatin1(key));
}

QString S(const QString &label)
{
    return StoreLabels::localizedStringForLabel(label);
}

// An empty list gives one empty key rather than none, because split keeps empty parts.
QStringList keys(const QString &list)
{
    return list.split(ExportFieldCatalogue::listSeparator);
}

TEST(ExportFieldNameTest, NamesOfKeysWordsAndUnknownTexts)
{
    struct Case
    {
        const char *key;
        QString expected;
    };
    // A key with a label reads as its kind with the label in brackets, so "phone-work" becomes
    // phone (Work), while "date-birthday" and "date-anniversary" drop the kind. The last three
    // keys must give an empty text, also where only the part after the hyphen is unknown, as in
    // "phone-xyz".
    const Case cases[] = {
        {"date-birthday", L("birthday")},
        {"date-other", L("date") + " (" + S(StoreLabels::Other) + ")"},
        {"date-anniversary", "Anniversary"},
        {"phone", L("phone")},
        {"work", S(StoreLabels::Work)},
        {"iphone", "iPhone"},
        {"Street", L("Street")},
        {"socialProf", L("Social network")},
        {"phone-work", L("phone") + " (" + S(StoreLabels::Work) + ")"},
        {"fax-home", L("fax") + " (" + S(StoreLabels::Home) + ")"},
        {"export-mailing-sms", L("phone") + " (" + L("mailing-title") + ")"},
        {"export-mailing-email", L("mail") + " (" + L("mailing-title") + ")"},
        {"extended-phone", ""},
        {"export-type", ""},
        {"phone-xyz", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ExportFieldCatalogue::exportFieldName(QString::fromLatin1(c.key)), c.expected) << c.key;
}

TEST(ExportFieldNameTest, OutputFormatNames)
{
    EXPECT_EQ(ExportFieldCatalogue::nameOutputFormat(0), L("export-separate"));
    EXPECT_EQ(ExportFieldCatalogue::nameOutputFormat(2), L("export-compact2"));
    EXPECT_EQ(ExportFieldCatalogue::nameOutputFormat(3), "??");
    EXPECT_EQ(ExportFieldCatalogue::nameOutputFormat(-1), "??");
}

using ExportFieldCatalogueTest = ExportToolBoxTest;

TEST_F(ExportFieldCatalogueTest, ListsCarryTheMailingKeyOfTheMode)
{
    ExportFieldCatalogue &catalogue = box->exportFieldCatalogue();

    box->setMailingType(2);
    const QStringList normal = keys(catalogue.allExportFields(false));
    EXPECT_EQ(normal.size(), 17);
    EXPECT_EQ(normal.first(), "compname");
    EXPECT_EQ(box->mailingType(), 0) << "outside mailing mode the lists reset the mailing type";

    box->setMailingMode(true);
    // Has to be set again, because building the list above put it back to 0. The mailing key then
    // comes on top of the 17 normal keys, which makes 18.
    box->setMailingType(2);
    const QStringList email = keys(catalogue.allExportFields(false));
    EXPECT_EQ(email.size(), 18);
    EXPECT_EQ(email.first(), "export-mailing-email");
    EXPECT_EQ(box->mailingType(), 2);

    box->setMailingType(1);
    // With groups in the list the mailing key takes second place, not the first.
    EXPECT_EQ(keys(catalogue.allPrintFieldsPers(true)).mid(0, 4),
              (QStringList{"groups", "export-mailing-sms", "compname", "address-home"}));
    EXPECT_EQ(keys(catalogue.allPrintFieldsComp(false)).mid(0, 2), (QStringList{"export-mailing-sms", "company"}));

    box->setMailingType(0);
    // Searches the undivided list text, so one check rules out both the sms and the email key.
    EXPECT_FALSE(catalogue.allExportFields(true).contains("export-mailing"));
}

TEST_F(ExportFieldCatalogueTest, PrintListsOfferNoSourceOrNameParts)
{
    ExportFieldCatalogue &catalogue = box->exportFieldCatalogue();
    const QStringList all = keys(catalogue.allExportFields(true));
    EXPECT_EQ(all.size(), 40);
    for (const QString &list : {catalogue.allPrintFieldsPers(true), catalogue.allPrintFieldsComp(true)}) {
        const QStringList print = keys(list);
        for (const char *key : {"source", "last", "first", "middle", "prefix", "suffix", "phoneticF", "phoneticL"})
            EXPECT_FALSE(print.contains(QString::fromLatin1(key))) << key;
        for (const QString &key : print)
            EXPECT_TRUE(all.contains(key)) << key.toStdString();
    }
}

TEST_F(ExportFieldCatalogueTest, NewestProfileNumber)
{
    ExportFieldCatalogue &catalogue = box->exportFieldCatalogue();
    EXPECT_EQ(catalogue.getMaxExportRunNr(), 0);
    // The highest number is neither in the last row nor in mode 0, so 9 is found only by looking
    // at the whole table.
    ASSERT_EQ(sqlite3_exec(box->database(),
                           "insert into tableExport (nrExport, mailingType) values (5, 0), (9, 2), (7, 1)", nullptr,
                           nullptr, nullptr),
              0);
    EXPECT_EQ(catalogue.getMaxExportRunNr(), 9);

    sqlite3_exec(box->database(), "drop table tableExport", nullptr, nullptr, nullptr);
    EXPECT_EQ(catalogue.getMaxExportRunNr(), 0);
    // A single report in all also shows that reading the empty and the filled table reported
    // nothing.
    ASSERT_EQ(reports().size(), 1);
    EXPECT_TRUE(reports().first().startsWith("select from table export failed: no such table")) << reports().first().toStdString();
}

} // namespace
