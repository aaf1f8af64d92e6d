#pragma once

#include "kit/KitEdgeInsets.h"
#include "kit/KitView.h"

class QTimer;
class QVariantAnimation;

// A view whose subviews are placed in content coordinates and shown through
// a window moved by the content offset. The mouse wheel scrolls it; a thin
// indicator shows the position while it scrolls.
class KitScrollView : public KitView
{
    Q_OBJECT
public:
    explicit KitScrollView(const QRectF &frame = QRectF());

    QPointF boundsOrigin() const override { return m_offset; }

    QSizeF contentSize() const { return m_contentSize; }
    void setContentSize(const QSizeF &size);
    QPointF contentOffset() const { return m_offset; }
    // Moves the content; animated offsets glide there over a short time and
    // report the final offset through targetContentOffset() meanwhile.
    void setContentOffset(const QPointF &offset, bool animated = false);
    QPointF targetContentOffset() const;
    bool isScrollAnimating() const;
    const KitEdgeInsets &contentInset() const { return m_inset; }
    void setContentInset(const KitEdgeInsets &inset);

    QPointF minimumContentOffset() const;
    QPointF maximumContentOffset() const;
    // Scrolls as little as needed to show the rectangle (content
    // coordinates), staying inside the content.
    void scrollRectToVisible(const QRectF &rect, bool animated);

    bool bounces() const { return m_bounces; }
    void setBounces(bool bounces) { m_bounces = bounces; }
    bool alwaysBounceVertical() const { return m_bounceVertical; }
    void setAlwaysBounceVertical(bool bounce) { m_bounceVertical = bounce; }
    bool showsVerticalScrollIndicator() const { return m_showsVertical; }
    void setShowsVerticalScrollIndicator(bool shows);
    bool showsHorizontalScrollIndicator() const { return m_showsHorizontal; }
    void setShowsHorizontalScrollIndicator(bool shows) { m_showsHorizontal = shows; }
    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool enabled) { m_scrollEnabled = enabled; }
    void flashScrollIndicators();
    bool isShowingScrollIndicator() const;

Q_SIGNALS:
    void didScroll();

protected:
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyContentOffset(const QPointF &offset);
    void showIndicator();
    void placeIndicator();

    QSizeF m_contentSize;
    QPointF m_offset;
    KitEdgeInsets m_inset;
    QVariantAnimation *m_animation = nullptr;
    QWidget *m_indicator = nullptr;
    QTimer *m_indicatorTimer = nullptr;
    bool m_bounces = true;
    bool m_bounceVertical = false;
    bool m_showsVertical = true;
    bool m_showsHorizontal = true;
    bool m_scrollEnabled = true;
};
