/*
 * Tests how a toolbar builds its items from a delegate, changes them and stores their order. The
 * toolbar asks Letters for identifiers and items, and Letters records what was made, added and
 * pressed. Every test points Defaults at a fresh file before making the toolbar, then reads the
 * stored list back to compare it with the items shown.
 */
#include "foundation/Defaults.h"
#include "TestEnvironment.h"
#include "ui/Toolbar.h"
#include "ui/ToolbarCustomizeDialog.h"
#include "ui/ToolbarDelegate.h"
#include "ui/ToolbarItem.h"

#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Items A, B, C and D are allowed, A, B and a space are the default; T is a
// temporary item the program inserts, never allowed.
class Letters : public ToolbarDelegate
{
public:
    QStringList toolbarDefaultItemIdentifiers(Toolbar *) override
    {
        return {QStringLiteral("A"), ToolbarItem::spaceItem, QStringLiteral("B")};
    }
    QStringList toolbarAllowedItemIdentifiers(Toolbar *) override
    {
        return {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
                ToolbarItem::spaceItem};
    }
    ToolbarItem *toolbarItemForItemIdentifier(Toolbar *, const QString &identifier, bool willBeInserted) override
    {
        // Stands for an identifier the delegate cannot serve; the toolbar must leave it out.
        if (identifier == QLatin1String("X"))
            return nullptr;
        // Counts only items meant for the toolbar, so requests made with the flag off do not
        // disturb the count.
        if (willBeInserted)
            ++made;
        auto *item = new ToolbarItem(identifier);
        item->setLabel(QStringLiteral("Label ") + identifier);
        // C brings its own widget and gets no action, so pressing it records nothing.
        if (identifier == QLatin1String("C"))
            item->setView(new QPushButton(QStringLiteral("C")));
        else
            item->setAction([this, identifier] { pressed.append(identifier); });
        return item;
    }
    void toolbarWillAddItem(Toolbar *, ToolbarItem *item) override { added.append(item->itemIdentifier()); }

    int made = 0;
    QStringList added;
    QStringList pressed;
};

class ToolbarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Static, so it goes on counting across the fixtures and gives each test a folder name of
        // its own.
        static int counter = 0;
        Defaults::useFile(vendaro::test::freshFolder(QStringLiteral("toolbar-%1").arg(++counter)) + "/s.ini");
        window.addToolBar(toolbar = new Toolbar(QStringLiteral("main")));
        toolbar->setDelegate(&letters);
    }

    // Reads the settings directly, not through the toolbar, so a list that is shown but not stored
    // is noticed.
    QStringList stored() const { return Defaults::object(toolbar->configurationKey()).toStringList(); }

    QMainWindow window;
    Toolbar *toolbar = nullptr;
    Letters letters;
};

TEST_F(ToolbarTest, LoadsTheDefaultsThenWhatWasStored)
{
    toolbar->loadItems();
    EXPECT_EQ(toolbar->itemIdentifiers(), QStringList({"A", ToolbarItem::spaceItem, "B"}));
    EXPECT_EQ(letters.added, QStringList({"A", "B"})) << "the spaces are the toolbar's own";
    EXPECT_FALSE(Defaults::contains(toolbar->configurationKey())) << "loading stores nothing";

    // A stored order with an item that is no longer allowed.
    Defaults::setObject(toolbar->configurationKey(), QStringList({"D", "Gone", "A"}));
    // Has the same name as the first toolbar and is expected to read the order stored under that
    // one's key. D comes before A, and B is absent although it is a default.
    Toolbar second(QStringLiteral("main"));
    second.setDelegate(&letters);
    second.loadItems();
    EXPECT_EQ(second.itemIdentifiers(), QStringList({"D", "A"}));
}

TEST_F(ToolbarTest, InsertsRemovesAndFindsByIdentifier)
{
    toolbar->loadItems();
    toolbar->insertItemWithItemIdentifier(QStringLiteral("C"), 1);
    // Position 99 lies past the end, so D is appended. From A, space, B the steps give A, C,
    // space, B and then D at the end; X yields no item and changes nothing.
    toolbar->insertItemWithItemIdentifier(QStringLiteral("D"), 99);
    toolbar->insertItemWithItemIdentifier(QStringLiteral("X"), 0);
    EXPECT_EQ(toolbar->itemIdentifiers(), QStringList({"A", "C", ToolbarItem::spaceItem, "B", "D"}));
    EXPECT_EQ(toolbar->indexOfItem(QStringLiteral("B")), 3);
    EXPECT_EQ(toolbar->indexOfItem(QStringLiteral("X")), -1);
    EXPECT_EQ(toolbar->itemWithIdentifier(QStringLiteral("C"))->label(), QStringLiteral("Label C"));

    toolbar->removeItemAtIndex(0);
    // No item has this index, so the call must do nothing; only A is gone afterwards.
    toolbar->removeItemAtIndex(42);
    EXPECT_EQ(toolbar->itemIdentifiers(), QStringList({"C", ToolbarItem::spaceItem, "B", "D"}));
    EXPECT_EQ(stored(), toolbar->itemIdentifiers()) << "every change is stored";
}

TEST_F(ToolbarTest, ItemsTheProgramAddsForAWhileAreNeverStored)
{
    toolbar->loadItems();
    // T is made but not allowed, like a refresh button shown for one run.
    toolbar->insertItemWithItemIdentifier(QStringLiteral("T"), 0);
    EXPECT_EQ(toolbar->itemIdentifiers().first(), QStringLiteral("T"));
    // Inserting T did store the list, but without T: the defaults are now written out where
    // loading alone had stored nothing.
    EXPECT_EQ(stored(), QStringList({"A", ToolbarItem::spaceItem, "B"}));
}

TEST_F(ToolbarTest, ReorderingKeepsTheItemsAndTheirState)
{
    toolbar->loadItems();
    // Kept to compare addresses later: a new item with the same identifier would lose the disabled
    // state set here.
    ToolbarItem *b = toolbar->itemWithIdentifier(QStringLiteral("B"));
    b->setEnabled(false);
    // Loading has already made items, so only the growth from here counts. A and B are reused and
    // C is made, which adds 1.
    const int madeBefore = letters.made;
    toolbar->setItemIdentifiers({QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("A")});
    EXPECT_EQ(toolbar->itemWithIdentifier(QStringLiteral("B")), b);
    EXPECT_FALSE(b->isEnabled());
    EXPECT_EQ(letters.made, madeBefore + 1) << "only C is new";
    EXPECT_EQ(stored(), QStringList({"B", "C", "A"}));
}

TEST_F(ToolbarTest, ImageItemsRunTheirActionOnlyWhileEnabledAndShowLabelsByMode)
{
    toolbar->loadItems();
    // Widgets in a hidden window are never visible, so the label checks below need the window
    // shown.
    window.show();
    ToolbarItem *a = toolbar->itemWithIdentifier(QStringLiteral("A"));
    QToolButton *button = nullptr;
    // Takes the first button that is not Qt's own overflow button; it belongs to A, the first
    // item.
    for (QToolButton *candidate : toolbar->findChildren<QToolButton *>()) {
        if (!button && candidate->objectName() != QLatin1String("qt_toolbar_ext_button"))
            button = candidate;
    }
    ASSERT_NE(button, nullptr);
    button->click();
    a->setEnabled(false);
    button->click();
    // Two clicks but one entry: the second came while A was disabled.
    EXPECT_EQ(letters.pressed, QStringList({"A"}));

    // Gives false both when the label is hidden and when there is none, so the check does not
    // depend on how the toolbar leaves it out.
    const auto labelShown = [this] {
        for (QLabel *label : toolbar->findChildren<QLabel *>()) {
            if (label->text() == QLatin1String("Label A"))
                return label->isVisible();
        }
        return false;
    };
    EXPECT_FALSE(labelShown());
    toolbar->setDisplayMode(Toolbar::DisplayMode::IconAndLabel);
    EXPECT_TRUE(labelShown());
}

TEST_F(ToolbarTest, CustomizationOffersAllowedItemsShownFirstAndAppliesTheChoice)
{
    toolbar->loadItems();
    ToolbarCustomizeDialog dialog(toolbar);
    QListWidget *list = dialog.list();
    QStringList rows;
    // Joins each row's text with + for checked or - for unchecked, so that order and choice are
    // compared in one list.
    for (int i = 0; i < list->count(); ++i)
        rows.append(list->item(i)->text() + (list->item(i)->checkState() == Qt::Checked ? "+" : "-"));
    // The toolbar's present items come first in their order, followed by the allowed ones it does
    // not show.
    EXPECT_EQ(rows, QStringList({"Label A+", "Space+", "Label B+", "Label C-", "Label D-"}));

    list->item(3)->setCheckState(Qt::Checked); // C
    list->item(1)->setCheckState(Qt::Unchecked); // the space
    list->setCurrentRow(3);
    // The current row must move along with C, so that the second call lifts the same item. C
    // passes B and then the space, giving A, C, space, B, D; leaving out the unchecked space and D
    // gives A, C, B.
    dialog.moveCurrent(-1);
    dialog.moveCurrent(-1);
    EXPECT_EQ(dialog.chosenIdentifiers(), QStringList({"A", "C", "B"}));
    toolbar->setItemIdentifiers(dialog.chosenIdentifiers());
    EXPECT_EQ(stored(), QStringList({"A", "C", "B"}));
}

} // namespace
