/*
 * Opens message boxes through AlertSheet and answers them by clicking, by Escape or by
 * pressButton, then checks the button index handed to the callback. Most answers land in locals
 * captured by reference, and events are processed after a press before the result is read. The
 * later tests cover waiting: a box stays hidden while its window is hidden or shows another box.
 */
#include "ui/AlertSheet.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>

namespace {

AlertSheet::Content threeButtons()
{
    AlertSheet::Content content;
    content.style = AlertSheet::Style::Warning;
    content.messageText = QStringLiteral("Title");
    content.informativeText = QStringLiteral("Details");
    content.buttons = {QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Third")};
    // Counts from zero, so Escape is expected to answer 2, the index of Third.
    content.escapeButton = 2;
    return content;
}

// Compares the whole text and gives nullptr when no button has it. The callers use the result at
// once, so they must pass a title that threeButtons() contains.
QAbstractButton *buttonTitled(QMessageBox *box, const QString &title)
{
    for (QAbstractButton *button : box->buttons()) {
        if (button->text() == title)
            return button;
    }
    return nullptr;
}

} // namespace

TEST(AlertSheet, SheetIsWindowModalAndReportsThePressedButton)
{
    QMainWindow window;
    window.show();
    // Stays empty until the callback runs, so "never answered" cannot be mistaken for button 0.
    std::optional<int> pressed;
    QMessageBox *box = AlertSheet::beginSheetModalForWindow(&window, threeButtons(), [&](int index) { pressed = index; });
    ASSERT_TRUE(box);
    EXPECT_EQ(box->parentWidget(), &window);
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    EXPECT_EQ(box->text(), "Title");
    EXPECT_EQ(box->informativeText(), "Details");
    EXPECT_EQ(box->icon(), QMessageBox::Warning);
    // defaultButton() returns a QPushButton; the cast brings both sides to the same pointer type
    // for the comparison.
    EXPECT_EQ(static_cast<QAbstractButton *>(box->defaultButton()), buttonTitled(box, "First"));
    EXPECT_EQ(AlertSheet::indexOfButtonTitled(box, "Second"), 1);
    QApplication::processEvents();

    // The first button stands rightmost, the others follow leftwards.
    const int first = buttonTitled(box, "First")->mapToGlobal(QPoint()).x();
    // Mapping the button's own origin gives its left edge in screen coordinates, so the three
    // values compare directly whatever widget holds the buttons.
    const int second = buttonTitled(box, "Second")->mapToGlobal(QPoint()).x();
    const int third = buttonTitled(box, "Third")->mapToGlobal(QPoint()).x();
    EXPECT_GT(first, second);
    EXPECT_GT(second, third);

    buttonTitled(box, "Second")->click();
    QApplication::processEvents();
    EXPECT_EQ(pressed, 1);
}

TEST(AlertSheet, EscapeAnswersTheEscapeButtonOnce)
{
    QMainWindow window;
    window.show();
    // Counted apart from the index: an answer reported twice with the same index would leave
    // pressed right and show up only here.
    int calls = 0;
    int pressed = -1;
    QMessageBox *box = AlertSheet::beginSheetModalForWindow(&window, threeButtons(), [&](int index) {
        ++calls;
        pressed = index;
    });
    QApplication::processEvents();
    QTest::keyClick(box, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(pressed, 2);
}

TEST(AlertSheet, WithoutWindowOrButtonsItIsAnApplicationModalOkBox)
{
    std::optional<int> pressed;
    // The button list stays empty, yet the box must still offer one button, and pressing it
    // answers 0.
    AlertSheet::Content content;
    content.messageText = QStringLiteral("Note");
    QMessageBox *box = AlertSheet::beginSheetModalForWindow(nullptr, content, [&](int index) { pressed = index; });
    ASSERT_TRUE(box);
    EXPECT_EQ(box->parentWidget(), nullptr);
    EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
    // Stops the test here when the count is wrong, since the press below needs a button at index
    // 0.
    ASSERT_EQ(box->buttons().size(), 1);
    AlertSheet::pressButton(box, 0);
    QApplication::processEvents();
    EXPECT_EQ(pressed, 0);
}

TEST(AlertSheet, AWindowShowsOneSheetAtATimeInTheOrderAsked)
{
    QMainWindow window;
    window.show();
    QStringList answered;
    AlertSheet::Content content = threeButtons();
    // QPointer turns null when its box is destroyed, so the checks below never touch a box that is
    // gone.
    QPointer<QMessageBox> first = AlertSheet::beginSheetModalForWindow(&window, content, [&](int) {
        answered.append(QStringLiteral("first"));
        // A chain: the next tip is asked for from the answer of the first.
        AlertSheet::beginSheetModalForWindow(&window, threeButtons(),
                                             [&](int) { answered.append(QStringLiteral("chained")); });
    });
    content.messageText = QStringLiteral("Second");
    QPointer<QMessageBox> second = AlertSheet::beginSheetModalForWindow(
        &window, content, [&](int) { answered.append(QStringLiteral("second")); });
    QApplication::processEvents();
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(second->isVisible()) << "waits for the first";

    // This answer runs the first callback, which asks for the chained box while the second is
    // already waiting. The second must therefore show next and the chained one last.
    AlertSheet::pressButton(first, 0);
    QApplication::processEvents();
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->isVisible());
    // Adds 1 for each visible message box below the window; boxes that still wait are hidden and
    // add 0.
    const auto shownBoxes = [&window] {
        int shown = 0;
        for (QMessageBox *box : window.findChildren<QMessageBox *>())
            shown += box->isVisible();
        return shown;
    };
    EXPECT_EQ(shownBoxes(), 1);
    AlertSheet::pressButton(second, 0);
    QApplication::processEvents();
    EXPECT_EQ(shownBoxes(), 1) << "then the chained one";
    // The chained box was made inside a callback that kept no pointer to it, so it is found as the
    // one box still visible.
    for (QMessageBox *box : window.findChildren<QMessageBox *>())
        if (box->isVisible())
            AlertSheet::pressButton(box, 0);
    QApplication::processEvents();
    EXPECT_EQ(answered, (QStringList{"first", "second", "chained"}));
    EXPECT_EQ(shownBoxes(), 0);
}

TEST(AlertSheet, ASheetForAWindowStillBeingBuiltOpensAfterTheWindowCameUp)
{
    QMainWindow window;
    // No callback is given here: a sheet may be opened without anyone waiting for its answer.
    QPointer<QMessageBox> box = AlertSheet::beginSheetModalForWindow(&window, threeButtons());
    ASSERT_TRUE(box);
    EXPECT_FALSE(box->isVisible()) << "not before its window";
    // The controller shows its window after asking for the tip.
    window.show();
    QApplication::processEvents();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    // Answered by code while it waited: it never shows.
    QMainWindow other;
    QPointer<QMessageBox> answered = AlertSheet::beginSheetModalForWindow(&other, threeButtons());
    AlertSheet::pressButton(answered, 0);
    other.show();
    QApplication::processEvents();
    // Passes if the box has already been destroyed, which leaves the pointer null, or if it still
    // exists but is hidden.
    EXPECT_TRUE(!answered || !answered->isVisible());
    AlertSheet::pressButton(box, 0);
}
