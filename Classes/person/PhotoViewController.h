#pragma once

#include "mailing/PoolItemView.h"

#include <QImage>

class QLabel;
class QPushButton;

// One photo tile of the photo window: the image in its frame (a thumbnail of
// the pool in mode 0, the person's image in modes 1 and 2), a click that
// toggles the choice, the remove button and, for chosen tiles, the move
// buttons.
class PhotoViewController : public PoolItemView
{
    Q_OBJECT
public:
    PhotoViewController(qint64 mode, qint64 number, bool selected, QWidget *parent = nullptr);

    // Modes 1 and 2: the image shown.
    void setParmImage(const QImage &image);
    QImage parmImage() const { return m_parmImage; }

    // Builds the tile: in mode 0 the pool's thumbnail (none when its file is
    // missing) with the file name as tool tip.
    void displayImage();

    QLabel *imageView() const { return m_imageView; }
    QPushButton *buttonRemove() const { return m_buttonRemove; }
    QPushButton *buttonLeft() const { return m_buttonLeft; }

protected:
    void updateButtons() override;
    bool clickChooses(const QPointF &point) const override;

private:
    qint64 m_parmMode = 0;
    QImage m_parmImage;
    QLabel *m_imageView = nullptr;
    QPushButton *m_buttonRemove = nullptr;
    QPushButton *m_buttonLeft = nullptr;
    QPushButton *m_buttonRight = nullptr;
};
