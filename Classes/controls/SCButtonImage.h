#pragma once

#include <QColor>
#include <QFont>
#include <QPushButton>
#include <QRectF>

// The program's image button: borderless, showing its image only, in the
// 13-point system font when it gets a title. setAttributedTitle() gives the
// title its own colour, alignment and font.
class SCButtonImage : public QPushButton
{
    Q_OBJECT
public:
    explicit SCButtonImage(const QRectF &frame = QRectF(), QWidget *parent = nullptr);

    bool isBordered() const { return !isFlat(); }
    void setBordered(bool bordered) { setFlat(!bordered); }

    // The title drawn in the colour, aligned within the button, in the font
    // (the button's current font when none is given).
    void setAttributedTitle(const QString &title, const QColor &color, Qt::Alignment alignment,
                            const QFont *font = nullptr);
    QColor titleColor() const { return m_titleColor; }
    Qt::Alignment titleAlignment() const { return m_titleAlignment; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_attributed = false;
    QColor m_titleColor;
    Qt::Alignment m_titleAlignment = Qt::AlignCenter;
};
