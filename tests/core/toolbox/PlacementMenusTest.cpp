/*
 * Checks window placement, view anchoring and menu control on a shown main window. Child places
 * are stored as offsets from the list window and turned back into screen positions, so a child
 * follows when the main window has moved. Both directions use the left width, which SetUp()
 * therefore sets right after building the box. Menu items are found by a menu tag and an item tag,
 * and the Print item reaches whichever detail pane the box currently holds.
 */
#include "mailing/DetailViewController.h"
#include "ui/GeometryText.h"
#include "kit/KitHostView.h"
#include "kit/KitView.h"
#include "ui/MenuTags.h"
#include "ToolBoxFixture.h"
#include "ui/UiCoordinates.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>

namespace {

class PlacementMenusTest : public ToolBoxFixture
{
protected:
    void SetUp() override
    {
        ToolBoxFixture::SetUp();
        makeToolBox();
        // The left width is part of each horizontal offset, so the tests need a known value: an
        // offset of 20 lands 270 to the right of the main window's edge.
        box->setLeftWidth(250);
    }
};

// Counts the Print item reaching the pane; nothing else is used here.
class PrintCountingPane : public DetailViewController
{
public:
    void setToolBox(ToolBox *) override {}
    void setParmMode(qint64) override {}
    void setTableMailingObj(const TableMailingObj &) override {}
    void setPersonObj(const PersonObj &) override {}
    KitView *view() const override { return nullptr; }
    void arrangeDetail() override {}
    void zoomChanged() override {}
    void changeThemeDetail(bool) override {}
    void updateLabelGroups() override {}
    void buttonPhotoPressed() override {}
    void buttonPrintPressed() override { ++prints; }
    // Rises by one for each Print command that arrives, so a missing or doubled connection shows
    // up as a wrong count.
    int prints = 0;
};

} // namespace

TEST_F(PlacementMenusTest, PlaceFormulasWorkFromTheListWindow)
{
    const QRectF main = UiCoordinates::frameOfWindow(mainWindow.get());
    const QPointF origin = box->positionForSize(QSizeF(300, 200), QPointF(20, 30));
    EXPECT_DOUBLE_EQ(origin.x(), main.x() + 20 + 250);
    // Screen y grows upwards here and a frame's origin is its lower edge. The offset 30 is the gap
    // between the two top edges, so the child's height of 200 is subtracted as well.
    EXPECT_DOUBLE_EQ(origin.y(), main.y() + main.height() - 200 - 30);
    // pointForFrame() must undo positionForSize() exactly, otherwise a window would drift with
    // each save and restore.
    EXPECT_EQ(box->pointForFrame(QRectF(origin, QSizeF(300, 200))), QPointF(20, 30));

    // A place from another screen layout that lands at x 6000 starts at 0.
    EXPECT_EQ(box->positionForSize(QSizeF(300, 200), QPointF(6000 - main.x() - 250, 30)).x(), 0);
    // The offset is chosen so that the result would be -1200: the window's top minus 200 cancels
    // out and leaves minus 1200. Such a place below the screen also starts at 0.
    EXPECT_EQ(box->positionForSize(QSizeF(300, 200), QPointF(20, main.y() + main.height() - 200 + 1200)).y(), 0);
}

TEST_F(PlacementMenusTest, ChildWindowComesBackAtItsOffsetAfterARestart)
{
    const QString pointKey = MacBox::placeKey(QStringLiteral("mailing-window-point"));
    const QString sizeKey = MacBox::placeKey(QStringLiteral("mailing-window-size"));
    // The screen frame is part of the key, so each screen layout keeps a place of its own.
    EXPECT_EQ(pointKey, "mailing-window-point-" + GeometryText::stringFromRect(UiCoordinates::mainScreenFrame()));
    QPointF offset;
    {
        QWidget child;
        child.setGeometry(400, 200, 240, 180);
        child.show();
        // Taken while the child and the first box still exist; the end of the block destroys this
        // child, as quitting would.
        offset = box->pointForFrame(UiCoordinates::frameOfWindow(&child));
        box->storeWindowPlace(&child, pointKey, sizeKey);
    }

    // The next run: a new shared object, the main window a little elsewhere.
    box.reset();
    mainWindow->move(mainWindow->pos() + QPoint(-30, 25));
    makeToolBox();
    // The same width as in the first run, because a different one would shift the restored
    // position.
    box->setLeftWidth(250);
    QWidget child;
    // Deliberately not the stored size, so the 240 × 180 below can only come from the restore.
    child.resize(100, 100);
    child.show();
    ASSERT_TRUE(box->restoreWindowPlace(&child, pointKey, sizeKey));
    EXPECT_EQ(child.size(), QSize(240, 180));
    EXPECT_EQ(box->pointForFrame(UiCoordinates::frameOfWindow(&child)), offset);
}

TEST_F(PlacementMenusTest, ViewAnchorKeepsTheInsetsUnchanged)
{
    QWidget parent;
    parent.resize(400, 300);
    parent.show();
    auto *card = new QWidget(&parent);
    // The top inset of 45 leaves 300 - 45 = 255 of the height. After the parent grows to 320 the
    // card must follow to 275 without another call.
    MacBox::forView(card, QMargins(0, 45, 0, 0));
    EXPECT_EQ(card->geometry(), QRect(0, 45, 400, 255));
    parent.resize(500, 320);
    EXPECT_EQ(card->geometry(), QRect(0, 45, 500, 275));
    // Right and bottom constants are added to the parent's edges as they stand.
    MacBox::forView(card, QMargins(10, 0, 5, 0));
    // The right edge is 500 + 5 = 505 and the left one 10, giving a width of 495. The earlier top
    // inset of 45 is gone, so a second call replaces the first anchoring.
    EXPECT_EQ(card->geometry(), QRect(10, 0, 495, 320));
}

TEST_F(PlacementMenusTest, LabelSizeAndSubviewRemoval)
{
    QLabel empty;
    // A label without text gives the default QSizeF, which Qt counts as invalid, not as a size of
    // zero by zero.
    EXPECT_EQ(MacBox::sizeOfLabel(&empty), QSizeF());
    QLabel label(QStringLiteral("One line of text that wraps within a narrow field"));
    label.setWordWrap(true);
    label.resize(80, 20);
    const QSizeF size = MacBox::sizeOfLabel(&label);
    EXPECT_LE(size.width(), 80);
    EXPECT_GT(size.height(), label.fontMetrics().height()); // wrapped onto more lines

    // The second argument goes in front of the first.
    EXPECT_EQ(MacBox::addString(QStringLiteral("tail"), QStringLiteral("head-")), "head-tail");

    KitView parent(QRectF(0, 0, 100, 100));
    // Several children are needed: removal that walks a shrinking list could skip some of them.
    for (int i = 0; i < 3; ++i)
        parent.addSubview(new KitView(QRectF(0, 0, 10, 10)));
    MacBox::removeAllSubviews(&parent);
    EXPECT_TRUE(parent.subviews().isEmpty());
}

TEST_F(PlacementMenusTest, MenuItemsByTag)
{
    QMenu *file = mainWindow->menuBar()->addMenu(QStringLiteral("File"));
    // Lookup goes by these numbers, not by title or position, so items can be renamed or reordered
    // freely.
    MenuTags::setTag(file->menuAction(), 2);
    QAction *add = file->addAction(QStringLiteral("Add"));
    MenuTags::setTag(add, 1);
    QAction *print = file->addAction(QStringLiteral("Print"));
    MenuTags::setTag(print, 12);
    QAction *exportItem = file->addAction(QStringLiteral("Export"));
    MenuTags::setTag(exportItem, 4);

    box->menuSubMenuEnabled(7, 12, false); // no such menu: nothing changes
    EXPECT_TRUE(print->isEnabled());
    box->menuSubMenuEnabled(2, 4, false);
    EXPECT_FALSE(exportItem->isEnabled());
    box->menuSubMenuState(2, 4, MenuTags::State::On);
    EXPECT_TRUE(exportItem->isChecked());
    box->menuSubMenuTitle(2, 4, QStringLiteral("Export…"));
    EXPECT_EQ(exportItem->text(), "Export…");

    PrintCountingPane pane;
    // The pane lives on this test's stack while the box lives on into TearDown(), so the box is
    // given null again before the test ends.
    box->setDetailViewController(&pane);
    box->menuPrintEnable(true);
    EXPECT_TRUE(print->isEnabled());
    print->trigger();
    EXPECT_EQ(pane.prints, 1);
    add->trigger(); // the Add item is never made a print command
    EXPECT_EQ(pane.prints, 1);

    // Disabled, the item has no target: choosing it does nothing.
    box->menuPrintEnable(false);
    EXPECT_FALSE(print->isEnabled());
    // Enabled by hand because Qt ignores trigger() on a disabled action. This way the unchanged
    // count proves that the connection itself is gone.
    print->setEnabled(true);
    print->trigger();
    EXPECT_EQ(pane.prints, 1);

    // Enabled while no pane is shown: chosen, it reaches nothing.
    box->setDetailViewController(nullptr);
    box->menuPrintEnable(true);
    print->trigger();
    EXPECT_EQ(pane.prints, 1);
}
