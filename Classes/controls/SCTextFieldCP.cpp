/*
 * Offers each event to the shortcut handler first; QLineEdit sees only what that does not take.
 */
#include "controls/SCTextFieldCP.h"

#include "controls/EditingShortcuts.h"

SCTextFieldCP::SCTextFieldCP(QWidget *parent)
    : QLineEdit(parent)
{
}

bool SCTextFieldCP::event(QEvent *event)
{
    if (EditingShortcuts::handle(this, event, EditingShortcuts::UndoRoute::Delegate, m_delegate))
        return true;
    return QLineEdit::event(event);
}
