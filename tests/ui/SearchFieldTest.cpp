/*
 * Tests when an edit in the search field begins and ends, counting its signals with spies. Typing
 * begins an edit, and Return or a lasting loss of focus ends it once; text set by the program
 * begins none.
 */
#include "ui/SearchField.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Focus changes are sent as events: a test cannot count on which window the
// platform makes active.
void loseFocus(SearchField &field, Qt::FocusReason reason = Qt::OtherFocusReason)
{
    // sendEvent delivers before it returns, so the event can live on the stack and callers can
    // check the result at once.
    QFocusEvent event(QEvent::FocusOut, reason);
    QApplication::sendEvent(&field, &event);
}

TEST(SearchField, AnEditEndsOnceAtReturnOrFocusLoss)
{
    SearchField field;
    QSignalSpy changes(&field, &SearchField::searchChanged);
    QSignalSpy ends(&field, &SearchField::editingEnded);

    QTest::keyClicks(&field, QStringLiteral("ab"));
    // One change for each character typed.
    EXPECT_EQ(changes.count(), 2);
    EXPECT_TRUE(field.isEditing());
    QTest::keyClick(&field, Qt::Key_Return);
    loseFocus(field);
    EXPECT_EQ(ends.count(), 1) << "Return ended the edit; the focus loss after it ends nothing";

    loseFocus(field);
    EXPECT_EQ(ends.count(), 1) << "no edit, no end";

    // Deleting a character begins a second edit. The popup and window reasons leave it open, so
    // the count stays at 1 until the mouse reason ends it.
    QTest::keyClick(&field, Qt::Key_Backspace);
    loseFocus(field, Qt::PopupFocusReason);
    loseFocus(field, Qt::ActiveWindowFocusReason);
    EXPECT_EQ(ends.count(), 1) << "the options menu or another window take the focus for a while";
    loseFocus(field, Qt::MouseFocusReason);
    EXPECT_EQ(ends.count(), 2);
}

TEST(SearchField, TheProgramsChangesBeginNoEdit)
{
    SearchField field;
    QSignalSpy changes(&field, &SearchField::searchChanged);
    QSignalSpy ends(&field, &SearchField::editingEnded);
    field.setText(QStringLiteral("typed elsewhere"));
    field.clear();
    loseFocus(field);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(ends.count(), 0);
}

TEST(SearchField, TheOptionsMenuComesWithItsTemplate)
{
    SearchField field;
    field.show();
    QMenu menu;
    menu.addAction(QStringLiteral("Exact"))->setCheckable(true);
    EXPECT_EQ(field.searchMenuTemplate(), nullptr);
    field.setSearchMenuTemplate(&menu);
    // Must return while the menu is still open; a call that waited for it to close would never
    // reach the next line.
    field.showSearchMenu();
    EXPECT_TRUE(menu.isVisible());
    menu.close();
}

} // namespace
