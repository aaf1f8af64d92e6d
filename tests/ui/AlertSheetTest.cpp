#include "ui/AlertSheet.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMessageBox>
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
    content.escapeButton = 2;
    return content;
}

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
    std::optional<int> pressed;
    QMessageBox *box = AlertSheet::beginSheetModalForWindow(&window, threeButtons(), [&](int index) { pressed = index; });
    ASSERT_TRUE(box);
    EXPECT_EQ(box->parentWidget(), &window);
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    EXPECT_EQ(box->text(), "Title");
    EXPECT_EQ(box->informativeText(), "Details");
    EXPECT_EQ(box->icon(), QMessageBox::Warning);
    EXPECT_EQ(static_cast<QAbstractButton *>(box->defaultButton()), buttonTitled(box, "First"));
    EXPECT_EQ(AlertSheet::indexOfButtonTitled(box, "Second"), 1);
    QApplication::processEvents();

    // The first button stands rightmost, the others follow leftwards.
    const int first = buttonTitled(box, "First")->mapToGlobal(QPoint()).x();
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
    AlertSheet::Content content;
    content.messageText = QStringLiteral("Note");
    QMessageBox *box = AlertSheet::beginSheetModalForWindow(nullptr, content, [&](int index) { pressed = index; });
    ASSERT_TRUE(box);
    EXPECT_EQ(box->parentWidget(), nullptr);
    EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
    ASSERT_EQ(box->buttons().size(), 1);
    AlertSheet::pressButton(box, 0);
    QApplication::processEvents();
    EXPECT_EQ(pressed, 0);
}
