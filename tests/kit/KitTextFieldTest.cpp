/*
 * Checks what a text field reports to its delegate and how it shrinks its font. The recorder
 * writes the calls into one log in the order they arrive, so a single comparison covers both the
 * calls and their sequence. Key events go straight to the QLineEdit inside the field.
 */
#include "kit/KitFont.h"
#include "KitTestSupport.h"
#include "kit/KitTextField.h"
#include "kit/KitTextFieldDelegate.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

struct Recorder : KitTextFieldDelegate
{
    QStringList log;
    void textFieldDidBeginEditing(KitTextField *) override { log << "begin"; }
    void textFieldDidEndEditing(KitTextField *) override { log << "end"; }
    bool textFieldShouldReturn(KitTextField *) override
    {
        log << "return";
        return true;
    }
    // Logs the text as it reads during the call, which shows that the field is already updated
    // when it reports.
    void textFieldDidChange(KitTextField *f) override { log << "change " + f->text(); }
};

TEST(KitTextField, TellsTheDelegateAboutTypingReturnAndFocus)
{
    KitView root(QRectF(0, 0, 300, 100));
    auto *field = new KitTextField(QRectF(10, 10, 200, 40));
    auto *other = new KitTextField(QRectF(10, 50, 200, 40));
    root.addSubview(field);
    root.addSubview(other);
    root.show();
    // Qt gives keyboard focus only within the active window, and the begin and end reports depend
    // on focus.
    root.activateWindow();
    Recorder recorder;
    field->setDelegate(&recorder);
    field->setText(QStringLiteral("Ann")); // set by code: no change report
    field->becomeFirstResponder();
    kittest::spin();
    auto *edit = field->findChild<QLineEdit *>();
    ASSERT_NE(edit, nullptr);
    // Puts the cursor behind "Ann" and clears any selection, so the typed letter gives "Anna"
    // instead of replacing text.
    edit->setCursorPosition(3);
    QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(edit, &a);
    QKeyEvent ret(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(edit, &ret);
    // Taking the focus away ends editing in the first field. The second has no delegate, so its
    // own begin is not logged.
    other->becomeFirstResponder();
    kittest::spin();
    EXPECT_EQ(recorder.log, (QStringList{"begin", "change Anna", "return", "end"}));
    EXPECT_TRUE(other->isFirstResponder());
}

TEST(KitTextField, ShrinksLongTextDownToTheMinimum)
{
    KitTextField field(QRectF(0, 0, 100, 30));
    field.setFont(KitFont::systemFont(17));
    field.setAdjustsFontSizeToFitWidth(true);
    field.setMinimumFontSize(10);
    field.setText(QStringLiteral("Short"));
    EXPECT_EQ(field.effectiveFontSize(), 17);
    field.setText(QStringLiteral("A rather long name"));
    EXPECT_LT(field.effectiveFontSize(), 17);
    EXPECT_GE(field.effectiveFontSize(), 10);
    field.setText(QStringLiteral("A name far too long to fit in a hundred points at any size"));
    // Too long even at the minimum, so the size stops at exactly 10.
    EXPECT_EQ(field.effectiveFontSize(), 10);
}

} // namespace
