#pragma once

#include <QImage>
#include <QWidget>

class QLabel;
class QPushButton;
class SCPhotoFrameView;

// One photo tile of the photo window: the image in its frame (a thumbnail of
// the pool in mode 0, the person's image in modes 1 and 2), a click that
// toggles the choice, the remove button and, for chosen tiles, the move
// buttons. The window handles the requests.
class PhotoViewController : public QWidget
{
    Q_OBJECT
public:
    PhotoViewController(qint64 mode, qint64 number, bool selected, QWidget *parent = nullptr);

    qint64 parmNumber() const { return m_parmNumber; }
    bool parmSelected() const { return m_parmSelected; }
    void setParmSelected(bool selected);
    bool parmEditable() const { return m_parmEditable; }
    void setEditable(bool editable);
    void segControlMoveHidden(bool hidden);
    // Modes 1 and 2: the image shown.
    void setParmImage(const QImage &image);
    QImage parmImage() const { return m_parmImage; }

    // Builds the tile: in mode 0 the pool's thumbnail (none when its file is
    // missing) with the file name as tool tip.
    void displayImage();

    QLabel *imageView() const { return m_imageView; }
    QPushButton *buttonRemove() const { return m_buttonRemove; }
    QPushButton *buttonLeft() const { return m_buttonLeft; }

Q_SIGNALS:
    void selectionChanged(PhotoViewController *tile);
    void moveRequested(PhotoViewController *tile, bool left);
    void removeRequested(PhotoViewController *tile);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void updateButtons();

    qint64 m_parmMode = 0;
    qint64 m_parmNumber = 0;
    bool m_parmSelected = false;
    bool m_parmEditable = true;
    bool m_moveHidden = false;
    QImage m_parmImage;
    SCPhotoFrameView *m_frameView = nullptr;
    QLabel *m_imageView = nullptr;
    QPushButton *m_buttonRemove = nullptr;
    QPushButton *m_buttonLeft = nullptr;
    QPushButton *m_buttonRight = nullptr;
};
