// The suggestion popup under a field: its geometry, the keyboard highlight,
// presses inside and outside, and its release from its own handlers.

#include "controls/HighlightingView.h"
#include "controls/RoundedCornersView.h"
#include "controls/SuggestionTarget.h"
#include "controls/SuggestionWindow.h"
#include "controls/SuggestionWindowController.h"
#include "ui/PopupWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// The person card as the popup sees it: it records choices and releases
// the controller when told the popup closed, as the card does.
class CardTarget : public SuggestionTarget
{
public:
    void updateTvWithSuggestion(SuggestionWindowController *sender) override
    {
        // A choice-free call is logged as a visible marker, so it cannot pass for a suggestion
        // with empty text.
        chosen.append(sender->selectedSuggestion().value_or(QStringLiteral("<none>")));
    }
    void deallocSuggestionWindow() override
    {
        // Counted on each call, even after the controller has gone, because one popup may report
        // its closing more than once.
        ++closed;
        if (controller)
            controller->deleteLater();
    }

    // Turns null when the controller is deleted, so a late closing call does not touch a dead
    // object.
    QPointer<SuggestionWindowController> controller;
    QStringList chosen;
    int closed = 0;
};

// Shows a window with a field and a button, and gives each test a fresh controller that reports to
// the card. A test may end with the controller alive, waiting for deletion or gone, so it is held
// by a QPointer here and in the card.
class SuggestionPopupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(400, 300);
        field = new QLineEdit(&window);
        field->setGeometry(20, 40, 100, 24);
        other = new QPushButton(QStringLiteral("Other"), &window);
        other->setGeometry(200, 200, 80, 30);
        window.show();
        // If the window does not appear, this ends SetUp and the test body is not run, so nothing
        // goes on to work with half a fixture.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        field->setFocus();
        controller = new SuggestionWindowController;
        target.controller = controller;
        controller->setTarget(&target);
    }
    void TearDown() override
    {
        // Deletes nothing if the card has already released the controller, as the pointer is null
        // by then.
        delete controller.data();
        // Objects passed to deleteLater() go when their event is delivered. This delivers it now,
        // before the window and the card are destroyed.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void begin(const QStringList &suggestions)
    {
        // The texts are set while the popup is hidden, so the rows are made by the show that
        // follows.
        controller->setSuggestions(suggestions);
        controller->beginForTextField(field);
        QApplication::processEvents();
    }

    QWidget window;
    QLineEdit *field = nullptr;
    QPushButton *other = nullptr;
    QPointer<SuggestionWindowController> controller;
    CardTarget target;
};

// Moves the pointer over the popup's content (the popup has no focus, so
// the move is delivered to it directly).
void movePointer(QWidget *content, const QPoint &position)
{
    // No button is down, so this counts as hovering. The global position is worked out from the
    // same point to keep both in agreement.
    QMouseEvent move(QEvent::MouseMove, position, content->mapToGlobal(position), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(content, &move);
}

} // namespace

TEST_F(SuggestionPopupTest, HangsUnderTheFieldAtLeast140WideAndThirtyPerRow)
{
    begin({QStringLiteral("Work"), QStringLiteral("Home"), QStringLiteral("Other")});
    SuggestionWindow *popup = controller->window();
    ASSERT_TRUE(popup->isVisible());
    EXPECT_TRUE(PopupWindow::neverActivates(popup));
    const QPoint fieldTop = field->mapToGlobal(QPoint(0, 0));
    // The popup starts 32 below the field's top: the field's height of 24 and a gap of 8. The
    // field is 100 wide, so the minimum of 140 applies, and the height is 20 + 3 * 30 = 110.
    EXPECT_EQ(popup->geometry(), QRect(fieldTop + QPoint(0, 32), QSize(140, 20 + 3 * 30)));
    // Row 1 starts at 40: a margin of 10 above the rows and one row of 30.
    EXPECT_EQ(controller->rowViews().at(1)->geometry(), QRect(0, 40, 140, 30));
    EXPECT_EQ(QApplication::focusWidget(), field) << "the field keeps the keyboard";

    field->setGeometry(20, 40, 220, 24);
    controller->positionOfWindow(field);
    // A field wider than 140 sets the popup's width itself.
    EXPECT_EQ(popup->width(), 220);

    // New texts while shown rebuild the rows at once.
    controller->setSuggestions({QStringLiteral("Work")});
    // One row leaves 20 + 30 = 50. The popup must shrink from below, since its top edge belongs to
    // the field.
    EXPECT_EQ(popup->height(), 50);
    EXPECT_EQ(popup->geometry().top(), fieldTop.y() + 32) << "the top edge stays";
}

TEST_F(SuggestionPopupTest, NewSuggestionsReplaceTheRowsAndTheCornersAreCutOff)
{
    begin({QStringLiteral("Work"), QStringLiteral("Home"), QStringLiteral("Other")});
    controller->setSuggestions({QStringLiteral("Mobile"), QStringLiteral("Main")});
    QApplication::processEvents();
    SuggestionWindow *popup = controller->window();
    // Only the rows of the last texts remain, one under the other.
    const QList<HighlightingView *> rows = popup->findChildren<HighlightingView *>();
    // The search goes through the popup's whole tree of children, so old rows that were hidden or
    // left behind would be counted too.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_FALSE(rows.at(0)->geometry().intersects(rows.at(1)->geometry()));

    // The window itself has rounded corners: nothing is left there to show
    // black on a screen without a compositor.
    const QRegion outline = popup->mask();
    ASSERT_FALSE(outline.isEmpty());
    // The outline reaches all four edges, yet the points one pixel in from two opposite corners
    // are outside it, while the middle of the top edge is inside.
    EXPECT_EQ(outline.boundingRect(), QRect(QPoint(0, 0), popup->size()));
    EXPECT_FALSE(outline.contains(QPoint(1, 1)));
    EXPECT_FALSE(outline.contains(QPoint(popup->width() - 2, popup->height() - 2)));
    EXPECT_TRUE(outline.contains(QPoint(popup->width() / 2, 1)));
}

TEST_F(SuggestionPopupTest, SuggestionsSetWhileHiddenWaitForTheShow)
{
    controller->setSuggestions({QStringLiteral("A"), QStringLiteral("B")});
    // Rows exist from the show on; until then the controller keeps just the texts.
    EXPECT_TRUE(controller->rowViews().isEmpty());
    controller->beginForTextField(field);
    EXPECT_EQ(controller->rowViews().size(), 2);
}

TEST_F(SuggestionPopupTest, ArrowKeysMoveTheHighlightWithinTheRows)
{
    controller->beginForTextField(field);
    // The result tells whether the highlight moved, so it is false with no rows and again at the
    // last row.
    EXPECT_FALSE(controller->moveDown()) << "no rows";
    begin({QStringLiteral("A"), QStringLiteral("B")});
    controller->moveUp();
    EXPECT_EQ(controller->selectedInd(), -1) << "up without a highlight does nothing";
    EXPECT_TRUE(controller->moveDown());
    EXPECT_EQ(controller->selectedSuggestion(), QStringLiteral("A"));
    EXPECT_TRUE(controller->moveDown());
    EXPECT_FALSE(controller->moveDown()) << "the last row keeps it";
    EXPECT_EQ(controller->selectedInd(), 1);
    EXPECT_TRUE(static_cast<HighlightingView *>(controller->rowViews().at(1))->isHighlighted());
    // From row 1 the first call goes to row 0 and the second clears the highlight, which gives -1
    // and no selected suggestion.
    controller->moveUp();
    controller->moveUp();
    EXPECT_EQ(controller->selectedInd(), -1) << "up from the first row clears it";
    EXPECT_EQ(controller->selectedSuggestion(), std::nullopt);
    EXPECT_FALSE(static_cast<HighlightingView *>(controller->rowViews().at(0))->isHighlighted());
}

TEST_F(SuggestionPopupTest, HoverHighlightsAndLeavingClearsIt)
{
    begin({QStringLiteral("A"), QStringLiteral("B")});
    RoundedCornersView *content = controller->contentView();
    // Row 1 covers y from 40 to 70, so a pointer at 45 is on it.
    movePointer(content, QPoint(50, 45));
    EXPECT_EQ(controller->selectedInd(), 1);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(content, &leave);
    EXPECT_EQ(controller->selectedInd(), -1) << "a following Return chooses nothing";
}

TEST_F(SuggestionPopupTest, ReleaseOnARowChoosesItAndTheControllerGoesSafely)
{
    begin({QStringLiteral("A"), QStringLiteral("B")});
    RoundedCornersView *content = controller->contentView();
    movePointer(content, QPoint(50, 15));
    // At y = 15 the point is inside row 0, which covers 10 to 40. The release makes the choice and
    // closes the popup within the same handler.
    QTest::mouseClick(content, Qt::LeftButton, {}, QPoint(50, 15));
    EXPECT_EQ(target.chosen, QStringList{QStringLiteral("A")});
    // At least one, not exactly one: closing may be reported again while the choice is being
    // handled.
    EXPECT_GE(target.closed, 1);
    // The card used deleteLater(), so the controller lives on until this delivers the deletion,
    // after its handler has returned.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(controller.isNull()) << "released by the card after its own handler returned";
}

TEST_F(SuggestionPopupTest, ReleaseInTheMarginClosesWithoutAChoice)
{
    begin({QStringLiteral("A")});
    // At y = 3 the click is in the margin above the first row, which starts at 10. It is inside
    // the popup but on no suggestion.
    QTest::mouseClick(controller->contentView(), Qt::LeftButton, {}, QPoint(50, 3));
    EXPECT_TRUE(target.chosen.isEmpty());
    EXPECT_EQ(target.closed, 1);
    EXPECT_NE(QApplication::focusWidget(), field) << "the field's editing ended";
}

TEST_F(SuggestionPopupTest, PressesInTheFieldKeepItOpenPressesElsewhereCloseItAndStillArrive)
{
    begin({QStringLiteral("A")});
    // The field belongs to the popup's use: clicking into the text to go on typing must not count
    // as a press outside.
    QTest::mouseClick(field, Qt::LeftButton);
    EXPECT_TRUE(controller->isVisible());
    EXPECT_EQ(target.closed, 0);

    // Closing must not swallow the press. The spy shows that the same click both closed the popup
    // and worked the button.
    QSignalSpy clicked(other, &QPushButton::clicked);
    QTest::mouseClick(other, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1) << "the press reached the button";
    EXPECT_EQ(target.closed, 1);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(controller.isNull());
}

TEST_F(SuggestionPopupTest, APressInAnotherWindowClosesIt)
{
    QWidget second;
    second.resize(100, 100);
    second.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&second));
    // Showing the second window may have taken the activation, so the first window and its field
    // get it back before the popup begins.
    window.activateWindow();
    field->setFocus();
    begin({QStringLiteral("A")});
    QTest::mouseClick(&second, Qt::LeftButton);
    EXPECT_EQ(target.closed, 1);
}

TEST_F(SuggestionPopupTest, ClosingANeverShownPopupStillTellsTheTarget)
{
    // The popup was never begun, so there is no window to hide, but the card still has to hear of
    // the closing in order to release the controller.
    controller->cancelSuggestions();
    EXPECT_EQ(target.closed, 1);
}
