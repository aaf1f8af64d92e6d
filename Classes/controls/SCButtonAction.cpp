/*
 * Places a push button with fixedHeight instead of the frame's own height; sizeToFit() takes only
 * the width from the size hint.
 */
#include "controls/SCButtonAction.h"

#include "kit/KitFont.h"

SCButtonAction::SCButtonAction(const QRectF &frame, QWidget *parent)
    : QPushButton(parent)
{
    setGeometry(QRectF(frame.x(), frame.y(), frame.width(), fixedHeight).toRect());
    setFont(KitFont::systemFont(13));
    setCheckable(false);
}

void SCButtonAction::sizeToFit()
{
    resize(sizeHint().width(), fixedHeight);
}
