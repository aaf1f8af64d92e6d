/*
 * Keeps a highlight flag that decides both the text role of the row's direct child labels and
 * whether a background is painted.
 */
#include "controls/HighlightingView.h"

#include <QLabel>
#include <QPainter>

HighlightingView::HighlightingView(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void HighlightingView::setHighlighted(bool highlighted)
{
    if (highlighted == m_highlighted)
        return;
    m_highlighted = highlighted;
    // Texts of the row turn to the selected text colour and back.
    for (QLabel *label : findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
        label->setForegroundRole(highlighted ? QPalette::HighlightedText : QPalette::WindowText);
    // Changing the labels' role does not repaint the row itself, whose fill depends on the flag.
    update();
}

void HighlightingView::paintEvent(QPaintEvent *)
{
    if (!m_highlighted)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Highlight));
}
