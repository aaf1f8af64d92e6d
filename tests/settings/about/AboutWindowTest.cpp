/*
 * Exercises the about page and its window: the version line, the three command buttons and their
 * touch bar copies, the recommendation mail link, scrolling, and window placement. Each window
 * test calls open(), which builds a window controller on the fixture's shared object, shows it,
 * lets events settle and hands back the page inside. Stored settings steer what the page shows, so
 * a test writes them before opening or asks the page to rebuild afterwards. Offsets are measured
 * against the main window, which SetUp therefore positions first.
 */
#include "SettingsFixture.h"

#include "foundation/Defaults.h"
#include "kit/KitButton.h"
#include "settings/AppsViewController.h"
#include "settings/MoreViewControllerImpl.h"
#include "settings/MoreWindowControllerImpl.h"
#include "controls/WindowPlaceKeeper.h"
#include "ui/GeometryText.h"

#include <QUrlQuery>

namespace {

class AboutWindowTest : public SettingsFixture
{
protected:
    void SetUp() override
    {
        // The base SetUp has to come first: it provides the settings file and the main window that
        // makeToolBox() builds on.
        SettingsFixture::SetUp();
        makeToolBox();
        box->setLeftWidth(100);
        mainWindow->move(-100, 0);
        settle();
    }
    void TearDown() override
    {
        // The controller was given a raw pointer to the shared object that the base fixture owns,
        // so it is destroyed before the base class tears down.
        controller.reset();
        SettingsFixture::TearDown();
    }
    MoreViewControllerImpl *open()
    {
        controller = std::make_unique<MoreWindowControllerImpl>();
        controller->setToolBox(box.get());
        controller->showWindow();
        settle();
        return controller->moreViewController();
    }

    std::unique_ptr<MoreWindowControllerImpl> controller;
};

} // namespace

TEST(AboutVersionLine, WordFirstExceptInJapaneseKoreanAndChinese)
{
    // The empty code stands for an unknown language and takes the default order, word first.
    for (const char *language : {"en", "de", "ar", ""})
        EXPECT_EQ(MoreViewControllerImpl::versionLine("Version", "5.2.0", language), "Version 5.2.0") << language;
    for (const char *language : {"ja", "ko", "zh"})
        EXPECT_EQ(MoreViewControllerImpl::versionLine("Version", "5.2.0", language), "5.2.0 Version") << language;
}

TEST_F(AboutWindowTest, PageHasHelpFeedbackAndRecommendThenTheVersionAndTheProducts)
{
    MoreViewControllerImpl *page = open();
    EXPECT_EQ(box->moreWindow(), controller->window());
    EXPECT_EQ(box->moreViewController(), page);
    const QList<KitButton *> buttons = page->buttons();
    ASSERT_EQ(buttons.size(), 3);
    EXPECT_EQ(buttons[0]->frame(), QRectF(9, 20, 146, 44));
    EXPECT_EQ(buttons[2]->frame(), QRectF(321, 20, 146, 44));
    // Only the end of the label is compared, so the label may carry other text before the version.
    EXPECT_TRUE(page->labelVersion()->text().endsWith("Version " + box->versionString()));
    KitView *list = page->appsViewController()->view();
    EXPECT_EQ(list->frame().topLeft(), QPointF(12, 135));
    // The content ends 10 points below the list, which itself starts at 135. A closed list of 41
    // would give 135 + 41 + 10 = 186.
    EXPECT_DOUBLE_EQ(page->scrollView()->contentSize().height(), 135 + list->frame().height() + 10);

    // The touch bar carries the same three commands.
    const TouchBarModel &touchBar = controller->touchBar();
    EXPECT_EQ(touchBar.stripIdentifiers(), (QStringList{"moreTbHelp", "moreTbFeedback", "moreTbTell"}));
    for (const TouchBarModel::Button &entry : touchBar.strip())
        EXPECT_GE(entry.frame.width(), 65);
}

TEST_F(AboutWindowTest, RecommendationMailEncodesEveryPartAndNamesNoStore)
{
    MoreViewControllerImpl *page = open();
    const QUrl link = page->recommendationLink();
    EXPECT_EQ(link.scheme(), "mailto");
    // An empty path in a mailto link means no recipient is filled in; the user picks one.
    EXPECT_TRUE(link.path().isEmpty());
    const QString encoded = link.toString(QUrl::FullyEncoded);
    EXPECT_FALSE(encoded.contains(' '));
    const QUrlQuery query(link);
    EXPECT_EQ(query.queryItemValue("subject", QUrl::FullyDecoded), "App - Vendaro");
    EXPECT_EQ(query.queryItemValue("body", QUrl::FullyDecoded), "Have a look at Vendaro");
}

TEST_F(AboutWindowTest, ScrollBarOnlyWhileThePageDoesNotFitAndPageDownStopsAtTheEnd)
{
    // Stored before open(), because the page takes the list's open or closed state from this
    // setting. Closed, the page fits and needs no scroll bar.
    Defaults::setInteger("showAppsDemo", 0);
    MoreViewControllerImpl *page = open();
    EXPECT_TRUE(page->scrollerVertical()->isHidden());

    Defaults::setInteger("showAppsDemo", 1);
    // Writing the setting does not redraw an existing page, so the rebuild is requested explicitly
    // before the window is made too low for it.
    page->handleFooterView();
    controller->window()->resize(controller->window()->width(), 250);
    settle();
    controller->windowDidResizeMore();
    ASSERT_FALSE(page->scrollerVertical()->isHidden());
    KitScrollView *scroll = page->scrollView();
    // The largest valid offset: content height less visible height. Content of 700 in a view of
    // 250 could scroll to 450 at most.
    const double last = scroll->contentSize().height() - scroll->frame().height();
    page->scrollToY(last);
    page->scrollerVertical()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y(), last);
    page->scrollerVertical()->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y(), last - scroll->frame().height()) << "one page up";
}

TEST_F(AboutWindowTest, StoredHeightAppliesTheWidthStaysAndThePlaceFollowsTheMainWindow)
{
    // The keeper is built with the window's own keys only to learn the names under which its size
    // and place are stored.
    const WindowPlaceKeeper keeper("more-window-point", "more-window-size", WindowPlaceKeeper::Size::HeightOnly);
    Defaults::setString(keeper.sizeKey(), GeometryText::stringFromSize(QSizeF(900, 700)));
    open();
    QWidget *window = controller->window();
    // HeightOnly drops the stored width of 900 and keeps the height of 700, so the window stays
    // 650 wide.
    EXPECT_EQ(window->size(), QSize(650, 700));
    const QPointF offset = WindowPlaceKeeper::offsetOf(*box, window);
    EXPECT_NEAR(offset.x(), 30, 1);
    EXPECT_NEAR(offset.y(), 25, 1);

    // Its own placement stores nothing; the user's move does.
    controller->windowDidMove();
    EXPECT_FALSE(Defaults::contains(keeper.pointKey()));
    window->move(window->pos() + QPoint(10, 10));
    // Here the position differs from the one the window chose itself, so it counts as the user's
    // move: the offset grows from 30, 25 to 40, 35 and is stored.
    controller->windowDidMove();
    // Only the main window is moved. The offset must still be 40, 35 afterwards, which holds only
    // if the about window travelled by the same 20, 15.
    mainWindow->move(mainWindow->pos() + QPoint(20, 15));
    settle();
    // A late notice of the move back changes nothing either.
    controller->resetWindowPos();
    controller->windowDidMove();
    EXPECT_NEAR(WindowPlaceKeeper::offsetOf(*box, window).x(), 40, 1);
    EXPECT_NEAR(WindowPlaceKeeper::offsetOf(*box, window).y(), 35, 1);
    EXPECT_NEAR(GeometryText::pointFromString(Defaults::string(keeper.pointKey())).x(), 40, 1);
}
