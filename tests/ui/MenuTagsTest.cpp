/*
 * Finds menu items by number in two steps, first the top-level item in the bar and then an item in
 * its menu, and changes their enabled state, check state, title or target. Each test builds its
 * own small menu bar, so changes do not carry over.
 */
#include "ui/MenuTags.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QObject>
#include <gtest/gtest.h>

#include <memory>

namespace {

// File (tag 2) with Print (tag 1) and Export (tag 5); Edit (tag 3) without tagged items.
struct MenuFixture
{
    // Members are initialised in the order declared: the bar must come before its menus, and File
    // before its two items.
    QMenuBar bar;
    QMenu *file = bar.addMenu(QStringLiteral("File"));
    QAction *print = file->addAction(QStringLiteral("Print"));
    QAction *exportItem = file->addAction(QStringLiteral("Export"));
    QMenu *edit = bar.addMenu(QStringLiteral("Edit"));

    MenuFixture()
    {
        // A menu's own tag sits on its menuAction(), the action that stands for it in the bar and
        // that topItemWithTag returns.
        MenuTags::setTag(file->menuAction(), 2);
        MenuTags::setTag(print, 1);
        MenuTags::setTag(exportItem, 5);
        MenuTags::setTag(edit->menuAction(), 3);
    }
};

} // namespace

TEST(MenuTags, FindsItemsByTag)
{
    MenuFixture m;
    EXPECT_EQ(MenuTags::topItemWithTag(&m.bar, 2), m.file->menuAction());
    EXPECT_EQ(MenuTags::subItemWithTag(m.file->menuAction(), 5), m.exportItem);
    EXPECT_EQ(MenuTags::topItemWithTag(&m.bar, 99), nullptr);
    // A null top item is accepted, so the result of a failed top-level search can be passed
    // straight on.
    EXPECT_EQ(MenuTags::subItemWithTag(nullptr, 1), nullptr);
    // Untagged items are not tag 0.
    m.file->addAction(QStringLiteral("Untagged"));
    EXPECT_EQ(MenuTags::subItemWithTag(m.file->menuAction(), 0), nullptr);
}

TEST(MenuTags, EnablingNeedsTheTopItem)
{
    MenuFixture m;
    // No top-level item has tag 9: nothing changes.
    MenuTags::setSubItemEnabled(&m.bar, 9, 1, false);
    // Print does have tag 1, so it stays enabled only because the search ended at the missing top
    // item.
    EXPECT_TRUE(m.print->isEnabled());
    EXPECT_TRUE(MenuTags::autoenablesItems(m.file));

    // A missing sub-item only turns automatic enabling off.
    MenuTags::setSubItemEnabled(&m.bar, 2, 42, false);
    EXPECT_FALSE(MenuTags::autoenablesItems(m.file));
    EXPECT_TRUE(m.print->isEnabled());

    MenuTags::setSubItemEnabled(&m.bar, 2, 1, false);
    EXPECT_FALSE(m.print->isEnabled());
}

TEST(MenuTags, StateAndTitle)
{
    MenuFixture m;
    MenuTags::setSubItemState(&m.bar, 2, 5, MenuTags::State::On);
    EXPECT_TRUE(m.exportItem->isChecked());
    MenuTags::setSubItemState(&m.bar, 2, 5, MenuTags::State::Mixed);
    // QAction's checked flag has two values, so the mixed state is read back through MenuTags.
    EXPECT_EQ(MenuTags::state(m.exportItem), MenuTags::State::Mixed);
    MenuTags::setSubItemState(&m.bar, 2, 5, MenuTags::State::Off);
    EXPECT_FALSE(m.exportItem->isChecked());

    MenuTags::setSubItemTitle(&m.bar, 2, 1, QStringLiteral("Print Contact"));
    EXPECT_EQ(m.print->text(), "Print Contact");
    // Edit has tag 3 but no items. Print has tag 1 under File and must keep its title, which shows
    // that the search stays within the chosen menu.
    MenuTags::setSubItemTitle(&m.bar, 3, 1, QStringLiteral("Nowhere"));
    EXPECT_EQ(m.print->text(), "Print Contact");
}

TEST(MenuTags, TargetIsReplacedAndCleared)
{
    MenuFixture m;
    QObject context;
    int first = 0;
    int second = 0;
    MenuTags::setTarget(m.print, &context, [&] { ++first; });
    MenuTags::setTarget(m.print, &context, [&] { ++second; });
    m.print->trigger();
    // Setting a target again replaces the earlier one, so a single trigger runs the second handler
    // alone.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    MenuTags::clearTarget(m.print);
    m.print->trigger();
    EXPECT_EQ(second, 1);

    // The action ends with its context.
    {
        // Destroyed at the closing brace, before the trigger below, which must then run nothing.
        QObject shortLived;
        MenuTags::setTarget(m.print, &shortLived, [&] { ++first; });
    }
    m.print->trigger();
    EXPECT_EQ(first, 0);
}
