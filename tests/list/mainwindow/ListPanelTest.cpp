// The list panel of the real main window as a user meets it: the toolbar
// beside the search field, the index strip of a long alphabet, and a contact
// created while a search runs.

#include "MainWindowFixture.h"

#include "app/AppDelegate.h"
#include "core/ToolBox.h"
#include "foundation/Defaults.h"
#include "kit/KitLabel.h"
#include "kit/KitTextField.h"
#include "list/AreaViewController.h"
#include "list/ContactList.h"
#include "list/ContactListModel.h"
#include "controls/ListView.h"
#include "list/RegisterView.h"
#include "list/RightPaneSlot.h"
#include "list/ToolBarController.h"
#include "person/PersonCardController.h"
#include "person/PersonCardTable.h"
#include "person/PersonMakers.h"
#include "controls/SCSearchFieldCP.h"
#include "controls/SSWindow.h"
#include "ui/Toolbar.h"

#include <QDeadlineTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <tuple>

namespace {

// Reads the panel back from the widgets on screen, so the tests compare what a user would see and
// not the panel's own records. The helpers take a fresh look at each call; keep no result across a
// change that may rebuild the widgets.
class ListPanelTest : public MainWindowFixture
{
protected:
    // Button frames are mapped into the toolbar's coordinates, since a button's own position is
    // relative to its direct parent. Two results are equal only when the same number of visible
    // buttons stand at the same places with the same sizes.
    QList<QRect> toolbarButtons() const
    {
        QList<QRect> frames;
        // The items' buttons; the search field's own clear button comes
        // and goes with its text.
        for (QToolButton *button : toolbar().toolBar()->findChildren<QToolButton *>())
            if (button->isVisible() && !toolbar().searchField()->isAncestorOf(button))
                frames.append(QRect(button->mapTo(toolbar().toolBar(), QPoint(0, 0)), button->size()));
        // findChildren gives tree order, which need not be the order on screen, so the frames are
        // sorted from left to right.
        std::sort(frames.begin(), frames.end(), [](const QRect &a, const QRect &b) { return a.x() < b.x(); });
        return frames;
    }
    // Labels come in subview order, and the strip test takes the first and last of them as the
    // strip's two ends. Subviews of other kinds are skipped.
    QList<KitLabel *> stripLabels() const
    {
        QList<KitLabel *> labels;
        for (KitView *view : area().viewRegister()->subviews())
            if (auto *label = qobject_cast<KitLabel *>(view))
                labels.append(label);
        return labels;
    }
    // Polls in steps of 20 ms, so the condition may run many times and must change nothing. It
    // returns at once when the condition already holds, and asks a last time after the deadline,
    // so a change during the final settle still counts.
    template<typename Condition>
    bool waitFor(Condition condition, int ms = 10000)
    {
        QDeadlineTimer deadline(ms);
        while (!condition() && !deadline.hasExpired())
            settle(20);
        return condition();
    }
};

TEST_F(ListPanelTest, TheToolbarStaysPutWhenTheSearchFieldGetsText)
{
    launch();
    settle();
    const QList<QRect> before = toolbarButtons();
    // Without a minimum, an empty list of buttons would equal another empty one and the
    // comparisons below would prove nothing.
    ASSERT_GE(before.size(), 3);
    const QRect field = toolbar().searchField()->geometry();
    QTest::keyClicks(toolbar().searchField(), QStringLiteral("an"));
    settle();
    EXPECT_EQ(toolbarButtons(), before) << "a click must land where the pointer was aimed";
    EXPECT_EQ(toolbar().searchField()->geometry(), field);
    toolbar().searchField()->clear();
    settle();
    EXPECT_EQ(toolbarButtons(), before);
}

TEST_F(ListPanelTest, TheIndexStripFoldsAnAlphabetThatDoesNotFit)
{
    launch();
    // 26 letters and "#" make 27 keys, so the last key has index 26.
    QStringList alphabet;
    for (char16_t c = u'A'; c <= u'Z'; ++c)
        alphabet.append(QString(QChar(c)));
    alphabet.append(QStringLiteral("#"));
    // The panel reads its keys from the recording list, so they must be in place before the strip
    // is built.
    list.keys = alphabet;
    SSWindow *window = delegate->nsWindow();
    window->resize(window->width(), 600);
    settle(100);
    area().arrange();
    area().sectionIndexTitlesForTableView();
    const QList<KitLabel *> folded = stripLabels();
    ASSERT_FALSE(folded.isEmpty());
    EXPECT_LT(folded.size(), alphabet.size());
    EXPECT_EQ(folded.first()->text(), QStringLiteral("A"));
    EXPECT_EQ(folded.last()->text(), QStringLiteral("#"));
    // The tag is the key's index in the full alphabet, not the label's place in the folded strip:
    // with 27 keys the last label carries 26 however few labels are shown.
    EXPECT_EQ(folded.last()->tag(), alphabet.size() - 1);
    // Label frames are relative to the strip, so the list's bottom edge is moved into the strip's
    // coordinates. A list ending at 580 and a strip starting at 60 would give a foot of 520.
    const double foot = area().tableView()->frame().bottom() - area().viewRegister()->frame().y();
    EXPECT_LE(folded.last()->frame().bottom(), foot) << "the last entry lies above the list's foot";

    // Keys that fit are all shown, one entry each.
    list.keys = alphabet.mid(0, 5);
    // Keys is a plain field that tells nobody of a change, so the strip has to be asked for again.
    area().sectionIndexTitlesForTableView();
    EXPECT_EQ(stripLabels().size(), 5);
}

TEST_F(ListPanelTest, AContactCreatedDuringASearchIsShownAndSelected)
{
    // Set before the launch so that the program starts with it; SetUp has already turned Defaults
    // to this test's own file.
    Defaults::setInteger(QStringLiteral("wm-browse"), 1);
    // As at the program's start: the card is made by the person subsystem.
    PersonMakers::install();
    writeThreeNames();
    launch(false);
    ContactList *contacts = delegate->contactList();
    ASSERT_NE(contacts, nullptr);
    // Berg falls under B, Dahl and Dietz under D: three cards, two sections.
    ASSERT_TRUE(waitFor([&] { return contacts->firstStartupCompleted() && contacts->numberOfShownSections() == 2; }));
    QTest::keyClicks(toolbar().searchField(), QStringLiteral("cor"));
    // Only Cora Dietz contains "cor", so B disappears, which shows that the filter has run before
    // the contact is added.
    ASSERT_TRUE(waitFor([&] { return contacts->shownSectionKeys() == QStringList(QStringLiteral("D")); }));

    contacts->add();
    settle();
    auto *card = dynamic_cast<PersonCardController *>(contacts->rightPane().wmPersonViewController());
    ASSERT_NE(card, nullptr);
    const PersonCardSections &s = card->state().sections;
    // The row is taken from the card's own section state, so the test holds when rows move.
    KitTextField *last = card->table().textFieldForIndexPath(IndexPath::indexPathForRow(s.rowNameLast, s.sectionName));
    ASSERT_NE(last, nullptr);
    QLineEdit *line = last->findChild<QLineEdit *>();
    ASSERT_NE(line, nullptr);
    line->setFocus();
    QTest::keyClicks(line, QStringLiteral("Zeller"));
    settle();
    card->buttonSave()->click();
    // The new contact is recognised by this id, not by its name or row.
    const QString created = card->state().personObj.personId();

    // The search that hid the new contact ends; its row is chosen.
    ListView *table = area().tableView();
    // While the list reloads there may be no selection, or a row without a person; both count as
    // not yet.
    ASSERT_TRUE(waitFor([&] {
        const IndexPath selected = table->indexPathForSelectedRow();
        const PersonObj *person = selected.isNull() ? nullptr : contacts->model().personOfShownRow(selected);
        return person && person->personId() == created;
    }));
    EXPECT_TRUE(toolbar().searchField()->text().isEmpty());
    // B is back, so the filter is gone, and Zeller has added Z.
    EXPECT_EQ(contacts->shownSectionKeys(), QStringList({QStringLiteral("B"), QStringLiteral("D"), QStringLiteral("Z")}));
    EXPECT_EQ(contacts->rightPane().displayingPerson(), created);
    EXPECT_EQ(contacts->rightPane().wmPersonViewController(), card) << "the card stays with its contact";
}

} // namespace
