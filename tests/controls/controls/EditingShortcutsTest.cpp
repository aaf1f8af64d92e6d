#include "controls/SCSearchFieldCP.h"
#include "controls/SCSearchFieldDelegate.h"
#include "controls/SCTextDelegate.h"
#include "controls/SCTextFieldCP.h"
#include "controls/SCTextViewCP.h"

#include <QAction>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A focus widget that answers the editing slots and records what reached it.
class Responder : public QWidget
{
    Q_OBJECT
public:
    QStringList calls;
public Q_SLOTS:
    void cut() { calls << "cut"; }
    void copy() { calls << "copy"; }
    void paste() { calls << "paste"; }
    void selectAll() { calls << "selectAll"; }
    void undo() { calls << "undo"; }
    void redo() { calls << "redo"; }
};

class RecordingDelegate : public SCTextDelegate, public SCSearchFieldDelegate
{
public:
    bool undoing = true;
    QStringList calls;
    bool answersUndo() const override { return undoing; }
    bool answersRedo() const override { return undoing; }
    void undo(QWidget *) override { calls << "undo"; }
    void redo(QWidget *) override { calls << "redo"; }
    void arrowDownPressed(SCSearchFieldCP *) override { calls << "down"; }
    void arrowUpPressed(SCSearchFieldCP *) override { calls << "up"; }
    void cancelSearch(SCSearchFieldCP *) override { calls << "cancel"; }
};

// A window with the control under test and a responder that holds the focus,
// as when a menu item's shortcut reaches a control that is not focused.
template <class Control>
struct Window
{
    QWidget window;
    Control *control = new Control;
    Responder *responder = new Responder;
    // A window shortcut that must not fire when a control takes the key.
    QAction *escapeShortcut = new QAction(&window);
    int shortcutFired = 0;

    Window()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(control);
        layout->addWidget(responder);
        responder->setFocusPolicy(Qt::StrongFocus);
        escapeShortcut->setShortcut(Qt::Key_Escape);
        window.addAction(escapeShortcut);
        QObject::connect(escapeShortcut, &QAction::triggered, [this] { ++shortcutFired; });
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
};

struct ShortcutCase
{
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QStringList toResponder;
    QStringList toDelegate;
};

void sendToControl(QWidget *control, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // Key equivalents reach a control whatever holds the focus: deliver the
    // override and the press to the control directly.
    QKeyEvent override(QEvent::ShortcutOverride, key, modifiers);
    QApplication::sendEvent(control, &override);
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(control, &press);
}

} // namespace

TEST(EditingShortcuts, TextFieldRoutesEachRowAndRefusesExtraModifiers)
{
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    const QList<ShortcutCase> cases = {
        {Qt::Key_X, ctrl, {"cut"}, {}},
        {Qt::Key_C, ctrl, {"copy"}, {}},
        {Qt::Key_V, ctrl, {"paste"}, {}},
        {Qt::Key_A, ctrl, {"selectAll"}, {}},
        {Qt::Key_Z, ctrl, {}, {"undo"}},
        {Qt::Key_Z, ctrlShift, {}, {"redo"}},
        // Exact modifiers only: Alt (Option), Meta (Control) or Shift in
        // addition make no shortcut, and the key pad bit does not count.
        {Qt::Key_C, ctrl | Qt::AltModifier, {}, {}},
        {Qt::Key_C, ctrl | Qt::MetaModifier, {}, {}},
        {Qt::Key_C, ctrlShift, {}, {}},
        {Qt::Key_C, ctrl | Qt::KeypadModifier, {"copy"}, {}},
        {Qt::Key_Z, ctrl | Qt::AltModifier, {}, {}},
        {Qt::Key_B, ctrl, {}, {}},
        {Qt::Key_C, Qt::NoModifier, {}, {}},
    };
    for (const ShortcutCase &c : cases) {
        Window<SCTextFieldCP> w;
        RecordingDelegate delegate;
        w.control->setDelegate(&delegate);
        w.responder->setFocus();
        sendToControl(w.control, c.key, c.modifiers);
        EXPECT_EQ(w.responder->calls, c.toResponder) << c.key << " " << c.modifiers;
        EXPECT_EQ(delegate.calls, c.toDelegate) << c.key << " " << c.modifiers;
    }
}

TEST(EditingShortcuts, UnansweredRowsFallToTheFieldsOwnHandling)
{
    Window<SCTextFieldCP> w;
    RecordingDelegate delegate;
    delegate.undoing = false;
    w.control->setDelegate(&delegate);
    w.control->setFocus();
    QTest::keyClicks(w.control, "ab");
    ASSERT_EQ(w.control->text(), "ab");

    // Ctrl+Z: the delegate does not answer undo, so the field undoes its own
    // typing; the focus widget (the field itself) is not asked either.
    QTest::keyClick(w.control, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(delegate.calls.isEmpty());
    EXPECT_EQ(w.control->text(), "");

    // Ctrl+X with a focus widget that has no cut slot: the field's own
    // handling decides, and a plain widget has nothing to cut.
    QWidget plain;
    auto *field = new SCTextFieldCP(&plain);
    auto *other = new QWidget(&plain);
    other->setFocusPolicy(Qt::StrongFocus);
    plain.show();
    other->setFocus();
    field->setText("keep");
    field->selectAll();
    sendToControl(field, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(field->text(), "");
}

TEST(EditingShortcuts, TextViewSendsUndoToItsDelegateAndReportsFocus)
{
    struct FocusDelegate : RecordingDelegate
    {
        void textViewBecameFirstResponder() override { calls << "became"; }
        void textViewResignedFirstResponder() override { calls << "resigned"; }
    };
    Window<SCTextViewCP> w;
    FocusDelegate delegate;
    w.responder->setFocus();
    w.control->setDelegate(&delegate);
    w.control->setFocus();
    QTest::keyClick(w.control, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(w.control, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    w.responder->setFocus();
    EXPECT_EQ(delegate.calls, (QStringList{"became", "undo", "redo", "resigned"}));
}

TEST(EditingShortcuts, SearchFieldSendsArrowsAndEscapeToItsDelegate)
{
    Window<SCSearchFieldCP> w;
    RecordingDelegate delegate;
    w.control->setDelegate(&delegate);
    w.control->setFocus();
    QTest::keyClick(w.control, Qt::Key_Down);
    QTest::keyClick(w.control, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(w.control, Qt::Key_Up, Qt::AltModifier);
    QTest::keyClick(w.control, Qt::Key_Escape);
    EXPECT_EQ(delegate.calls, (QStringList{"down", "down", "up", "cancel"}));
    // Escape was the field's: the window's own Escape shortcut did not run.
    EXPECT_EQ(w.shortcutFired, 0);

    // Exactly Ctrl or Ctrl+Shift leaves the arrows to the field.
    delegate.calls.clear();
    QTest::keyClick(w.control, Qt::Key_Down, Qt::ControlModifier);
    QTest::keyClick(w.control, Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(delegate.calls.isEmpty());
}

TEST(EditingShortcuts, SearchFieldSendsUndoToTheFocusWidget)
{
    Window<SCSearchFieldCP> w;
    RecordingDelegate delegate;
    w.control->setDelegate(&delegate);
    w.responder->setFocus();
    sendToControl(w.control, Qt::Key_Z, Qt::ControlModifier);
    sendToControl(w.control, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    sendToControl(w.control, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(w.responder->calls, (QStringList{"undo", "redo", "selectAll"}));
    EXPECT_TRUE(delegate.calls.isEmpty());
}

#include "EditingShortcutsTest.moc"
