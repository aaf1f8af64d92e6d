#pragma once

#include <Qt>

class QEvent;
class QKeyEvent;
class QObject;
class QWidget;
class SCTextDelegate;

// The editing shortcuts that the program's text controls handle themselves
// (SCTextFieldCP, SCTextViewCP, SCSearchFieldCP): Ctrl+X, C, V, A go to the
// window's focus widget when it has the matching slot; Ctrl+Z and
// Ctrl+Shift+Z go to the control's delegate when it answers undo or redo, or,
// for the search field, to the focus widget. The modifiers must be exactly
// the ones named (Alt, Meta or a further Shift make the key no shortcut); the
// key pad and group-switch bits are ignored.
//
// A key that no row takes, or whose target does not answer, is left to the
// control's own handling.
class EditingShortcuts
{
public:
    enum class Command { None, Cut, Copy, Paste, SelectAll, Undo, Redo };
    // Where Ctrl+Z and Ctrl+Shift+Z go.
    enum class UndoRoute { Delegate, FocusWidget };

    // The modifiers that count: Shift, Ctrl, Alt and Meta.
    static Qt::KeyboardModifiers relevantModifiers(Qt::KeyboardModifiers modifiers);
    static bool exactly(Qt::KeyboardModifiers modifiers, Qt::KeyboardModifiers wanted);

    // The row of the table a key event matches.
    static Command commandForKey(const QKeyEvent &event);
    // The slot signature the focus widget must have ("cut()", ...).
    static const char *slotSignature(Command command);

    // The window's focus widget as the control sees it; none when the window
    // has no focus widget.
    static QWidget *focusWidgetOf(const QWidget *control);
    static bool answers(const QObject *target, Command command);

    // Handles a ShortcutOverride or KeyPress event for the control: true when
    // a row took it (a key press is then performed; an override only
    // claimed, so the press reaches the control instead of a menu shortcut).
    static bool handle(QWidget *control, QEvent *event, UndoRoute route, SCTextDelegate *delegate);
};
