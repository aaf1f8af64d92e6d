/*
 * Drives number validators, a segmented control, several buttons, a text field that reports focus
 * and a pair of colour wells, mostly through the calls and clicks an owner or user would make.
 * Signal spies, counters and small recording delegates show what each control reported and in
 * which order. Tests that depend on focus or clicks show their widgets first. The colour wells
 * share one static panel, so that test follows which well the panel currently serves.
 */
#include "controls/ButtonSizeToFit.h"
#include "controls/NumberFormatter.h"
#include "controls/SCButtonCheck.h"
#include "controls/SCButtonSwitch.h"
#include "controls/SCButtonTB.h"
#include "controls/SCColorWell.h"
#include "controls/SCColorWellDelegate.h"
#include "controls/SCNumbersOnly.h"
#include "controls/SCSegmentedControlTB.h"
#include "controls/SCTextDelegate.h"
#include "controls/SCTextFieldResponder.h"

#include <QColorDialog>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

TEST(NumberFormatters, AcceptOnlyTextThatReadsAsOneWholeNumber)
{
    // Empty text is accepted, so a field can be cleared, but a lone space is refused although
    // spaces around a number are allowed.
    const QList<std::pair<QString, bool>> cases = {
        {"", true},    {"42", true},  {"-7", true},  {" 42 ", true}, {"+3", true}, {"\t12\n", true},
        {"4a", false}, {"-", false},  {"4.5", false}, {" ", false},  {"1 2", false}, {"--1", false},
    };
    SCNumbersOnly numbers;
    NumberFormatter beeping;
    for (const auto &[text, valid] : cases) {
        // validate takes its text by non-const reference, so a copy is passed and later compared
        // with the original.
        QString input = text;
        int pos = 0;
        // Intermediate is never expected: a lone "-" is Invalid, although "-7" as a whole is
        // Acceptable.
        const QValidator::State expected = valid ? QValidator::Acceptable : QValidator::Invalid;
        EXPECT_EQ(numbers.validate(input, pos), expected) << text.toStdString();
        // The count is a running total shared by all formatters, so the test measures the
        // difference around one call.
        const qint64 beepsBefore = NumberFormatter::beepCount();
        EXPECT_EQ(beeping.validate(input, pos), expected) << text.toStdString();
        // NumberFormatter beeps at each refusal and only then.
        EXPECT_EQ(NumberFormatter::beepCount() - beepsBefore, valid ? 0 : 1) << text.toStdString();
        // Neither proposes a replacement.
        EXPECT_EQ(input, text);
    }
}

TEST(NumberFormatters, FieldRefusesTypedLetters)
{
    QLineEdit field;
    field.setValidator(new SCNumbersOnly(&field));
    field.show();
    // The field holds "4", refuses "4a" and keeps "4", then takes the "2" to give "42".
    QTest::keyClicks(&field, "4a2");
    EXPECT_EQ(field.text(), "42");
}

TEST(SCSegmentedControlTB, MinimumWidthAndTheRefusedHeight)
{
    SCSegmentedControlTB control(QRectF(0, 0, 300, 30));
    control.setSegmentCount(5);
    for (int i = 0; i < 5; ++i)
        control.setLabel(QString("S%1").arg(i), i);
    // Chosen above the later minimum of 100, so this segment shows that a wide segment is not
    // shrunk to the minimum.
    control.setWidth(120, 1);
    const double natural0 = control.width(0);

    // minWidth 0 never changes a segment.
    control.setFrame(QRectF(0, 0, 400, 30));
    EXPECT_DOUBLE_EQ(control.width(1), 120);
    EXPECT_EQ(control.frame(), QRectF(0, 0, 400, 30));

    // Segments 0 to 3 below minWidth are widened; a wider one keeps its width;
    // the fifth segment is left alone.
    control.setMinWidth(100);
    control.sizeToFit();
    const double natural4 = control.width(4);
    control.setFrame(QRectF(0, 0, 500, 30));
    EXPECT_GE(control.width(0), 100);
    // Segment 0 must start out narrower than 100, or the width check above would pass without any
    // widening.
    EXPECT_GT(100, natural0);
    EXPECT_DOUBLE_EQ(control.width(1), 120);
    EXPECT_GE(control.width(3), 100);

    // A frame exactly 24 high is refused; 25 is taken.
    control.setFrame(QRectF(10, 0, 480, 24));
    // The refusal covers the whole frame: x stays 0 and the width stays 500, not just the height.
    EXPECT_EQ(control.frame(), QRectF(0, 0, 500, 30));
    control.setFrame(QRectF(10, 0, 480, 25));
    EXPECT_EQ(control.frame(), QRectF(10, 0, 480, 25));
    EXPECT_LT(natural4, 100);
}

TEST(SCSegmentedControlTB, ChoosingASegmentSelectsAndReportsIt)
{
    SCSegmentedControlTB control(QRectF(0, 0, 300, 30));
    control.setSegmentCount(3);
    control.setSelectedSegment(0);
    // Attached after the initial selection, so the count covers the click alone.
    QSignalSpy chosen(&control, &SCSegmentedControlTB::segmentChosen);
    control.show();
    // The first two widths added together give the left edge of the third segment; 5 more lands
    // inside it.
    QWidget *third = control.childAt(QPoint(int(control.width(0) + control.width(1) + 5), 10));
    ASSERT_TRUE(third);
    QTest::mouseClick(third, Qt::LeftButton);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0][0].toInt(), 2);
    EXPECT_EQ(control.selectedSegment(), 2);
    EXPECT_FALSE(control.isSelectedForSegment(0));

    // Fewer segments drop a selection beyond them.
    control.setSegmentCount(2);
    // Index 2 no longer exists with two segments. The selection becomes -1, meaning none, and does
    // not move to the last segment.
    EXPECT_EQ(control.selectedSegment(), -1);
}

TEST(SCButtonTB, LockedFrameIgnoresChangesAndTheActionTravelsWithCopies)
{
    int pressed = 0;
    // The factory returns a raw pointer that the caller owns, hence the unique_ptr. The action
    // captures the counter by reference, so the counter is declared first and outlives the
    // buttons.
    std::unique_ptr<SCButtonTB> button(SCButtonTB::buttonWithTitle("Edit", [&] { ++pressed; }));
    button->setFrame(QRectF(4, -1, 65, 30));
    button->setPreventSetFrame(true);
    button->setFrame(QRectF(50, 50, 10, 10));
    EXPECT_EQ(button->frame(), QRectF(4, -1, 65, 30));
    button->setPreventSetFrame(false);
    button->setFrame(QRectF(50, 50, 10, 10));
    EXPECT_EQ(button->frame(), QRectF(50, 50, 10, 10));

    // A copy is built from the title and action of the first button. Both share one counter, so
    // one click on each gives 2.
    std::unique_ptr<SCButtonTB> copy(SCButtonTB::buttonWithTitle(button->text(), button->action()));
    copy->click();
    button->click();
    EXPECT_EQ(pressed, 2);
}

TEST(ButtonSizeToFit, LongerTitleGrowsToTheLeft)
{
    QWidget parent;
    auto *button = new ButtonSizeToFit(&parent);
    button->setText("OK");
    button->setGeometry(200, 10, button->sizeHint().width(), button->sizeHint().height());
    // The right edge is the anchor: each new title must leave it in place and move x instead.
    const int right = button->geometry().right();
    button->setTitleAndSizeToFit("A considerably longer title");
    EXPECT_EQ(button->geometry().right(), right);
    EXPECT_LT(button->x(), 200);
    button->setTitleAndSizeToFit("OK");
    EXPECT_EQ(button->geometry().right(), right);
    // The same title needs the same width as at the start, so with the right edge fixed x returns
    // to exactly 200.
    EXPECT_EQ(button->x(), 200);
}

TEST(CheckAndSwitchButtons, StateIsOneOnlyWhenChecked)
{
    SCButtonCheck check(QRectF(0, 0, 255, 18));
    EXPECT_EQ(check.font().pixelSize(), 13);
    check.setTristate(true);
    check.setCheckState(Qt::PartiallyChecked);
    // QCheckBox::isChecked is true for a partially checked box, so state cannot simply pass it on;
    // it has to tell partial from checked to give 0 here.
    EXPECT_EQ(check.state(), 0);
    check.setState(1);
    EXPECT_EQ(check.state(), 1);

    SCButtonSwitch toggle;
    QSignalSpy toggled(&toggle, &QCheckBox::toggled);
    toggle.setSelected(true);
    EXPECT_TRUE(toggle.isOn());
    toggle.setSelected(false);
    EXPECT_FALSE(toggle.isOn());
    // setSelected changes the state without emitting toggled, so code that sets the switch does
    // not trigger handlers meant for the user.
    EXPECT_EQ(toggled.size(), 0);
}

TEST(SCTextFieldResponder, FocusSetsTheFlagAndTellsTheDelegate)
{
    struct Delegate : SCTextDelegate
    {
        QList<QWidget *> fields;
        void didBecomeFirstResponder(QWidget *field) override { fields << field; }
    };
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *field = new SCTextFieldResponder;
    auto *other = new QLineEdit;
    layout->addWidget(other);
    layout->addWidget(field);
    Delegate delegate;
    field->setDelegate(&delegate);
    window.show();
    window.activateWindow();
    // Qt gives keyboard focus to widgets in the active window, so the checks below mean nothing
    // until the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Focus is parked on the other field first, so the flag starts out false and the next setFocus
    // is a real change.
    other->setFocus();
    EXPECT_FALSE(field->isFirstResponder());
    field->setFocus();
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_EQ(delegate.fields, QList<QWidget *>{field});
    // The owner clears the flag; the field keeps the owner's position.
    field->setIsFirstResponder(false);
    field->setLastPosY(240);
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_EQ(field->lastPosY(), 240);
}

TEST(SCColorWell, ClickTellsTheDelegateFirstThenThePanelFollowsThatWell)
{
    struct Delegate : SCColorWellDelegate
    {
        QStringList events;
        void colorWellClicked(SCColorWell *well) override
        {
            // Records whether the well was already active at the moment of the call. A 0 shows
            // that the delegate runs before the panel opens, which leaves it time to prepare.
            events << QString("clicked, panel open: %1").arg(well->isActive());
        }
    };
    QWidget window;
    auto *first = new SCColorWell(QRectF(0, 0, 30, 25), &window);
    auto *second = new SCColorWell(QRectF(40, 0, 30, 25), &window);
    first->setColor(Qt::red);
    second->setColor(Qt::green);
    Delegate delegate;
    first->setDelegate(&delegate);
    window.show();
    // The spies start after the initial colours are set, so they count changes made from here on.
    QSignalSpy firstChanged(first, &SCColorWell::colorChanged);
    QSignalSpy secondChanged(second, &SCColorWell::colorChanged);

    QTest::mouseClick(first, Qt::LeftButton);
    EXPECT_EQ(delegate.events, QStringList{"clicked, panel open: 0"});
    ASSERT_TRUE(SCColorWell::sharedColorPanel());
    EXPECT_TRUE(first->isActive());
    // Opening the panel loads it with the colour of the clicked well.
    EXPECT_EQ(SCColorWell::sharedColorPanel()->currentColor(), QColor(Qt::red));

    SCColorWell::sharedColorPanel()->setCurrentColor(Qt::blue);
    EXPECT_EQ(first->color(), QColor(Qt::blue));
    EXPECT_EQ(firstChanged.size(), 1);

    // The panel now belongs to the second well; the first keeps its colour.
    QTest::mouseClick(second, Qt::LeftButton);
    SCColorWell::sharedColorPanel()->setCurrentColor(Qt::yellow);
    EXPECT_EQ(first->color(), QColor(Qt::blue));
    EXPECT_EQ(second->color(), QColor(Qt::yellow));
    // Just the change to yellow counts; loading the panel with this well's green on the click must
    // not be reported as a change.
    EXPECT_EQ(secondChanged.size(), 1);

    SCColorWell::closeSharedColorPanel();
    EXPECT_FALSE(second->isActive());
    // Closing detaches the well but keeps the panel object, which can still be used here. Its
    // colour changes no longer reach any of the wells.
    SCColorWell::sharedColorPanel()->setCurrentColor(Qt::black);
    EXPECT_EQ(second->color(), QColor(Qt::yellow));
}
