/*
 * Checks how a contact and the state of the list become the values of one row, and how a cell
 * built from these values is laid out. ContactRowValues::of() takes the person, two position
 * numbers, a flag and a context; the context carries the modes, the search and the group to
 * assign. Most checks read the resulting values directly. Two tests pass them on to
 * ContactCellBuilder::areaCellView() and compare the frames of the labels it made, which are found
 * again by their tags.
 */
#include "ListFixture.h"
#include "contacts/ContainerObj.h"
#include "contacts/PersonObj.h"
#include "core/TextUtils.h"
#include "core/Translations.h"
#include "list/ContactCellBuilder.h"
#include "list/ContactRowGeometry.h"
#include "list/ContactRowValues.h"
#include "controls/ListCell.h"
#include "kit/KitLabel.h"
#include "mailing/MailingAonObj.h"
#include "mailing/MailingObj.h"

#include <gtest/gtest.h>

namespace {

// The id is derived from the name, and both display names are the same. The container matters to
// the assignment tests, where it is compared with that of the group.
PersonObj person(const QString &name, const QString &container = QStringLiteral("home"))
{
    PersonObj p;
    p.setPersonId(QStringLiteral("id-") + name);
    p.setDisplayFirstName(name);
    p.setDisplayLastName(name);
    p.setContainerId(container);
    return p;
}

// The name is the id in capitals, so group g1 is expected as G1 in a row.
AssignedObj membership(const QString &groupId, const QString &container)
{
    AssignedObj group;
    group.setGroupId(groupId);
    group.setGroupName(groupId.toUpper());
    group.setContainerId(container);
    return group;
}

// Send type 1 makes a plain recipient and 2 a Cc recipient, as the comment text expected further
// down shows.
MailingAonObj address(const QString &value, qint64 sendType, qint64 state = 1)
{
    MailingAonObj entry;
    entry.setLabel(QStringLiteral("vd:work"));
    entry.setValue(value);
    entry.setSendType(sendType);
    entry.setState(state);
    return entry;
}

} // namespace

TEST(ContactRowValues, TheRowOfThePersonOnTheRightIsCurrent)
{
    ContactRowValues::Context context;
    const PersonObj anna = person(QStringLiteral("Anna"));
    EXPECT_FALSE(ContactRowValues::of(anna, 1, 0, false, context).reuseIdentifier(context).endsWith(QLatin1String("-current")));
    // The row becomes current by its person id together with the content mode: modes 0 and 2 mark
    // it, -1 does not, even though the id still matches.
    context.displayingPerson = anna.personId();
    for (qint64 mode : {0, 2}) {
        context.personContentMode = mode;
        const ContactRowValues values = ContactRowValues::of(anna, 1, 0, false, context);
        EXPECT_TRUE(values.isCurrent);
        EXPECT_TRUE(values.reuseIdentifier(context).endsWith(QLatin1String("-current")));
    }
    context.personContentMode = -1;
    EXPECT_FALSE(ContactRowValues::of(anna, 1, 0, false, context).isCurrent);
}

TEST(ContactRowValues, AssignmentStateAndSwitch)
{
    ContactRowValues::Context context;
    context.switchMode = true;
    // The group to assign is g1 of container home. Mia lives in that container and is a member;
    // Ole lives in another container and has no groups.
    context.assignMode = true;
    context.sourceOfAssign = QStringLiteral("home");
    context.groupToAssignId = QStringLiteral("g1");
    PersonObj member = person(QStringLiteral("Mia"));
    member.arrayGroups().append(membership(QStringLiteral("g1"), QStringLiteral("home")));
    const PersonObj other = person(QStringLiteral("Ole"), QStringLiteral("work"));

    const ContactRowValues memberRow = ContactRowValues::of(member, 3, 7, false, context);
    // The results seen in this test are 1 for a member, 0 for a contact that could be added and -1
    // for one that cannot.
    EXPECT_EQ(memberRow.assign, 1);
    EXPECT_TRUE(memberRow.switchShown(context));
    EXPECT_EQ(memberRow.editingStyle, 0);
    // In switch mode the identifier ends with the two position numbers, here 3 and 7, so a cell
    // with a switch is not reused for another row.
    EXPECT_TRUE(memberRow.reuseIdentifier(context).endsWith(QLatin1String("|3-7")));
    EXPECT_EQ(memberRow.groupNames, QStringLiteral("G1"));
    // Another container than the store group's: no switch, the refusal.
    const ContactRowValues otherRow = ContactRowValues::of(other, 3, 8, false, context);
    EXPECT_EQ(otherRow.assign, -1);
    EXPECT_FALSE(otherRow.switchShown(context));
    // An own group takes contacts of every container.
    context.sourceOfAssign = ContainerObj::vdContainerId;
    EXPECT_EQ(ContactRowValues::of(other, 3, 8, false, context).assign, 0);
    // A container that takes no groups and a contact without memberships.
    context.containerTakesGroups = false;
    context.assignMode = false;
    const ContactRowValues plain = ContactRowValues::of(other, 3, 8, false, context);
    EXPECT_EQ(plain.groups, -1);
    EXPECT_TRUE(plain.groupNames.isEmpty());
}

TEST(ContactRowValues, TheRefusalOfASwitchKeepsClearOfTheGroupNames)
{
    ContactRowValues::Context context;
    context.switchMode = true;
    context.assignMode = true;
    context.containerTakesGroups = true;
    context.sourceOfAssign = QStringLiteral("home");
    context.groupToAssignId = QStringLiteral("g1");
    PersonObj other = person(QStringLiteral("Ole"), QStringLiteral("work"));
    // The name is long enough to fill the row, so the label would run into the refusal text if its
    // width were not limited. The group lies in the contact's own container, while the group to
    // assign lies in home, which brings up the refusal.
    other.arrayGroups().append(membership(QStringLiteral("colleagues-of-the-whole-department"), QStringLiteral("work")));
    const ContactRowValues values = ContactRowValues::of(other, 3, 8, false, context);
    // Without names there would be no label to compare, so the test stops here.
    ASSERT_FALSE(values.groupNames.isEmpty());
    ListCell cell(0, QSizeF(320, 44), QStringLiteral("row"));
    ContactCellBuilder::areaCellView(&cell, false, QImage(), values, context, ContactCellBuilder::Look{}, {});
    auto *groups = qobject_cast<KitLabel *>(cell.contentView()->viewWithTag(ContactCellBuilder::GroupNamesTag));
    auto *refusal = qobject_cast<KitLabel *>(cell.contentView()->viewWithTag(ContactCellBuilder::RefusalTag));
    ASSERT_NE(groups, nullptr);
    ASSERT_NE(refusal, nullptr);
    // A label of no width would meet the next check without showing anything.
    EXPECT_GT(groups->frame().width(), 0);
    EXPECT_LE(groups->frame().right(), refusal->frame().x());
}

TEST(ContactRowValues, SearchHitsFormTheComment)
{
    Translations::install();
    PersonObj p = person(QStringLiteral("Rita"));
    // The hit is found in this form without blanks, where +41441234567 contains 4412. The row
    // shows the other form, in which brackets and blanks interrupt the digits.
    p.setSearchPhone(QStringLiteral("£§?+41441234567£§?"));
    p.setValuePhone(QStringLiteral("£§?+41 (44) 123 45 67£§?"));
    p.names().setDepartment(QStringLiteral("Sales"));
    p.names().setCompany(QStringLiteral("Acme 4412"));
    // The note is shown from the hit onwards, so "Call back at " is dropped from the comment.
    p.setNotes(QStringLiteral("Call back at 4412 after lunch"));
    ContactRowValues::Context context;
    context.searchString = QStringLiteral("4412");
    context.options = {true, true, true, true, true};
    // Sales does not contain the search text; the department is shown together with the company
    // that does.
    EXPECT_EQ(ContactRowValues::of(p, 1, 0, false, context).commentText,
              QStringLiteral("+41 (44) 123 45 67, Sales, Acme 4412, 4412 after lunch"));
    // With notes and phones left out of the search, their hits disappear and only the department
    // and company remain.
    context.options.notes = false;
    context.options.phones = false;
    EXPECT_EQ(ContactRowValues::of(p, 1, 0, false, context).commentText, QStringLiteral("Sales, Acme 4412"));
    context.searchString.clear();
    EXPECT_TRUE(ContactRowValues::of(p, 1, 0, false, context).commentText.isEmpty());
}

TEST(ContactRowValues, RecipientsShowTheirAddressesAndState)
{
    Translations::install();
    ContactRowValues::Context context;
    context.mailingReview = true;
    context.switchMode = true;
    context.activeCcBcc = true;
    context.mailingType = 2;
    PersonObj p = person(QStringLiteral("Tom"));
    p.setValueMail(QStringLiteral("£§?tom@work.example£§?"));
    // The test keeps its own pointer to the mailing that the person holds, so later changes to
    // state and addresses show up in the next call of of() without setting the mailing again.
    auto mailing = std::make_shared<MailingObj>();
    mailing->setStatePerson(1);
    mailing->setArrayAoN({address(QStringLiteral("tom@work.example"), 1), address(QStringLiteral("boss@work.example"), 2)});
    p.setMailing(mailing);

    const ContactRowValues values = ContactRowValues::of(p, 2, 0, false, context);
    EXPECT_EQ(values.assign, 1);
    EXPECT_TRUE(values.hasPhoneMail);
    const QString work = TextUtils::textLabel(QStringLiteral("vd:work"));
    // The placeholder %1 occurs twice, and one arg() call replaces both with the label text.
    EXPECT_EQ(values.commentText,
              QStringLiteral("%1, tom@work.example / Cc: %1, boss@work.example").arg(work));
    EXPECT_TRUE(values.hasStateSelectionColor(context));
    // The same recipient with the flag set gives 2 instead of 1.
    EXPECT_EQ(ContactRowValues::of(p, 2, 0, true, context).assign, 2);

    mailing->setStatePerson(9);
    const ContactRowValues notFound = ContactRowValues::of(p, 2, 0, true, context);
    // Person state 9 overrides the ready state: the row gets 8 and a red shade.
    EXPECT_EQ(notFound.assign, 8);
    EXPECT_EQ(notFound.stateSelectionColor(false), (std::array<double, 4>{1.0, 0.4274, 0.4274, 1}));

    // In the mailing without any address: shown as not ready, as counted.
    mailing->setStatePerson(1);
    // The person state is back at 1, so the empty address list alone is what turns the result into
    // 9.
    mailing->setArrayAoN({});
    EXPECT_EQ(ContactRowValues::of(p, 2, 0, false, context).assign, 9);
}

// Uses a name and addresses too long for either width, so that both labels reach their limit.
// Three zoom steps and two widths give six layouts, since the switch moves with both.
TEST(ContactRowValues, AReviewRowsNameAndAddressesEndBeforeItsSwitch)
{
    Translations::install();
    ContactRowValues::Context context;
    context.mailingReview = true;
    context.switchMode = true;
    context.activeCcBcc = true;
    PersonObj p = person(QStringLiteral("Maximiliane-Theodora"));
    auto mailing = std::make_shared<MailingObj>();
    mailing->setStatePerson(1);
    mailing->setArrayAoN({address(QStringLiteral("maximiliane.theodora@a-long-company-name.example"), 1),
                          address(QStringLiteral("assistant.of.maximiliane@a-long-company-name.example"), 2)});
    p.setMailing(mailing);
    for (const qint64 step : {1, 5, 9}) {
        for (const double width : {260.0, 420.0}) {
            context.s = step;
            const ContactRowValues values = ContactRowValues::of(p, 2, 0, false, context);
            ASSERT_FALSE(values.commentText.isEmpty());
            ListCell cell(0, QSizeF(width, 60), QStringLiteral("row"));
            ContactCellBuilder::Look look;
            // The builder gets the width through the look, and it has to match both the cell and
            // the width given to switchFrame(); otherwise the compared positions would belong to
            // different rows.
            look.width = width;
            ContactCellBuilder::areaCellView(&cell, false, QImage(), values, context, look, {});
            const double switchLeft = ContactRowGeometry::switchFrame(step, width).left();
            for (const int tag : {int(ContactCellBuilder::NameTag), int(ContactCellBuilder::CommentTag)}) {
                auto *label = qobject_cast<KitLabel *>(cell.contentView()->viewWithTag(tag));
                ASSERT_NE(label, nullptr) << tag;
                // Rules out a label that keeps clear of the switch by having no width at all.
                EXPECT_GT(label->frame().width(), 0) << "step " << step << ", width " << width << ", tag " << tag;
                EXPECT_LT(label->frame().right(), switchLeft) << "step " << step << ", width " << width << ", tag " << tag;
            }
        }
    }
}
