#include "controls/SCButtonCheck.h"

#include "kit/KitFont.h"

#include <QStyleOptionButton>
#include <QStylePainter>

SCButtonCheck::SCButtonCheck(const QRectF &frame, QWidget *parent)
    : QCheckBox(parent)
{
    setGeometry(frame.toRect());
    setFont(KitFont::systemFont(13));
}

void SCButtonCheck::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QColor window = option.palette.color(QPalette::Window);
    if (window.lightness() < 128) {
        // The box is filled with the base colour and framed darker than the
        // window: on a dark window both vanish.
        const QColor base = window.lighter(175);
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            option.palette.setColor(group, QPalette::Base, base);
    }
    painter.drawControl(QStyle::CE_CheckBox, option);
}
