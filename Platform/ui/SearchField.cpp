/*
 * A line edit that tracks whether the user is in the middle of an edit. A change by the user sets
 * m_editing; Return and the loss of focus both lead to endEditing, which reports the end only
 * while the flag is set.
 */
#include "ui/SearchField.h"

#include "ui/NamedImage.h"

#include <QAction>
#include <QFocusEvent>
#include <QMenu>

SearchField::SearchField(QWidget *parent)
    : QLineEdit(parent)
{
    setClearButtonEnabled(true);
    connect(this, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_editing = true;
        Q_EMIT searchChanged(text);
    });
    connect(this, &QLineEdit::returnPressed, this, &SearchField::endEditing);
}

void SearchField::setSearchMenuTemplate(QMenu *menu)
{
    m_menu = menu;
    // The action is made once and kept; a later null menu only hides it.
    if (!m_menuAction) {
        m_menuAction = addAction(NamedImage::icon(QStringLiteral("searchOptions")), QLineEdit::LeadingPosition);
        connect(m_menuAction, &QAction::triggered, this, &SearchField::showSearchMenu);
    }
    m_menuAction->setVisible(menu != nullptr);
}

void SearchField::showSearchMenu()
{
    if (m_menu)
        m_menu->popup(mapToGlobal(rect().bottomLeft()));
}

void SearchField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // The options menu takes the focus while open, and another window only
    // while it is active: the edit goes on in both cases.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        return;
    endEditing();
}

void SearchField::endEditing()
{
    if (!m_editing)
        return;
    // Cleared before the signal, so a slot that moves the focus away does not cause a second
    // report.
    m_editing = false;
    Q_EMIT editingEnded();
}
