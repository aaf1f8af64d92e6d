/*
 * Checks what happens to a person between opening the card for editing and saving it, and which
 * buttons the card offers meanwhile. Empty entries are dropped, a date labelled as birthday can
 * move to the birthday field, and a fingerprint comparison with an earlier copy tells whether
 * anything changed. Name texts are reached through row numbers, which PersonCardSections assigns
 * for the chosen form. The button states follow from the mode, several flags and the name.
 */
#include "person/PersonCardButtons.h"
#include "person/PersonCardEdits.h"
#include "person/PersonCardSections.h"

#include "contacts/PersonObj.h"

#include "../support/PersonTestSupport.h"

#include <gtest/gtest.h>

namespace {

LVObj lv(const char *value)
{
    return LVObj::lvObjWithLabel(QStringLiteral("vd:home"), QStringLiteral("home"), QString::fromUtf8(value));
}

DateObj date(const char *text, const char *label)
{
    DateObj d;
    d.setDateString10(QString::fromLatin1(text));
    d.setLabel(QString::fromLatin1(label));
    return d;
}

TEST(PersonCardEdits, EmptyEntriesLeaveBeforeASave)
{
    PersonObj p;
    p.setArrayPhone({lv(""), lv("1"), lv(" "), lv("")});
    p.setArrayEmail({lv("")});
    p.setArrayAddress({lv("")});
    PersonCardEdits::removeEmptyFields(p);
    // Just the two entries with an empty value go. A single blank counts as content, since values
    // are not trimmed here.
    ASSERT_EQ(p.arrayPhone().size(), 2);
    EXPECT_EQ(p.arrayPhone().at(1).value(), QStringLiteral(" "));
    EXPECT_TRUE(p.arrayEmail().isEmpty());
    // The address list is left as it is, even with an empty value in it.
    EXPECT_EQ(p.arrayAddress().size(), 1);
}

TEST(PersonCardEdits, ABirthdayLabelledDateBecomesTheBirthdayOnlyWithoutOne)
{
    PersonObj p;
    p.setArrayDates({date("2001-01-01", "vd:anniversary"), date("1980-04-12", "birthday"),
                     date("1981-04-12", "birthday")});
    // The first date labelled birthday moves out of the list. The anniversary and the second
    // birthday date, 1981-04-12, stay, which leaves two.
    PersonCardEdits::fixBirthdayAsDate(p);
    ASSERT_TRUE(p.birthday());
    EXPECT_EQ(p.birthday()->dateString10(), QStringLiteral("1980-04-12"));
    EXPECT_EQ(p.arrayDates().size(), 2);

    PersonObj withEmpty;
    // A birthday object without a date still counts as a birthday, so the labelled date is not
    // moved into it.
    withEmpty.setBirthday(DateObj());
    withEmpty.setArrayDates({date("1980-04-12", "birthday")});
    PersonCardEdits::fixBirthdayAsDate(withEmpty);
    EXPECT_TRUE(withEmpty.birthday()->dateString10().isEmpty());
    EXPECT_EQ(withEmpty.arrayDates().size(), 1);
}

TEST(PersonCardEdits, ModificationsFollowTheFingerprint)
{
    PersonObj p;
    p.setPersonId(QStringLiteral("id"));
    p.setArrayPhone({lv("1")});
    // The baseline has to be a separate copy, because p is edited from here on and the two are
    // compared.
    const PersonObj baseline = p.copy();
    EXPECT_FALSE(PersonCardEdits::hasModifications(p, baseline, false));
    // The last argument reports a change even though both persons are still equal.
    EXPECT_TRUE(PersonCardEdits::hasModifications(p, baseline, true));
    // An added empty entry is a change until the save drops it.
    p.arrayPhone().append(lv(""));
    EXPECT_TRUE(PersonCardEdits::hasModifications(p, baseline, false));
    PersonCardEdits::removeEmptyFields(p);
    EXPECT_FALSE(PersonCardEdits::hasModifications(p, baseline, false));
    // A label alone is a change.
    p.arrayPhone()[0].setTextLabel(QStringLiteral("work"));
    EXPECT_TRUE(PersonCardEdits::hasModifications(p, baseline, false));
    EXPECT_EQ(PersonCardEdits::fingerprint(baseline).size(), 40);
}

TEST(PersonCardEdits, NameRowsEditTheirPart)
{
    // The same row number means different name parts in the two forms, so each call passes the
    // sections it was numbered with. Row 3 is the company in the simple form, while the extended
    // form has it in row 6.
    PersonCardSections simple;
    simple.sectionsAndRows(PersonObj(), PersonCardSections::Edit, PersonCardSections::Simple);
    PersonCardSections extended;
    extended.sectionsAndRows(PersonObj(), PersonCardSections::Edit, PersonCardSections::Extended);
    NameObj names;
    PersonCardEdits::setNameText(names, simple, 3, QStringLiteral("ACME"));
    PersonCardEdits::setNameText(names, extended, 8, QStringLiteral("CEO"));
    PersonCardEdits::setNameText(names, extended, 0, QStringLiteral("Dr."));
    // The simple form ends with row 3, so row 4 belongs to no name part and the text lands in none
    // of the fields checked below.
    PersonCardEdits::setNameText(names, simple, 4, QStringLiteral("nowhere"));
    EXPECT_EQ(names.company(), QStringLiteral("ACME"));
    EXPECT_EQ(names.jobTitle(), QStringLiteral("CEO"));
    EXPECT_EQ(names.prefix(), QStringLiteral("Dr."));
    EXPECT_EQ(PersonCardEdits::nameText(names, extended, 6), QStringLiteral("ACME"));
    EXPECT_EQ(PersonCardEdits::nameTitleKey(extended, 7), QStringLiteral("department"));
}

TEST(PersonCardButtons, StatesByModeAndFlags)
{
    NameObj none;
    NameObj named;
    named.setNickname(QStringLiteral("Bob"));
    const PersonCardButtons browse = PersonCardButtons::handleButtonStates(0, false, false, none, false);
    EXPECT_TRUE(browse.editShown && browse.viewShown && browse.printShown && browse.groupsShown);
    EXPECT_FALSE(browse.saveShown || browse.cancelShown || browse.deleteShown);
    // Save is hidden in browse mode and its enabled state stays unset, which is different from
    // false.
    EXPECT_FALSE(browse.saveEnabled.has_value());

    const PersonCardButtons edit = PersonCardButtons::handleButtonStates(2, true, true, none, true);
    EXPECT_TRUE(edit.saveShown && edit.cancelShown && edit.deleteShown);
    EXPECT_FALSE(edit.editShown || edit.viewShown || edit.groupsShown);
    EXPECT_FALSE(edit.deleteEnabled || edit.editEnabled || edit.groupsEnabled);
    // Mode 2 lets Save through without a name, unlike mode 1 below. Comparing the optional with
    // true also fails when it is unset.
    EXPECT_EQ(edit.saveEnabled, true);

    // New mode: no Delete; Save waits for a name.
    const PersonCardButtons fresh = PersonCardButtons::handleButtonStates(1, true, false, none, true);
    EXPECT_FALSE(fresh.deleteShown);
    EXPECT_EQ(fresh.saveEnabled, false);
    // A nickname alone is enough of a name for Save in new mode.
    EXPECT_EQ(PersonCardButtons::handleButtonStates(1, true, false, named, true).saveEnabled, true);
    // The fifth argument is false here, and that disables Save despite the name.
    EXPECT_EQ(PersonCardButtons::handleButtonStates(2, true, false, named, false).saveEnabled, false);

    // A book that takes no changes: Edit and Delete show, but disabled.
    const PersonCardButtons readOnlyBrowse = PersonCardButtons::handleButtonStates(0, false, false, named, false, false);
    EXPECT_TRUE(readOnlyBrowse.editShown);
    EXPECT_FALSE(readOnlyBrowse.editEnabled);
    // The sixth argument disables Edit and Delete but leaves the groups button enabled.
    EXPECT_TRUE(readOnlyBrowse.groupsEnabled);
    const PersonCardButtons readOnlyEdit = PersonCardButtons::handleButtonStates(2, true, false, named, true, false);
    EXPECT_TRUE(readOnlyEdit.deleteShown);
    EXPECT_FALSE(readOnlyEdit.deleteEnabled);
    EXPECT_EQ(readOnlyEdit.saveEnabled, true);
}

} // namespace
