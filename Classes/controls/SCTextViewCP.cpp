/*
 * Offers each event to the shortcut handler before QTextEdit, and reports focus changes to the
 * delegate if one is set.
 */
#include "controls/SCTextViewCP.h"

#include "controls/EditingShortcuts.h"
#include "controls/SCTextDelegate.h"

SCTextViewCP::SCTextViewCP(QWidget *parent)
    : QTextEdit(parent)
{
}

bool SCTextViewCP::event(QEvent *event)
{
    if (EditingShortcuts::handle(this, event, EditingShortcuts::UndoRoute::Delegate, m_delegate))
        return true;
    return QTextEdit::event(event);
}

void SCTextViewCP::focusInEvent(QFocusEvent *event)
{
    QTextEdit::focusInEvent(event);
    if (m_delegate)
        m_delegate->textViewBecameFirstResponder();
}

void SCTextViewCP::focusOutEvent(QFocusEvent *event)
{
    // The base class finishes its own focus handling before the delegate is told.
    QTextEdit::focusOutEvent(event);
    if (m_delegate)
        m_delegate->textViewResignedFirstResponder();
}
