/*
 * Draws one photo tile and reports its buttons as signals; removing and moving are left to whoever
 * receives them. displayImage() obtains the image, scales it into the label and then calls
 * updateButtons(), which derives the visible buttons from the mode and the state kept by
 * PoolItemView. In modes other than 0, setParmImage() has to come before displayImage().
 */
#include "person/PhotoViewController.h"

#include "mailing/PhotoPool.h"
#include "controls/SCPhotoFrameView.h"
#include "ui/ImageScaling.h"

#include <QImageReader>
#include <QLabel>
#include <QPushButton>

PhotoViewController::PhotoViewController(qint64 mode, qint64 number, bool selected, QWidget *parent)
    : PoolItemView(number, selected, parent)
    , m_parmMode(mode)
{
    const QSize size = mode == 0 ? QSize(100, 80) : QSize(320, 320);
    resize(size);
    frameView()->setGeometry(0, 0, size.width(), size.height());
    m_imageView = new QLabel(this);
    // Inset by 3 on each side, so the image area is 94 by 74 in a pool tile and 314 by 314 in a
    // person's.
    m_imageView->setGeometry(3, 3, size.width() - 6, size.height() - 6);
    m_imageView->setAlignment(Qt::AlignCenter);
    // Lets clicks pass through the label to the tile beneath it.
    m_imageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_buttonRemove = new QPushButton(QStringLiteral("\u2212"), this);
    m_buttonRemove->setGeometry(size.width() - 28, 2, 26, 22);
    m_buttonLeft = new QPushButton(QStringLiteral("\u25C0"), this);
    m_buttonLeft->setGeometry(4, size.height() - 24, 22, 20);
    m_buttonRight = new QPushButton(QStringLiteral("\u25B6"), this);
    m_buttonRight->setGeometry(26, size.height() - 24, 22, 20);
    connect(m_buttonRemove, &QPushButton::clicked, this, [this] { Q_EMIT removeRequested(this); });
    connect(m_buttonLeft, &QPushButton::clicked, this, [this] { Q_EMIT moveRequested(this, true); });
    connect(m_buttonRight, &QPushButton::clicked, this, [this] { Q_EMIT moveRequested(this, false); });
}

void PhotoViewController::setParmImage(const QImage &image)
{
    m_parmImage = image;
}

void PhotoViewController::displayImage()
{
    frameView()->setSelected(parmSelected());
    QImage image = m_parmImage;
    if (m_parmMode == 0) {
        // The thumbnail is read from its file at each call; a missing file yields a null image,
        // which clears the label.
        QImageReader reader(PhotoPool::thumbnailPath(parmNumber()));
        image = reader.read();
        setToolTip(PhotoPool::fileName(parmNumber()));
    }
    if (!image.isNull())
        m_imageView->setPixmap(QPixmap::fromImage(
            ImageScaling::smoothScaled(image, m_imageView->size(), Qt::KeepAspectRatio)));
    else
        m_imageView->clear();
    updateButtons();
}

void PhotoViewController::updateButtons()
{
    // A single image of a person can always be removed.
    m_buttonRemove->setVisible(parmEditable() || m_parmMode != 0);
    // Moving needs a chosen tile in edit state; the photo window sets moveHidden when only one is
    // chosen.
    const bool move = m_parmMode == 0 && parmEditable() && parmSelected() && !moveHidden();
    m_buttonLeft->setVisible(move);
    m_buttonRight->setVisible(move);
}

bool PhotoViewController::clickChooses(const QPointF &) const
{
    // A person's one image is not chosen.
    return m_parmMode == 0 && parmEditable();
}
