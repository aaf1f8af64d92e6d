/*
 * Draws one of two images, placed by the content mode inside the view's rectangle. Setters store
 * their value and ask for a repaint; the geometry is worked out afresh at each paint from the
 * image's size in points. Nothing is drawn while the chosen image is null.
 */
#include "kit/KitImageView.h"

#include <QPainter>

KitImageView::KitImageView(const QRectF &frame)
    : KitView(frame)
{
}

KitImageView::KitImageView(const QImage &image)
    : KitView(QRectF(QPointF(), pointSize(image))), m_image(image)
{
}

void KitImageView::setImage(const QImage &image)
{
    m_image = image;
    update();
}

void KitImageView::setHighlightedImage(const QImage &image)
{
    m_highlightedImage = image;
    update();
}

void KitImageView::setHighlighted(bool highlighted)
{
    if (highlighted == m_highlighted)
        return;
    m_highlighted = highlighted;
    // Without a highlighted image the normal one is drawn in both states, so no repaint is needed.
    if (!m_highlightedImage.isNull())
        update();
}

void KitImageView::setContentMode(KitContentMode mode)
{
    m_mode = mode;
    update();
}

// Divides pixels by the device pixel ratio: 40x40 pixels at ratio 2 give 20x20 points.
QSizeF KitImageView::pointSize(const QImage &image)
{
    if (image.isNull())
        return QSizeF();
    return QSizeF(image.size()) / image.devicePixelRatio();
}

QRectF KitImageView::imageRect(const QSizeF &imageSize, const QSizeF &bounds, KitContentMode mode)
{
    // An empty size would make the scale factors below divide by zero.
    if (imageSize.isEmpty())
        return QRectF();
    switch (mode) {
    case KitContentMode::ScaleToFill:
        return QRectF(QPointF(), bounds);
    case KitContentMode::Center:
        return QRectF((bounds.width() - imageSize.width()) / 2,
                      (bounds.height() - imageSize.height()) / 2, imageSize.width(),
                      imageSize.height());
    case KitContentMode::ScaleAspectFit:
    case KitContentMode::ScaleAspectFill: {
        // A 100x50 image in 60x60 bounds has factors 0.6 and 1.2. Fit takes 0.6 and gives 60x30 at
        // (0, 15); fill takes 1.2 and gives 120x60 at (-30, 0).
        const double sx = bounds.width() / imageSize.width();
        const double sy = bounds.height() / imageSize.height();
        const double s = mode == KitContentMode::ScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
        const QSizeF size = imageSize * s;
        return QRectF((bounds.width() - size.width()) / 2, (bounds.height() - size.height()) / 2,
                      size.width(), size.height());
    }
    }
    return QRectF();
}

void KitImageView::drawRect(QPainter &painter, const QRectF &rect)
{
    const QImage &image = m_highlighted && !m_highlightedImage.isNull() ? m_highlightedImage : m_image;
    if (image.isNull())
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Center and aspect fill can produce a rectangle larger than the view, so the overhang is
    // clipped.
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.drawImage(imageRect(pointSize(image), rect.size(), m_mode).translated(rect.topLeft()), image);
    painter.restore();
}
