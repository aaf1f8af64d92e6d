#pragma once

#include "kit/KitControl.h"

// An on/off switch. Pressing it does not flip it: it reports the press to
// its actions with the state it shows, and its owner sets the new state.
// Background images per state, when set, are drawn in place of the track.
class KitSwitch : public KitControl
{
    Q_OBJECT
public:
    explicit KitSwitch(const QRectF &frame = QRectF());

    bool isOn() const { return m_on; }
    void setOn(bool on, bool animated = false);
    const KitColor &onTintColor() const { return m_onTint; }
    void setOnTintColor(const KitColor &color);

protected:
    void drawRect(QPainter &painter, const QRectF &rect) override;

private:
    KitColor m_onTint;
    bool m_on = false;
};
