#pragma once

#include "kit/KitContentMode.h"
#include "kit/KitView.h"

#include <QImage>

// Shows an image (and another while highlighted) in a content mode.
class KitImageView : public KitView
{
    Q_OBJECT
public:
    explicit KitImageView(const QRectF &frame = QRectF());
    explicit KitImageView(const QImage &image);

    const QImage &image() const { return m_image; }
    void setImage(const QImage &image);
    const QImage &highlightedImage() const { return m_highlightedImage; }
    void setHighlightedImage(const QImage &image);
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted) override;
    KitContentMode contentMode() const { return m_mode; }
    void setContentMode(KitContentMode mode);

    // Where an image of the size (in points) is drawn in bounds of the size.
    static QRectF imageRect(const QSizeF &imageSize, const QSizeF &bounds, KitContentMode mode);
    static QSizeF pointSize(const QImage &image);

protected:
    void drawRect(QPainter &painter, const QRectF &rect) override;

private:
    QImage m_image;
    QImage m_highlightedImage;
    KitContentMode m_mode = KitContentMode::ScaleToFill;
    bool m_highlighted = false;
};
