/*
 * Recognises the editing keys and carries them out either through the control's delegate or by
 * calling a slot by name on the window's focus widget. A control passes its events to handle,
 * which sees a key twice: Qt first sends a ShortcutOverride, which is only accepted, and then the
 * KeyPress, which performs the command. Both passes make the same checks, so a key is claimed only
 * if something answers it at that moment.
 */
#include "controls/EditingShortcuts.h"

#include "controls/SCTextDelegate.h"

#include <QKeyEvent>
#include <QMetaObject>
#include <QWidget>

Qt::KeyboardModifiers EditingShortcuts::relevantModifiers(Qt::KeyboardModifiers modifiers)
{
    return modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

bool EditingShortcuts::exactly(Qt::KeyboardModifiers modifiers, Qt::KeyboardModifiers wanted)
{
    return relevantModifiers(modifiers) == wanted;
}

EditingShortcuts::Command EditingShortcuts::commandForKey(const QKeyEvent &event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (exactly(modifiers, Qt::ControlModifier)) {
        switch (event.key()) {
        case Qt::Key_X:
            return Command::Cut;
        case Qt::Key_C:
            return Command::Copy;
        case Qt::Key_V:
            return Command::Paste;
        case Qt::Key_A:
            return Command::SelectAll;
        case Qt::Key_Z:
            return Command::Undo;
        default:
            return Command::None;
        }
    }
    if (exactly(modifiers, Qt::ControlModifier | Qt::ShiftModifier) && event.key() == Qt::Key_Z)
        return Command::Redo;
    return Command::None;
}

const char *EditingShortcuts::slotSignature(Command command)
{
    // The strings must stay in Qt's normalised form, without spaces, since answers looks them up
    // with indexOfMethod. None yields null, which answers treats as no answer.
    switch (command) {
    case Command::Cut:
        return "cut()";
    case Command::Copy:
        return "copy()";
    case Command::Paste:
        return "paste()";
    case Command::SelectAll:
        return "selectAll()";
    case Command::Undo:
        return "undo()";
    case Command::Redo:
        return "redo()";
    case Command::None:
        break;
    }
    return nullptr;
}

QWidget *EditingShortcuts::focusWidgetOf(const QWidget *control)
{
    return control ? control->window()->focusWidget() : nullptr;
}

bool EditingShortcuts::answers(const QObject *target, Command command)
{
    const char *signature = slotSignature(command);
    // indexOfMethod also finds inherited methods, so subclasses of the standard editors qualify.
    return target && signature && target->metaObject()->indexOfMethod(signature) >= 0;
}

namespace {

// The slot name without its parentheses, for invokeMethod.
QByteArray slotName(EditingShortcuts::Command command)
{
    QByteArray name(EditingShortcuts::slotSignature(command));
    // invokeMethod wants the bare name, so "selectAll()" becomes "selectAll".
    return name.left(name.indexOf('('));
}

bool delegateAnswers(const SCTextDelegate *delegate, EditingShortcuts::Command command)
{
    if (!delegate)
        return false;
    // Anything but Undo counts as redo here; handle calls this for those two commands only.
    return command == EditingShortcuts::Command::Undo ? delegate->answersUndo() : delegate->answersRedo();
}

} // namespace

bool EditingShortcuts::handle(QWidget *control, QEvent *event, UndoRoute route, SCTextDelegate *delegate)
{
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return false;
    // The cast depends on the type test above: both event types are delivered as QKeyEvent.
    const Command command = commandForKey(*static_cast<QKeyEvent *>(event));
    if (command == Command::None)
        return false;
    const bool perform = event->type() == QEvent::KeyPress;
    const bool undoOrRedo = command == Command::Undo || command == Command::Redo;
    if (undoOrRedo && route == UndoRoute::Delegate) {
        // There is no fallback to the focus widget on this route; without an answering delegate
        // the event is left unaccepted.
        if (!delegateAnswers(delegate, command))
            return false;
        if (perform) {
            if (command == Command::Undo)
                delegate->undo(control);
            else
                delegate->redo(control);
        }
        event->accept();
        return true;
    }
    QWidget *target = focusWidgetOf(control);
    if (!answers(target, command))
        return false;
    if (perform)
        QMetaObject::invokeMethod(target, slotName(command).constData());
    event->accept();
    return true;
}
