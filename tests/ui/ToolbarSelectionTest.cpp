#include "foundation/Defaults.h"
#include "TestEnvironment.h"
#include "WaitFor.h"
#include "ui/Toolbar.h"
#include "ui/ToolbarDelegate.h"
#include "ui/ToolbarItem.h"
#include "ui/TouchBarModel.h"

#include <QApplication>
#include <QCursor>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Three panes, one selected at a time, and an Edit item the program adds at
// the right end while a pane asks for it.
class Panes : public ToolbarDelegate
{
public:
    QStringList toolbarDefaultItemIdentifiers(Toolbar *) override { return {"one", "two", "three"}; }
    QStringList toolbarAllowedItemIdentifiers(Toolbar *) override { return {"one", "two", "three"}; }
    QStringList toolbarSelectableItemIdentifiers(Toolbar *) override { return {"one", "two", "three"}; }
    ToolbarItem *toolbarItemForItemIdentifier(Toolbar *toolbar, const QString &identifier, bool) override
    {
        auto *item = new ToolbarItem(identifier);
        item->setLabel(identifier);
        item->setAction([this, toolbar, identifier] {
            pressed << identifier + (toolbar->selectedItemIdentifier() == identifier ? "+" : "-");
            // A pane that refuses to be left selects itself again.
            if (!refuseFrom.isEmpty())
                toolbar->setSelectedItemIdentifier(refuseFrom);
        });
        return item;
    }

    QStringList pressed;
    QString refuseFrom;
};

QToolButton *buttonOf(Toolbar *toolbar, const QString &identifier)
{
    // Spaces have no button: count the items with one.
    const QStringList items = toolbar->itemIdentifiers();
    const qsizetype at = items.indexOf(identifier);
    if (at < 0)
        return nullptr;
    const qsizetype index =
        std::count_if(items.cbegin(), items.cbegin() + at, [](const QString &id) { return !ToolbarItem::isSpace(id); });
    int seen = 0;
    for (QToolButton *button : toolbar->findChildren<QToolButton *>()) {
        if (button->objectName() == QLatin1String("qt_toolbar_ext_button"))
            continue;
        if (seen++ == index)
            return button;
    }
    return nullptr;
}

int leftOf(Toolbar *toolbar, const QString &identifier)
{
    QToolButton *button = buttonOf(toolbar, identifier);
    return button ? button->mapTo(toolbar, QPoint(0, 0)).x() : -1;
}

class ToolbarSelectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        static int counter = 0;
        Defaults::useFile(vendaro::test::freshFolder(QStringLiteral("toolbar-sel-%1").arg(++counter)) + "/s.ini");
        window.addToolBar(toolbar = new Toolbar(QStringLiteral("prefs")));
        toolbar->setDelegate(&panes);
        toolbar->setAllowsUserCustomization(false);
        toolbar->loadItems();
        window.show();
    }

    QMainWindow window;
    Toolbar *toolbar = nullptr;
    Panes panes;
};

} // namespace

TEST_F(ToolbarSelectionTest, PressSelectsBeforeTheActionAndOnlyOneItemIsSelected)
{
    toolbar->setSelectedItemIdentifier("one");
    EXPECT_TRUE(buttonOf(toolbar, "one")->isChecked());

    QTest::mouseClick(buttonOf(toolbar, "two"), Qt::LeftButton);
    EXPECT_EQ(panes.pressed, QStringList{"two+"});
    EXPECT_EQ(toolbar->selectedItemIdentifier(), "two");
    EXPECT_FALSE(buttonOf(toolbar, "one")->isChecked());
    EXPECT_TRUE(buttonOf(toolbar, "two")->isChecked());

    // Pressing the selected item again keeps it selected.
    QTest::mouseClick(buttonOf(toolbar, "two"), Qt::LeftButton);
    EXPECT_TRUE(buttonOf(toolbar, "two")->isChecked());

    // The action may take the selection back.
    panes.refuseFrom = "two";
    QTest::mouseClick(buttonOf(toolbar, "three"), Qt::LeftButton);
    EXPECT_EQ(toolbar->selectedItemIdentifier(), "two");
    EXPECT_FALSE(buttonOf(toolbar, "three")->isChecked());

    toolbar->setSelectedItemIdentifier("nothing selectable");
    EXPECT_TRUE(toolbar->selectedItemIdentifier().isEmpty());
}

// The panes' items stay where they are while the Edit item comes and goes at
// the right end of a wide window; they neither spread out nor move.
TEST_F(ToolbarSelectionTest, RightEndItemsComeAndGoWithoutTouchingTheSelectionOrTheSettings)
{
    window.resize(700, 200);
    ASSERT_TRUE(vendaro::test::waitFor([this] { return toolbar->width() >= 650; }));
    const int third = leftOf(toolbar, "three");
    EXPECT_LT(third, 350) << "items spread over the toolbar";
    toolbar->setSelectedItemIdentifier("three");
    toolbar->insertItemWithItemIdentifier(ToolbarItem::flexibleSpaceItem, toolbar->count());
    toolbar->insertItemWithItemIdentifier("edit", toolbar->count());
    EXPECT_EQ(toolbar->itemIdentifiers(), (QStringList{"one", "two", "three", ToolbarItem::flexibleSpaceItem, "edit"}));
    EXPECT_TRUE(vendaro::test::waitFor([this] { return leftOf(toolbar, "edit") > 550; })) << leftOf(toolbar, "edit");
    EXPECT_EQ(leftOf(toolbar, "three"), third);
    toolbar->removeItemAtIndex(toolbar->indexOfItem("edit"));
    toolbar->removeItemAtIndex(toolbar->indexOfItem(ToolbarItem::flexibleSpaceItem));
    EXPECT_EQ(toolbar->itemIdentifiers(), (QStringList{"one", "two", "three"}));
    vendaro::test::waitFor([this, third] { return leftOf(toolbar, "three") == third; });
    EXPECT_EQ(leftOf(toolbar, "three"), third);
    EXPECT_EQ(toolbar->selectedItemIdentifier(), "three");
    EXPECT_TRUE(buttonOf(toolbar, "three")->isChecked());
    // A toolbar the user cannot customise keeps no configuration.
    EXPECT_FALSE(Defaults::contains(toolbar->configurationKey()));
}

TEST(TouchBarModelSegments, SegmentedControlIsFortyWiderAndChoosesItsSegments)
{
    TouchBarModel::Button chooser;
    chooser.identifier = "menu";
    chooser.segments = {"General", "List"};
    chooser.naturalWidth = 150;
    qint64 chosen = -1;
    chooser.segmentAction = [&chosen](qint64 segment) { chosen = segment; };
    TouchBarModel::Button right;
    right.identifier = "right";
    right.naturalWidth = 40;
    TouchBarModel model;
    model.setStrip({chooser, right}, 8);
    EXPECT_EQ(model.button("menu")->frame, QRectF(0, 0, 190, 30));
    EXPECT_EQ(model.button("right")->frame, QRectF(198, -1, 65, 30));
    EXPECT_TRUE(model.chooseSegment("menu", 1));
    EXPECT_EQ(chosen, 1);
    EXPECT_FALSE(model.chooseSegment("menu", 2));
    EXPECT_FALSE(model.chooseSegment("right", 0));
}

namespace {

// One item with a menu, as the main window's Functions item.
class MenuItems : public ToolbarDelegate
{
public:
    QStringList toolbarDefaultItemIdentifiers(Toolbar *) override { return {"functions"}; }
    QStringList toolbarAllowedItemIdentifiers(Toolbar *) override { return {"functions"}; }
    ToolbarItem *toolbarItemForItemIdentifier(Toolbar *, const QString &identifier, bool) override
    {
        auto *item = new ToolbarItem(identifier);
        // A white dot in the middle, as the program's images in the dark appearance.
        QPixmap image(24, 24);
        image.fill(Qt::transparent);
        QPainter(&image).fillRect(QRect(9, 9, 6, 6), Qt::white);
        item->setImage(QIcon(image));
        item->setMenu(&menu);
        return item;
    }

    QMenu menu;
};

double lightness(const QImage &image, const QPoint &at)
{
    return QColor(image.pixel(at)).lightnessF();
}

} // namespace

// The dark appearance comes after the toolbar was made, as when the user
// switches it: the raised button of a menu item is drawn dark, so its white
// image stays visible, and it is no longer raised once its menu closed with
// the pointer elsewhere (the window a menu item opens takes the leave event).
TEST(ToolbarMenuItem, FollowsTheDarkAppearanceAndIsNotLeftRaisedAfterItsMenu)
{
    Defaults::useFile(vendaro::test::freshFolder(QStringLiteral("toolbar-menu")) + "/s.ini");
    const QPalette light = QApplication::palette();
    QMainWindow window;
    MenuItems items;
    items.menu.addAction(QStringLiteral("Display"));
    auto *toolbar = new Toolbar(QStringLiteral("main"));
    window.addToolBar(toolbar);
    toolbar->setDelegate(&items);
    toolbar->setAllowsUserCustomization(false);
    toolbar->loadItems();
    window.show();
    QToolButton *button = buttonOf(toolbar, "functions");
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->menu(), &items.menu);

    QPalette dark(QColor(50, 50, 50), QColor(40, 40, 40));
    QApplication::setPalette(dark);
    QApplication::processEvents();
    button->setAttribute(Qt::WA_UnderMouse, true);
    const QImage raised = button->grab().toImage();
    // The face beside the image, inside the button's border.
    EXPECT_LT(lightness(raised, QPoint(button->width() / 2 - 8, button->height() / 2)), 0.5);

    QCursor::setPos(window.mapToGlobal(QPoint(window.width() - 2, window.height() - 2)));
    items.menu.popup(button->mapToGlobal(QPoint(0, button->height())));
    ASSERT_TRUE(vendaro::test::waitFor([&] { return items.menu.isVisible(); }));
    items.menu.hide();
    EXPECT_TRUE(vendaro::test::waitFor([&] { return !button->testAttribute(Qt::WA_UnderMouse); }, 5000));
    QApplication::setPalette(light);
}
