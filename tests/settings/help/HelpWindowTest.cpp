/*
 * Tests the help window with its two columns: topics on the left, the parts of the selected topic
 * on the right. open() builds a fresh controller, shows the window and returns the view controller
 * inside it. Selecting a left row replaces the right column, where each part is a table section of
 * its own with a single row. Tests imitate the user through userSelectedRowAtIndexPath() and
 * report resizes to the controller directly, then read the tables, the emitted links or the stored
 * settings.
 */
#include "SettingsFixture.h"

#include "foundation/Defaults.h"
#include "kit/KitLabel.h"
#include "controls/ListCell.h"
#include "controls/ListView.h"
#include "settings/HelpViewController.h"
#include "settings/HelpWindowControllerImpl.h"
#include "controls/WindowPlaceKeeper.h"
#include "ui/GeometryText.h"

#include <QSignalSpy>

namespace {

class HelpWindowTest : public SettingsFixture
{
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        makeToolBox();
        box->setLeftWidth(100);
        mainWindow->move(0, 0);
    }
    void TearDown() override
    {
        // The window works on the shared object through a raw pointer, so it is destroyed while
        // the base fixture still holds that object.
        controller.reset();
        SettingsFixture::TearDown();
    }
    HelpViewController *open()
    {
        controller = std::make_unique<HelpWindowControllerImpl>();
        controller->setToolBox(box.get());
        controller->showWindow();
        settle();
        // The returned pointer is reached through the controller, so tests should not use it after
        // resetting the controller.
        return controller->helpViewController();
    }
    // The row of the right column that shows a part: its section.
    static qint64 sectionTitled(HelpViewController *help, const QString &title)
    {
        const HelpObj *topic = help->selectedTopic();
        for (qint64 i = 0; i < topic->arrayContent.size(); ++i) {
            // Pictures have no title to search for, so their image name is compared as well. The
            // first match wins, and -1 means the topic has no such part.
            if (topic->arrayContent[i].title == title || topic->arrayContent[i].imageName == title)
                return i;
        }
        return -1;
    }

    std::unique_ptr<HelpWindowControllerImpl> controller;
};

} // namespace

TEST_F(HelpWindowTest, OpensOnTheFirstTopicWithItsPartsOnTheRight)
{
    HelpViewController *help = open();
    EXPECT_EQ(box->helpWindow(), controller->window());
    EXPECT_EQ(help->didSelectIndexPath(), IndexPath::indexPathForRow(0, 0));
    EXPECT_EQ(help->tableViewLeft()->indexPathForSelectedRow(), IndexPath::indexPathForRow(0, 0));
    const HelpObj *topic = help->selectedTopic();
    ASSERT_TRUE(topic);
    EXPECT_EQ(help->tableViewRight()->numberOfSections(), topic->arrayContent.size());
    EXPECT_EQ(help->tableViewLeft()->frame(), QRectF(14, 0, 290, controller->kitView()->height()));

    // Another topic replaces the right column.
    help->tableViewLeft()->userSelectedRowAtIndexPath(IndexPath::indexPathForRow(1, 1));
    EXPECT_EQ(help->selectedTopic()->title, help->arrayHelp()[1].arrayContent[1].title);
    EXPECT_EQ(help->tableViewRight()->numberOfSections(), 2);

    // A switch of appearance redraws both columns and keeps the topic marked.
    box->setDarkMode(true);
    // Setting the flag is followed by an explicit call to redraw. The redraw must not fall back to
    // the first topic, so the selection is checked again.
    controller->changeThemeHelp();
    EXPECT_EQ(help->tableViewLeft()->indexPathForSelectedRow(), IndexPath::indexPathForRow(1, 1));
    EXPECT_EQ(help->tableViewRight()->numberOfSections(), 2);
}

TEST_F(HelpWindowTest, HeadingAndRowHeights)
{
    HelpViewController *help = open();
    HelpObj untitled(QString(), "Short");
    untitled.title = QString();
    // A part without a title still gets a heading 46 high, whereas a picture gets none at all.
    EXPECT_DOUBLE_EQ(help->rightHeadingHeight(untitled), 46);
    EXPECT_DOUBLE_EQ(help->rightHeadingHeight(HelpObj("pic", QSizeF(300, 120))), 0);
    // The picture's own height of 120 plus 5.
    EXPECT_DOUBLE_EQ(help->rightRowHeight(HelpObj("pic", QSizeF(300, 120))), 125);
    // A text lower than 21 points still gets a row of 26.
    EXPECT_DOUBLE_EQ(help->rightRowHeight(HelpObj("T", "x")), 26);
    // Left rows: the filter row (37, less 4) + 5 for a short title.
    EXPECT_DOUBLE_EQ(help->leftRowHeight("Short"), 38);
    // Only a lower limit is checked for this heading.
    EXPECT_GE(help->leftHeadingHeight("Groups"), 46);
}

TEST_F(HelpWindowTest, OnlyTheVideoPartsOpenALink)
{
    // Must be stored before open(): the tree leaves the video topics out when there is no host,
    // and row 3 below would then be another topic.
    Defaults::setString("makerWebHost", "videos.example.net");
    HelpViewController *help = open();
    QSignalSpy opened(help, &HelpViewController::linkOpened);
    // The groups section's video topic.
    help->tableViewLeft()->userSelectedRowAtIndexPath(IndexPath::indexPathForRow(3, 1));
    ASSERT_EQ(help->selectedTopic()->title, "Video");
    // Each part is a section with one row, so the row is 0 and the section comes from the part's
    // position.
    help->tableViewRight()->userSelectedRowAtIndexPath(IndexPath::indexPathForRow(0, sectionTitled(help, "Video")));
    help->tableViewRight()->userSelectedRowAtIndexPath(IndexPath::indexPathForRow(0, sectionTitled(help, "mp4")));
    ASSERT_EQ(opened.size(), 2);
    EXPECT_TRUE(opened[0][0].toString().startsWith("https://videos.example.net/apps/vd/video?sp="));

    help->tableViewLeft()->userSelectedRowAtIndexPath(IndexPath::indexPathForRow(0, 1));
    help->tableViewRight()->userSelectedRowAtIndexPath(IndexPath::indexPathForRow(0, 0));
    // The count is still two, so pressing an ordinary text part emitted no link.
    EXPECT_EQ(opened.size(), 2);
}

TEST_F(HelpWindowTest, ResizingStoresTheSizeAndWidensOnlyTheRightColumn)
{
    HelpViewController *help = open();
    QWidget *window = controller->window();
    const double rightBefore = help->tableViewRight()->frame().width();
    // The window grows in both directions, but all 120 points of extra width must go to the right
    // column while the left stays at 290.
    window->resize(window->width() + 120, window->height() + 40);
    settle();
    controller->windowDidResize();
    EXPECT_DOUBLE_EQ(help->tableViewLeft()->frame().width(), 290);
    EXPECT_DOUBLE_EQ(help->tableViewRight()->frame().width(), rightBefore + 120);
    const WindowPlaceKeeper keeper("help-window-point", "help-window-size", WindowPlaceKeeper::Size::Whole);
    // The size is stored as text with fractional numbers, so it is rounded to whole pixels before
    // the comparison.
    EXPECT_EQ(GeometryText::sizeFromString(Defaults::string(keeper.sizeKey())).toSize(), window->size());

    // The next window of the run opens with that size, at the default place
    // relative to the main window (moved left so the test screen holds it).
    window->resize(600, 420);
    controller->windowDidResize();
    // Reads the size the window really has, so the check holds even if the request for 600 by 420
    // was adjusted.
    const QSize stored = window->size();
    // The first window is gone before the next opens, so the size can only have come through the
    // settings.
    controller.reset();
    mainWindow->move(-100, 0);
    settle();
    open();
    EXPECT_EQ(controller->window()->size(), stored);
    const QPointF offset = WindowPlaceKeeper::offsetOf(*box, controller->window());
    EXPECT_NEAR(offset.x(), 250 - 100, 1);
    EXPECT_NEAR(offset.y(), 150, 1);
}
