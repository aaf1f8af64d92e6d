/*
 * Holds the state of one entry and passes each change of it on to the subclass's updateButtons; a
 * click only emits a signal, and the receiver changes the choice through setParmSelected.
 */
#include "mailing/PoolItemView.h"

#include "controls/SCPhotoFrameView.h"

#include <QMouseEvent>

// updateButtons is not called here, as a virtual call in this constructor cannot reach the
// subclass.
PoolItemView::PoolItemView(qint64 number, bool selected, QWidget *parent)
    : QWidget(parent)
    , m_parmNumber(number)
    , m_parmSelected(selected)
    , m_frameView(new SCPhotoFrameView(this))
{
}

void PoolItemView::setParmSelected(bool selected)
{
    m_parmSelected = selected;
    m_frameView->setSelected(selected);
    updateButtons();
}

void PoolItemView::setEditable(bool editable)
{
    m_parmEditable = editable;
    updateButtons();
}

void PoolItemView::setMoveHidden(bool hidden)
{
    m_moveHidden = hidden;
    updateButtons();
}

void PoolItemView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && clickChooses(event->position()))
        Q_EMIT selectionChanged(this);
    QWidget::mouseReleaseEvent(event);
}
