#include "controls/SCSearchFieldCP.h"

#include "controls/EditingShortcuts.h"
#include "controls/SCSearchFieldDelegate.h"

#include <QKeyEvent>

#include <algorithm>

SCSearchFieldCP::SCSearchFieldCP(QWidget *parent)
    : SearchField(parent)
{
}

QSize SCSearchFieldCP::sizeHint() const
{
    // The line edit counts its clear button only while it shows, that is
    // while there is text: the hint would grow with the first letter and the
    // toolbar would move every item beside the field under the pointer. The
    // field asks for the widest it may be, with or without text.
    const QSize hint = SearchField::sizeHint();
    if (maximumWidth() >= QWIDGETSIZE_MAX)
        return hint;
    return QSize(std::max(maximumWidth(), minimumWidth()), hint.height());
}

bool SCSearchFieldCP::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        if (EditingShortcuts::handle(this, event, EditingShortcuts::UndoRoute::FocusWidget, nullptr))
            return true;
        if (handleDelegateKey(*static_cast<QKeyEvent *>(event), event->type() == QEvent::KeyPress)) {
            event->accept();
            return true;
        }
    }
    return SearchField::event(event);
}

bool SCSearchFieldCP::handleDelegateKey(const QKeyEvent &key, bool perform)
{
    if (!m_delegate)
        return false;
    const Qt::KeyboardModifiers modifiers = key.modifiers();
    if (EditingShortcuts::exactly(modifiers, Qt::ControlModifier)
        || EditingShortcuts::exactly(modifiers, Qt::ControlModifier | Qt::ShiftModifier))
        return false;
    void (SCSearchFieldDelegate::*send)(SCSearchFieldCP *) = nullptr;
    if (key.key() == Qt::Key_Down)
        send = &SCSearchFieldDelegate::arrowDownPressed;
    else if (key.key() == Qt::Key_Up)
        send = &SCSearchFieldDelegate::arrowUpPressed;
    else if (key.key() == Qt::Key_Escape)
        send = &SCSearchFieldDelegate::cancelSearch;
    else
        return false;
    if (perform)
        (m_delegate->*send)(this);
    return true;
}
