/*
 * Sets the check state with the button's signals blocked, so slots connected to its state stay
 * uncalled.
 */
#include "controls/SCButtonSwitch.h"

#include <QSignalBlocker>

SCButtonSwitch::SCButtonSwitch(QWidget *parent)
    : QCheckBox(parent)
{
}

void SCButtonSwitch::setSelected(bool selected)
{
    const QSignalBlocker quiet(this);
    setCheckState(selected ? Qt::Checked : Qt::Unchecked);
}
