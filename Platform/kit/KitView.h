#pragma once

#include "kit/KitColor.h"
#include "kit/KitTouch.h"

#include <QList>
#include <QRectF>
#include <QWidget>

class QPainter;
class QPainterPath;

// The base of the touch-style views: a widget placed by a frame in points
// (top-down, relative to the superview's bounds), with a tag, a background
// colour, alpha, rounded corners and a deferred layout pass.
//
// Ownership follows Qt: a superview owns its subviews. removeFromSuperview()
// hands the view back to the caller, who then owns it.
//
// Mouse presses arrive as touches. A view that does not handle them passes
// them on to its superview, so a list sees presses made on a label inside
// one of its cells.
class KitView : public QWidget
{
    Q_OBJECT
public:
    enum Corner {
        TopLeftCorner = 1,
        TopRightCorner = 2,
        BottomLeftCorner = 4,
        BottomRightCorner = 8,
        AllCorners = 15,
    };

    explicit KitView(const QRectF &frame = QRectF());
    ~KitView() override;

    QRectF frame() const { return m_frame; }
    virtual void setFrame(const QRectF &frame);
    // Origin of the coordinate system the subviews are placed in: (0, 0)
    // except for scrolled views.
    virtual QPointF boundsOrigin() const { return QPointF(); }
    QRectF bounds() const { return QRectF(boundsOrigin(), m_frame.size()); }

    qint64 tag() const { return m_tag; }
    void setTag(qint64 tag) { m_tag = tag; }
    // This view when it has the tag, else the first match in a depth-first
    // walk of the subviews in stacking order.
    KitView *viewWithTag(qint64 tag);

    KitView *superview() const;
    // Subviews from the bottom of the stack to the top.
    QList<KitView *> subviews() const;
    // Adds the view on top of the others (moves it there when it already is
    // a subview).
    void addSubview(KitView *view);
    void insertSubviewAtIndex(KitView *view, qsizetype index);
    void insertSubviewBelow(KitView *view, KitView *sibling);
    void bringSubviewToFront(KitView *view);
    void sendSubviewToBack(KitView *view);
    void removeFromSuperview();
    // Removes the view from its superview and deletes it on the next turn of
    // the event loop unless it has been added to a view again by then. Safe
    // while the view is handling one of its own events.
    void removeAndRelease();
    bool isDescendantOfView(const KitView *view) const;

    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden);
    double alpha() const { return m_alpha; }
    void setAlpha(double alpha);

    const KitColor &backgroundColor() const { return m_background; }
    virtual void setBackgroundColor(const KitColor &color);
    // The first background colour this view was ever given; later colours do
    // not change it. Cells restore it when they are deselected.
    const KitColor &firstBackColor() const { return m_firstBackground; }
    bool hasFirstBackColor() const { return m_hasFirstBackground; }

    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);
    int maskedCorners() const { return m_corners; }
    void setMaskedCorners(int corners);
    bool clipsToBounds() const { return m_clips; }
    void setClipsToBounds(bool clips);

    bool isUserInteractionEnabled() const { return m_interaction; }
    void setUserInteractionEnabled(bool enabled);

    // Override to place subviews; runs in the layout pass after
    // setNeedsLayout() or a change of size.
    virtual void layoutSubviews() {}
    void setNeedsLayout();
    bool needsLayout() const { return m_needsLayout; }
    // Runs a pending layout of this view and then of its subviews, now.
    void layoutIfNeeded();
    void setNeedsDisplay() { update(); }

    virtual QSizeF sizeThatFits(const QSizeF &size) const;
    void sizeToFit();

    // Views that show a highlighted look (labels, image views, controls)
    // override this; others ignore it.
    virtual void setHighlighted(bool highlighted);

    QPointF convertPointToView(const QPointF &point, const KitView *view) const;

    virtual void touchesBegan(const KitTouch &touch);
    virtual void touchesMoved(const KitTouch &touch);
    virtual void touchesEnded(const KitTouch &touch);
    virtual void touchesCancelled(const KitTouch &touch);
    virtual void rightClick(const KitTouch &touch);
    // Ends the touch in progress (if any) with touchesCancelled.
    static void cancelAllTouches();

protected:
    // Draws the view's own content over its background, in the view's local
    // coordinates (0, 0 at its top left).
    virtual void drawRect(QPainter &painter, const QRectF &rect);
    QPainterPath outlinePath() const;

    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void childEvent(QChildEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

    // Places the widget from the frame and the superview's bounds origin.
    void applyGeometry();
    // Re-places every subview after the bounds origin moved.
    void applySubviewGeometry();

private:
    void updateClipMask();

    QRectF m_frame;
    qint64 m_tag = 0;
    KitColor m_background;
    KitColor m_firstBackground;
    double m_alpha = 1;
    double m_cornerRadius = 0;
    int m_corners = AllCorners;
    bool m_hasFirstBackground = false;
    bool m_hidden = false;
    bool m_clips = false;
    bool m_interaction = true;
    bool m_needsLayout = false;
    bool m_layoutPosted = false;
};
