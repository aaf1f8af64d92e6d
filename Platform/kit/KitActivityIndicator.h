/*
 * Declares a view that turns its wheel while a timer runs and, unless told otherwise, hides when
 * it stops.
 */
#pragma once

#include "kit/KitView.h"

class QTimer;

// A spinning wheel of spokes that shows work in progress.
class KitActivityIndicator : public KitView
{
    Q_OBJECT
public:
    explicit KitActivityIndicator(const QRectF &frame = QRectF(0, 0, 20, 20), int style = 0);

    int style() const { return m_style; }
    void setStyle(int style);
    const KitColor &color() const { return m_color; }
    void setColor(const KitColor &color);
    bool hidesWhenStopped() const { return m_hidesWhenStopped; }
    void setHidesWhenStopped(bool hides);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const;

protected:
    void drawRect(QPainter &painter, const QRectF &rect) override;

private:
    // Made in the constructor as a child of this view, which deletes it.
    QTimer *m_timer = nullptr;
    KitColor m_color;
    int m_style = 0;
    // The faintest spoke, 0 to 11; stopping leaves it, so the wheel goes on from where it stood.
    int m_step = 0;
    bool m_hidesWhenStopped = true;
};
