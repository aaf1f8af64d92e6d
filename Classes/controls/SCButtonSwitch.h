#pragma once

#include <QCheckBox>

// An on/off button whose state is the button's own; setSelected() turns it
// on or off without reporting a change.
class SCButtonSwitch : public QCheckBox
{
    Q_OBJECT
public:
    explicit SCButtonSwitch(QWidget *parent = nullptr);

    // On only when exactly checked (a mixed state is off).
    bool isOn() const { return checkState() == Qt::Checked; }
    void setSelected(bool selected);
};
