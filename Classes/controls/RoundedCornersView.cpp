/*
 * Paints the popup's rounded background and turns pointer events into two signals. Moves go
 * through pointerAt(), which looks up the row and emits pointerOverRow only when it differs from
 * m_rowUnderPointer; letting a button go emits released.
 */
#include "controls/RoundedCornersView.h"

#include "controls/HighlightingView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

RoundedCornersView::RoundedCornersView(QWidget *parent)
    : QWidget(parent)
{
    // Without tracking, Qt sends moves only while a button is held, and plain hovering would
    // report no row.
    setMouseTracking(true);
    setAccessibleName(QStringLiteral("suggestions"));
}

void RoundedCornersView::setRcvCornerRadius(double radius)
{
    m_cornerRadius = radius;
    update();
}

void RoundedCornersView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
    painter.fillPath(path, palette().color(QPalette::Window));
}

QWidget *RoundedCornersView::rowAt(const QPoint &position) const
{
    // Rows let the pointer through to this view, so they are found by place.
    for (HighlightingView *row : findChildren<HighlightingView *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (row->isVisible() && row->geometry().contains(position))
            return row;
    }
    return nullptr;
}

void RoundedCornersView::pointerAt(const QPoint &position)
{
    // While a button is held Qt also sends moves from outside the view; those positions count as
    // no row.
    QWidget *row = rect().contains(position) ? rowAt(position) : nullptr;
    if (row == m_rowUnderPointer)
        return;
    // Stored before the signal, so a slot that leads back here with the same row stops at the
    // check above.
    m_rowUnderPointer = row;
    Q_EMIT pointerOverRow(row);
}

void RoundedCornersView::mouseMoveEvent(QMouseEvent *event)
{
    pointerAt(event->position().toPoint());
}

void RoundedCornersView::mousePressEvent(QMouseEvent *event)
{
    // Taking the press keeps the release here, wherever the pointer goes.
    event->accept();
}

void RoundedCornersView::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    Q_EMIT released();
}

void RoundedCornersView::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_rowUnderPointer = nullptr;
    // Sent on every leave, even if no row was under the pointer before.
    Q_EMIT pointerOverRow(nullptr);
}
