/*
 * Keeps images, titles and title colours in hashes by state mask and chooses among them when the
 * button is drawn, so a setter only stores its value and asks for a repaint. The control's
 * background is painted first, then the image, then the title over both.
 */
#include "kit/KitButton.h"

#include "kit/KitFont.h"
#include "kit/KitImageView.h"

#include <QPainter>

KitButton::KitButton(const QRectF &frame)
    : KitControl(frame), m_font(KitFont::systemFont(15))
{
}

// An entry for the exact mask wins, then one for a single state within it (disabled, highlighted,
// selected, in that order), then the normal one. With titles for Normal and Selected only, a
// button both highlighted and selected shows the Selected title. Without a normal entry the result
// is a default-constructed value.
template<typename T>
T KitButton::forState(const QHash<int, T> &values, int state)
{
    auto it = values.constFind(state);
    if (it != values.constEnd())
        return *it;
    for (int single : {int(Disabled), int(Highlighted), int(Selected)}) {
        if ((state & single) && values.contains(single))
            return values.value(single);
    }
    return values.value(Normal);
}

void KitButton::setImage(const QImage &image, int state)
{
    // A null image is stored as an entry too: that state then shows no image instead of falling
    // back to the normal one.
    m_images.insert(state, image);
    update();
}

QImage KitButton::imageForState(int state) const
{
    return forState(m_images, state);
}

void KitButton::setTitle(const QString &title, int state)
{
    m_titles.insert(state, title);
    update();
}

QString KitButton::titleForState(int state) const
{
    return forState(m_titles, state);
}

void KitButton::setTitleColor(const KitColor &color, int state)
{
    m_titleColors.insert(state, color);
    update();
}

KitColor KitButton::titleColorForState(int state) const
{
    return forState(m_titleColors, state);
}

void KitButton::setTitleFont(const QFont &font)
{
    m_font = font;
    update();
}

void KitButton::setContentMode(KitContentMode mode)
{
    m_mode = mode;
    update();
}

void KitButton::drawRect(QPainter &painter, const QRectF &rect)
{
    KitControl::drawRect(painter, rect);
    const int s = state();
    const QImage image = imageForState(s);
    if (!image.isNull()) {
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // imageRect() is given only the size of rect, so its result is moved to where rect begins.
        painter.drawImage(KitImageView::imageRect(KitImageView::pointSize(image), rect.size(), m_mode)
                              .translated(rect.topLeft()),
                          image);
        painter.restore();
    }
    const QString title = titleForState(s);
    if (!title.isEmpty()) {
        KitColor color = titleColorForState(s);
        // A null colour would give an empty brush, so the title is drawn white instead.
        if (color.isNull())
            color = KitColor(QColor(Qt::white));
        painter.save();
        painter.setFont(m_font);
        painter.setPen(QPen(color.brushForPainter(painter), 1));
        painter.drawText(rect, Qt::AlignCenter, title);
        painter.restore();
    }
}
