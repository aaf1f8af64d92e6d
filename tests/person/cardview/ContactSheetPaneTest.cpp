/*
 * Puts a ContactSheetController into the fixture's right host and checks its texts, its buttons
 * and what it reports to the list delegate. openPane() wires the pane to the fixture's box and
 * list, shows a person and turns the event loop. A test then presses a button or changes the store
 * and compares the result. Conditions such as a read-only folder or the assign-all mode are set
 * before openPane(), so that the pane is filled under them.
 */
#include "../support/PersonCardFixture.h"
#include "../support/PersonTestSupport.h"

#include "contactcard/ContactSheetView.h"
#include "contactstore/ContactStore.h"
#include "foundation/Defaults.h"
#include "kit/KitHostView.h"
#include "person/ContactSheetController.h"
#include "person/PersonCardController.h"
#include "EventLoop.h"

#include <QFile>
#include <QPushButton>

namespace {

class ContactSheetPaneTest : public PersonCardFixture
{
protected:
    void TearDown() override
    {
        // The pane was given raw pointers to the fixture's box and list, so it goes before the
        // fixture tears those down.
        pane.reset();
        PersonCardFixture::TearDown();
    }

    ContactSheetController &openPane(const QString &identifier, const QString &container)
    {
        // A second call in one test destroys the earlier pane, and with it the target of the
        // reference returned before.
        pane = std::make_unique<ContactSheetController>();
        pane->setToolBox(box.get());
        pane->setParmDelegate(&list);
        pane->setPersonObj(listPerson(identifier, container));
        pane->view()->setParent(rightHost);
        // Qt hides a widget when it gets a new parent, so show() has to follow setParent().
        pane->view()->show();
        pane->arrangeAbPerson(QStringLiteral("1"));
        pane->showPersonContent();
        vendaro::test::spin(20);
        return *pane;
    }

    std::unique_ptr<ContactSheetController> pane;
};

TEST_F(ContactSheetPaneTest, ShowsEveryFieldAndTheButtonsOfAnEditableContainer)
{
    ContactSheetController &p = openPane(QStringLiteral("anna-weber-0001"), QStringLiteral("default"));
    const QStringList texts = p.sheetView()->shownTexts();
    EXPECT_TRUE(texts.contains(QStringLiteral("Dr. Anna Maria Weber")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Met at the conference.\nLikes tea. <b>x</b>")));
    EXPECT_TRUE(texts.contains(QStringLiteral("keep me")));
    ASSERT_NE(p.buttonImage(), nullptr);
    EXPECT_FALSE(p.buttonEdit()->isHidden());
    EXPECT_TRUE(p.buttonDelete()->isHidden());
    EXPECT_TRUE(p.buttonEdit()->isEnabled());
    EXPECT_TRUE(p.buttonGroups()->isEnabled());

    p.buttonEdit()->click();
    // The whole call list is compared, so a call made while the pane was opening would fail here
    // too.
    EXPECT_EQ(list.calls, QStringList({QStringLiteral("switch wm")}));
}

TEST_F(ContactSheetPaneTest, AReadOnlyContainerOffersNeitherPhotoNorEdit)
{
    setReadOnly(QStringLiteral("archive"), true);
    box->cnContactStore()->rescan();
    ContactSheetController &p = openPane(QStringLiteral("otto-kraus-0003"), QStringLiteral("archive"));
    // The photo button is absent altogether, while Edit exists and is hidden. Code using
    // buttonImage() has to allow for null.
    EXPECT_EQ(p.buttonImage(), nullptr);
    EXPECT_TRUE(p.buttonEdit()->isHidden());
    EXPECT_FALSE(p.buttonPrint()->isHidden());
    EXPECT_FALSE(p.buttonGroups()->isHidden());
    EXPECT_FALSE(p.buttonView()->isHidden());
}

TEST_F(ContactSheetPaneTest, DuringAnAssignAllRunDeleteShowsDisabled)
{
    box->setAssignAllMode(true);
    ContactSheetController &p = openPane(QStringLiteral("ben-fischer-4"), QStringLiteral("default"));
    EXPECT_FALSE(p.buttonDelete()->isHidden());
    EXPECT_FALSE(p.buttonDelete()->isEnabled());
    EXPECT_FALSE(p.buttonEdit()->isEnabled());
    EXPECT_FALSE(p.buttonGroups()->isEnabled());
    // Failed EXPECT checks do not end the test, so this reset is reached even then.
    box->setAssignAllMode(false);
}

TEST_F(ContactSheetPaneTest, AVanishedContactLeavesThePaneAndAsksForARefresh)
{
    ContactSheetController &p = openPane(QStringLiteral("ben-fischer-4"), QStringLiteral("default"));
    const QStringList before = p.sheetView()->shownTexts();
    ASSERT_TRUE(QFile::remove(cardPath(QStringLiteral("default"), QStringLiteral("ben-fischer.vcf"))));
    box->cnContactStore()->rescan();
    p.showPersonContent();
    // The contact's file is gone, yet the old texts stay on show; the refresh request is the
    // pane's only reaction.
    EXPECT_EQ(p.sheetView()->shownTexts(), before);
    EXPECT_EQ(list.calls, QStringList({QStringLiteral("refresh")}));
}

TEST_F(ContactSheetPaneTest, ViewSwitchesWriteWmBrowseBothWays)
{
    ContactSheetController &p = openPane(QStringLiteral("ben-fischer-4"), QStringLiteral("default"));
    // Starting from 0 makes the 1 written by the click a visible change.
    Defaults::setInteger(QStringLiteral("wm-browse"), 0);
    p.buttonView()->click();
    EXPECT_EQ(Defaults::integer(QStringLiteral("wm-browse")), 1);
    EXPECT_EQ(list.calls.last(), QStringLiteral("switch wm-browse"));

    PersonCardController &c = openCard(listPerson(QStringLiteral("ben-fischer-4"), QStringLiteral("default")), 0);
    c.buttonView()->click();
    EXPECT_EQ(Defaults::integer(QStringLiteral("wm-browse")), 0);
    EXPECT_EQ(list.calls.last(), QStringLiteral("switch ad"));
}

TEST_F(ContactSheetPaneTest, DeleteAsksAndHandsTheDeletionToTheList)
{
    ContactSheetController &p = openPane(QStringLiteral("ben-fischer-4"), QStringLiteral("default"));
    p.buttonDeletePressed();
    ASSERT_TRUE(answerSheet(QStringLiteral("Delete")));
    vendaro::test::spin(20);
    // The pane deletes nothing itself: once the sheet is answered, the list gets the identifier.
    EXPECT_EQ(list.calls, QStringList({QStringLiteral("delete ben-fischer-4")}));
}

} // namespace
