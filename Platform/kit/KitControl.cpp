/*
 * Turns touches into highlight changes and calls of the actions registered for an event. A touch
 * that begins while the control is enabled starts tracking; moves then only switch the highlight,
 * and the end sends TouchUpInside if it lies within the bounds. The enabled, selected and
 * highlighted flags combine into one state mask, and their setters repaint only on a real change.
 */
#include "kit/KitControl.h"

#include <QPainter>
#include <QPointer>

KitControl::KitControl(const QRectF &frame)
    : KitView(frame)
{
}

void KitControl::addTarget(int events, Action action)
{
    // Empty actions are dropped here because sending calls them without a check.
    if (action)
        m_targets.append({events, std::move(action)});
}

void KitControl::removeAllTargets()
{
    m_targets.clear();
}

void KitControl::sendActionsForControlEvents(int events)
{
    // An action may delete this control (a list reload, for example).
    QPointer<KitControl> self(this);
    // The loop runs over a copy, so an action may add or remove targets, or delete the control,
    // without disturbing it; changed targets count from the next send on.
    const QList<Target> targets = m_targets;
    for (const Target &target : targets) {
        if (!self)
            return;
        // One shared bit is enough, and a target is called once however many bits it shares.
        if (target.events & events)
            target.action(this);
    }
}

void KitControl::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    update();
}

void KitControl::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

void KitControl::setHighlighted(bool highlighted)
{
    if (highlighted == m_highlighted)
        return;
    m_highlighted = highlighted;
    update();
}

int KitControl::state() const
{
    int s = Normal;
    if (m_highlighted)
        s |= Highlighted;
    if (!m_enabled)
        s |= Disabled;
    if (m_selected)
        s |= Selected;
    return s;
}

void KitControl::setBackgroundImage(const QImage &image, int state)
{
    // A null image removes the entry, so that state falls back to another image again.
    if (image.isNull())
        m_backgrounds.remove(state);
    else
        m_backgrounds.insert(state, image);
    update();
}

QImage KitControl::backgroundImageForState(int state) const
{
    auto it = m_backgrounds.constFind(state);
    if (it != m_backgrounds.constEnd())
        return *it;
    // For a control both disabled and selected, with no image for the pair, the Disabled image
    // goes before the Selected one.
    for (int single : {int(Disabled), int(Highlighted), int(Selected)}) {
        if ((state & single) && m_backgrounds.contains(single))
            return m_backgrounds.value(single);
    }
    return m_backgrounds.value(Normal);
}

void KitControl::touchesBegan(const KitTouch &)
{
    if (!m_enabled)
        return;
    m_tracking = true;
    setHighlighted(true);
    // This stays last: an action may delete the control, and no member may be used after that.
    sendActionsForControlEvents(TouchDown);
}

void KitControl::touchesMoved(const KitTouch &touch)
{
    // Sliding off drops the highlight and sliding back restores it, as tracking goes on meanwhile.
    // The rectangle starts at zero, so the bounds origin is taken off the point.
    if (m_tracking)
        setHighlighted(QRectF(QPointF(), frame().size()).contains(touch.locationInView(this) - boundsOrigin()));
}

void KitControl::touchesEnded(const KitTouch &touch)
{
    if (!m_tracking)
        return;
    // Cleared before the actions run, as the control may be gone after them.
    m_tracking = false;
    const bool inside = QRectF(QPointF(), frame().size()).contains(touch.locationInView(this) - boundsOrigin());
    QPointer<KitControl> self(this);
    if (inside)
        sendActionsForControlEvents(TouchUpInside);
    if (self)
        setHighlighted(false);
}

// Unlike touchesEnded(), this sends no event.
void KitControl::touchesCancelled(const KitTouch &)
{
    m_tracking = false;
    setHighlighted(false);
}

void KitControl::drawRect(QPainter &painter, const QRectF &rect)
{
    const QImage image = currentBackgroundImage();
    if (!image.isNull()) {
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect, image);
        painter.restore();
    }
}
