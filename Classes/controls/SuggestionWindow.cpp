/*
 * Remembers the field the popup serves and publishes that field's accessible name as the popup's
 * description.
 */
#include "controls/SuggestionWindow.h"

SuggestionWindow::SuggestionWindow(QWidget *over)
    : PopupWindow(over)
{
}

void SuggestionWindow::setParentElement(QWidget *element)
{
    m_parentElement = element;
    setAccessibleDescription(element ? element->accessibleName() : QString());
}
