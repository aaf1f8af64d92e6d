#include "person/PersonCardFocus.h"

#include "contacts/PersonObj.h"

#include "../support/PersonTestSupport.h"

#include <gtest/gtest.h>

namespace {

using Control = PersonCardFocus::Control;
using S = PersonCardSections;

PersonObj person(bool birthday, int dates, int phones, int emails, int urls)
{
    PersonObj p;
    if (birthday) {
        DateObj date;
        date.setDateString10(QStringLiteral("1980-01-01"));
        p.setBirthday(date);
    }
    DateObj further;
    further.setDateString10(QStringLiteral("2001-01-01"));
    for (int i = 0; i < dates; ++i)
        p.arrayDates().append(further);
    const LVObj lv = LVObj::lvObjWithLabel(QStringLiteral("vd:home"), QStringLiteral("home"), QStringLiteral("v"));
    for (int i = 0; i < phones; ++i)
        p.arrayPhone().append(lv);
    for (int i = 0; i < emails; ++i)
        p.arrayEmail().append(lv);
    for (int i = 0; i < urls; ++i)
        p.arrayUrl().append(lv);
    return p;
}

struct Walk
{
    PersonObj p;
    S s;
    Walk(const PersonObj &person, qint64 form, qint64 mode = S::Edit)
        : p(person)
    {
        s.sectionsAndRows(p, mode, form);
    }
    PersonCardFocus focus() const { return PersonCardFocus(s, p); }
};

TEST(PersonCardFocus, NameRowsLeadToTheDatesAndOnToTheLists)
{
    Walk w(person(true, 2, 1, 0, 0), S::Simple);
    const PersonCardFocus f = w.focus();
    EXPECT_EQ(f.jumpToNextTextfieldAfter(Control::name(w.s, w.s.rowNameFirst)), Control::name(w.s, w.s.rowNameLast));
    // The family name leads to the birthday's date, dates follow each other
    // and the last one leads to the first phone.
    EXPECT_EQ(f.jumpToNextTextfieldAfter(Control::name(w.s, w.s.rowNameLast)), Control::datePicker(0));
    EXPECT_EQ(f.jumpToNextResponder(Control::datePicker(0), false), Control::datePicker(1));
    EXPECT_EQ(f.jumpToNextResponder(Control::datePicker(2), false), Control::value(w.s.sectionPhone, 0));
    EXPECT_EQ(f.jumpToNextResponder(Control::dateLabel(1), false), Control::datePicker(1));
    // The company ends the simple form.
    EXPECT_EQ(f.jumpToNextTextfieldAfter(Control::name(w.s, w.s.rowNameNickname)),
              Control::name(w.s, w.s.rowNameCompany));
    EXPECT_EQ(f.jumpToNextTextfieldAfter(Control::name(w.s, w.s.rowNameCompany)), Control());
}

TEST(PersonCardFocus, ExtendedFormWalksItsNineRows)
{
    Walk w(person(false, 0, 0, 0, 1), S::Extended);
    const PersonCardFocus f = w.focus();
    EXPECT_EQ(f.jumpToNextTextfieldAfter(Control::name(w.s, w.s.rowNamePrefix)), Control::name(w.s, w.s.rowNameFirst));
    // No birthday and no dates: no picker is placed, so the family name
    // leads to the first list value there is.
    EXPECT_EQ(f.jumpToNextTextfieldAfter(Control::name(w.s, w.s.rowNameLast)), Control::value(w.s.sectionUrl, 0));
    EXPECT_EQ(f.jumpToNextTextfieldAfter(Control::name(w.s, w.s.rowNameDepartment)),
              Control::name(w.s, w.s.rowNameJobtitle));
    EXPECT_EQ(f.jumpToNextTextfieldAfter(Control::name(w.s, w.s.rowNameJobtitle)), Control());
}

TEST(PersonCardFocus, ListsFollowEachOther)
{
    {
        // The last phone leads to the first web address when there is no
        // e-mail.
        Walk w(person(false, 0, 2, 0, 2), S::Simple);
        const PersonCardFocus f = w.focus();
        EXPECT_EQ(f.jumpToNextTextfieldAfter(Control::value(w.s.sectionPhone, 0)), Control::value(w.s.sectionPhone, 1));
        EXPECT_EQ(f.jumpToNextTextfieldAfter(Control::value(w.s.sectionPhone, 1)), Control::value(w.s.sectionUrl, 0));
        EXPECT_EQ(f.jumpToNextTextfieldAfter(Control::value(w.s.sectionUrl, 1)), Control());
        // A phone's label field leads to its own value field.
        EXPECT_EQ(f.jumpToNextResponder(Control::label(w.s.sectionPhone, 1), false),
                  Control::value(w.s.sectionPhone, 1));
    }
    {
        // A phone in the fourth row goes on to the next phone, not to the
        // dates, though the simple form has four name rows.
        Walk w(person(true, 0, 5, 1, 0), S::Simple);
        const PersonCardFocus f = w.focus();
        EXPECT_EQ(f.jumpToNextTextfieldAfter(Control::value(w.s.sectionPhone, 3)), Control::value(w.s.sectionPhone, 4));
        EXPECT_EQ(f.jumpToNextTextfieldAfter(Control::value(w.s.sectionPhone, 4)), Control::value(w.s.sectionEmail, 0));
        EXPECT_EQ(f.jumpToNextTextfieldAfter(Control::value(w.s.sectionEmail, 0)), Control());
    }
}

TEST(PersonCardFocus, NowhereToGo)
{
    Walk w(person(false, 0, 0, 0, 0), S::Simple);
    const PersonCardFocus f = w.focus();
    EXPECT_EQ(f.jumpToFirstOtherlTextField(), Control());
    EXPECT_EQ(f.jumpToNextTextfieldAfter(Control::name(w.s, w.s.rowNameLast)), Control());
    // The open suggestion popup takes the key first.
    EXPECT_EQ(f.jumpToNextResponder(Control::label(w.s.sectionPhone, 0), true).kind, Control::SuggestionPopup);
    // Browse mode has no walk.
    Walk browse(person(true, 1, 1, 1, 1), S::Simple, S::Browse);
    EXPECT_EQ(browse.focus().jumpToNextTextfieldAfter(Control::value(browse.s.sectionPhone, 0)), Control());
}

} // namespace
