/*
 * A check box whose frame is rounded to whole pixels and whose font is the 13-point system font.
 */
#include "settings/SCButtonCheck.h"

#include "kit/KitFont.h"

SCButtonCheck::SCButtonCheck(const QRectF &frame, QWidget *parent)
    : QCheckBox(parent)
{
    setGeometry(frame.toRect());
    setFont(KitFont::systemFont(13));
}
