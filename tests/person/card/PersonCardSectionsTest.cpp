/*
 * Checks how a person's data is laid out as numbered table sections and rows. One call to
 * sectionsAndRows fills the numbers from the person, the mode and the form; after it the row
 * counts and the lookups by section can be asked for. A part that is not shown has the number -1.
 * Edit and new mode give each date its own section and add rows for further entries, while browse
 * mode puts the dates into one section and leaves out what is empty. The tag functions stand apart
 * and pack a section and row into one number and back.
 */
#include "person/PersonCardSections.h"

#include "contacts/PersonObj.h"

#include "../support/PersonTestSupport.h"

#include <gtest/gtest.h>

namespace {

DateObj dateWith(const QString &text, const QString &label)
{
    DateObj date;
    date.setDateString10(text);
    date.setLabel(label);
    return date;
}

// A person with a birthday when asked, `further` further dates and `entries`
// entries in each labelled-value list.
PersonObj person(bool birthday, int further, int entries, bool note)
{
    PersonObj p;
    p.setNrType(1);
    // Without a birthday the person still gets an empty DateObj, so the layout has to look at the
    // date text and not just at whether the object is there.
    p.setBirthday(birthday ? dateWith(QStringLiteral("1980-04-12"), QStringLiteral("birthday")) : DateObj());
    // The day is padded to two digits to keep the ten-character form, so i = 0 gives 2001-01-01
    // and i = 10 gives 2001-01-11.
    for (int i = 0; i < further; ++i)
        p.arrayDates().append(dateWith(QStringLiteral("2001-01-%1").arg(i + 1, 2, 10, QLatin1Char('0')),
                                       QStringLiteral("vd:anniversary")));
    for (int i = 0; i < entries; ++i) {
        const LVObj lv = LVObj::lvObjWithLabel(QStringLiteral("vd:home"), QStringLiteral("home"), QStringLiteral("x"));
        p.arrayPhone().append(lv);
        p.arrayEmail().append(lv);
        p.arrayUrl().append(lv);
        p.arrayAddress().append(lv);
        p.arraySocial().append(lv);
        p.arrayIM().append(lv);
    }
    if (note)
        p.setNotes(QStringLiteral("a note"));
    return p;
}

using S = PersonCardSections;

TEST(PersonCardSections, EditModeNumbersNamesDateBlocksListsAndNote)
{
    struct Case
    {
        const char *name;
        bool birthday;
        int further;
        int entries;
        qint64 mode;
        qint64 form;
        qint64 nameRows;
        qint64 dateSections; // date blocks including an add row
        bool furtherAddRow;
        // The first date block is there even without a birthday; it then has one row instead of
        // two.
        qint64 rowsOfBirthday;
    };
    // There are at most ten date blocks, the first for the birthday. Eight further dates leave the
    // tenth for the add row, nine fill it, and of eleven two get no block. Without any dates there
    // are two blocks: the birthday's and the add row's.
    const Case cases[] = {
        {"eleven dates, simple", true, 11, 2, S::Edit, S::Simple, 4, 10, false, 2},
        {"eleven dates, extended", true, 11, 2, S::Edit, S::Extended, 9, 10, false, 2},
        {"nine dates fill every block", true, 9, 0, S::Edit, S::Simple, 4, 10, false, 2},
        {"eight dates leave an add row", true, 8, 0, S::New, S::Simple, 4, 10, true, 2},
        {"no dates", false, 0, 0, S::New, S::Extended, 9, 2, true, 1},
        {"birthday only", true, 0, 1, S::Edit, S::Simple, 4, 2, true, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const PersonObj p = person(c.birthday, c.further, c.entries, false);
        S s;
        s.sectionsAndRows(p, c.mode, c.form);
        EXPECT_EQ(s.sectionName, 0);
        EXPECT_EQ(s.counterRowsName, c.nameRows);
        EXPECT_EQ(s.sectionDate[0], 1);
        qint64 blocks = 0;
        // The bound is tested first so that the array is not read past its end when every block is
        // used. Unused blocks hold a negative section.
        while (blocks < S::dateBlockCount && s.sectionDate[blocks] >= 0)
            ++blocks;
        EXPECT_EQ(blocks, c.dateSections);
        EXPECT_EQ(s.counterRowsDate[0], c.rowsOfBirthday);
        // A block that holds just the add row has it in row 0. The birthday's block is excluded,
        // since its own add row is not meant here.
        EXPECT_EQ(s.rowDateAdd[blocks - 1] == 0 && blocks > 1, c.furtherAddRow);
        // Name is section 0 and the dates start at 1, so the lists move with the number of blocks:
        // ten blocks put the phones in section 11 and the note in 14, with 15 sections in all.
        EXPECT_EQ(s.sectionPhone, 1 + blocks);
        EXPECT_EQ(s.sectionEmail, 2 + blocks);
        EXPECT_EQ(s.sectionUrl, 3 + blocks);
        EXPECT_EQ(s.sectionNotes, 4 + blocks);
        EXPECT_EQ(s.counterSections, 5 + blocks);
        EXPECT_EQ(s.sectionAddress, -1);
        EXPECT_EQ(s.sectionDates, -1);
        // Every list has its add row, also when empty.
        EXPECT_EQ(s.numberOfRowsInSection(s.sectionPhone, p), c.entries + 1);
        // The note has its row although this person has no note text.
        EXPECT_EQ(s.numberOfRowsInSection(s.sectionNotes, p), 1);
        EXPECT_TRUE(s.isDateSection(s.sectionDate[blocks - 1]));
        EXPECT_FALSE(s.isDateSection(s.sectionPhone));
        EXPECT_EQ(s.ddForSection(s.sectionDate[blocks - 1]), blocks - 1);
    }
}

TEST(PersonCardSections, NameRowsOfBothForms)
{
    S s;
    s.sectionsAndRows(PersonObj(), S::Edit, S::Simple);
    EXPECT_EQ(std::vector<qint64>({s.rowNameFirst, s.rowNameLast, s.rowNameNickname, s.rowNameCompany}),
              std::vector<qint64>({0, 1, 2, 3}));
    EXPECT_EQ(s.rowNamePrefix, -1);
    EXPECT_EQ(s.rowNameJobtitle, -1);
    // The same object is numbered again, so the second call must replace the rows of the simple
    // form.
    s.sectionsAndRows(PersonObj(), S::Edit, S::Extended);
    EXPECT_EQ(std::vector<qint64>({s.rowNamePrefix, s.rowNameFirst, s.rowNameMiddle, s.rowNameLast,
                                   s.rowNameSuffix, s.rowNameNickname, s.rowNameCompany, s.rowNameDepartment,
                                   s.rowNameJobtitle}),
              std::vector<qint64>({0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(PersonCardSections, BrowseModeShowsOnlyWhatExists)
{
    {
        // Eleven further dates all show; every list and the note too.
        const PersonObj p = person(true, 11, 2, true);
        S s;
        s.sectionsAndRows(p, S::Browse, S::Simple);
        EXPECT_EQ(s.sectionName, -1);
        EXPECT_EQ(s.sectionDate[0], -1);
        EXPECT_EQ(s.sectionDates, 0);
        // The birthday and eleven further dates make 12 rows; the limit of ten blocks does not
        // apply to this one section.
        EXPECT_EQ(s.counterRowsDates, 12);
        EXPECT_EQ((std::vector<qint64>{s.sectionPhone, s.sectionEmail, s.sectionUrl, s.sectionAddress,
                                       s.sectionSocial, s.sectionIM, s.sectionNotes}),
                  (std::vector<qint64>{1, 2, 3, 4, 5, 6, 7}));
        EXPECT_EQ(s.counterSections, 8);
        // Browse mode has no add rows.
        EXPECT_EQ(s.numberOfRowsInSection(s.sectionPhone, p), 2);
        EXPECT_EQ(s.numberOfRowsInSection(s.sectionIM, p), 2);
    }
    {
        // Nothing at all: an empty table.
        const PersonObj p = person(false, 0, 0, false);
        S s;
        s.sectionsAndRows(p, S::Browse, S::Simple);
        EXPECT_EQ(s.counterSections, 0);
        EXPECT_EQ(s.sectionDates, -1);
        EXPECT_EQ(s.sectionPhone, -1);
        EXPECT_EQ(s.sectionNotes, -1);
        // sectionPhone is -1 here, and asking for the rows of a section that is not shown gives 0.
        EXPECT_EQ(s.numberOfRowsInSection(s.sectionPhone, p), 0);
    }
    {
        // Further dates without a birthday.
        const PersonObj p = person(false, 2, 0, true);
        S s;
        s.sectionsAndRows(p, S::Browse, S::Simple);
        EXPECT_EQ(s.counterRowsDates, 2);
        // Empty lists take no number, so the note follows directly after the dates in section 0.
        EXPECT_EQ(s.sectionNotes, 1);
    }
}

TEST(PersonCardSections, TagSchemesRoundTrip)
{
    for (qint64 section : {0, 3, 12}) {
        for (qint64 row : {0, 1, 7}) {
            // Switch tags are checked for rows 0 and 1 only, the other two schemes also for row 7.
            if (row < 2) {
                EXPECT_EQ(S::indexPathOfSwitchTag(S::switchTag(section, row)),
                          IndexPath::indexPathForRow(row, section));
            }
            EXPECT_EQ(S::indexPathOfLabelTag(S::labelTag(section, row)), IndexPath::indexPathForRow(row, section));
            EXPECT_EQ(S::indexPathOfValueTag(S::valueTag(section, row)), IndexPath::indexPathForRow(row, section));
        }
    }
    // Fixed numbers pin the schemes themselves, because the round trip above would still pass if
    // both directions changed together.
    EXPECT_EQ(S::switchTag(3, 1), 32);
    EXPECT_EQ(S::labelTag(4, 2), 752);
    EXPECT_EQ(S::valueTag(4, 2), 502);
}

} // namespace
