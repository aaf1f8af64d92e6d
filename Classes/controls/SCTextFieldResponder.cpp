/*
 * Raises the flag before calling the delegate, which therefore already reads it as true; losing
 * focus leaves it set.
 */
#include "controls/SCTextFieldResponder.h"

#include "controls/SCTextDelegate.h"

SCTextFieldResponder::SCTextFieldResponder(QWidget *parent)
    : QLineEdit(parent)
{
}

void SCTextFieldResponder::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    m_isFirstResponder = true;
    if (m_delegate)
        m_delegate->didBecomeFirstResponder(this);
}
