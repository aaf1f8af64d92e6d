/*
 * Draws a flat push button in one of two ways: as Qt does until setAttributedTitle() is called,
 * and from then on with the title painted separately over the style's bevel and image.
 */
#include "controls/SCButtonImage.h"

#include "kit/KitFont.h"

#include <QStyleOptionButton>
#include <QStylePainter>

SCButtonImage::SCButtonImage(const QRectF &frame, QWidget *parent)
    : QPushButton(parent)
{
    setGeometry(frame.toRect());
    setFont(KitFont::systemFont(13));
    setFlat(true);
}

void SCButtonImage::setAttributedTitle(const QString &title, const QColor &color, Qt::Alignment alignment,
                                       const QFont *font)
{
    // Nothing in this class resets the flag, so a title set later with setText() keeps the stored
    // colour and alignment.
    m_attributed = true;
    m_titleColor = color;
    m_titleAlignment = alignment;
    if (font)
        setFont(*font);
    setText(title);
    // setText() returns early when the text is unchanged, so a new colour or alignment alone needs
    // this repaint.
    update();
}

void SCButtonImage::paintEvent(QPaintEvent *event)
{
    if (!m_attributed) {
        QPushButton::paintEvent(event);
        return;
    }
    // The style draws the bevel and the image; the title follows with its
    // own colour and alignment, which a plain push button cannot take.
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Cleared only in the option, so the style does not draw the title a second time; text() still
    // holds it.
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    const QRect textArea = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    painter.setPen(m_titleColor.isValid() ? m_titleColor : palette().color(QPalette::ButtonText));
    painter.setFont(font());
    painter.drawText(textArea, int(m_titleAlignment), text());
}
