#pragma once

#include "kit/KitView.h"

#include <QHash>
#include <QImage>

#include <functional>

// A view that reports touches as control events to its actions: touch-down
// at the press, touch-up-inside at a release over the control. Controls
// keep their touches; they are not passed to the superview. Highlighted while
// pressed; a disabled control reports nothing.
class KitControl : public KitView
{
    Q_OBJECT
public:
    enum Event {
        TouchDown = 1,
        TouchUpInside = 2,
        ValueChanged = 4,
    };
    enum State {
        Normal = 0,
        Highlighted = 1,
        Disabled = 2,
        Selected = 4,
    };
    using Action = std::function<void(KitControl *sender)>;

    explicit KitControl(const QRectF &frame = QRectF());

    // Adds an action for the events (a mask of Event values).
    void addTarget(int events, Action action);
    void removeAllTargets();
    void sendActionsForControlEvents(int events);

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted) override;
    int state() const;

    // Background image per state; a state without one falls back to Normal.
    void setBackgroundImage(const QImage &image, int state);
    QImage backgroundImageForState(int state) const;
    QImage currentBackgroundImage() const { return backgroundImageForState(state()); }

    void touchesBegan(const KitTouch &touch) override;
    void touchesMoved(const KitTouch &touch) override;
    void touchesEnded(const KitTouch &touch) override;
    void touchesCancelled(const KitTouch &touch) override;

protected:
    void drawRect(QPainter &painter, const QRectF &rect) override;

private:
    struct Target
    {
        int events;
        Action action;
    };
    QList<Target> m_targets;
    QHash<int, QImage> m_backgrounds;
    bool m_enabled = true;
    bool m_selected = false;
    bool m_highlighted = false;
    bool m_tracking = false;
};
