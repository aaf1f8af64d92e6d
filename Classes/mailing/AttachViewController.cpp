/*
 * Shows one attachment of the pool as a row with its name, a short description and buttons to move
 * or remove it. The buttons only emit signals, so the row itself changes nothing in the pool. The
 * labels stay empty until displayAttach reads the entry by its number.
 */
#include "mailing/AttachViewController.h"

#include "mailing/AttachPool.h"
#include "controls/SCPhotoFrameView.h"
#include "ui/NamedImage.h"

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

AttachViewController::AttachViewController(qint64 number, bool selected, QWidget *parent)
    : PoolItemView(number, selected, parent)
{
    resize(340, 41);
    // The frame starts at x 26 to leave a strip for the arrows. The same 26 is used in
    // clickChooses, so the two must change together.
    frameView()->setGeometry(26, 0, 314, 41);
    m_labelFileName = new QLabel(this);
    m_labelFileName->setGeometry(34, 3, 270, 18);
    m_labelFileInfo = new QLabel(this);
    m_labelFileInfo->setGeometry(34, 20, 270, 17);
    QFont small = m_labelFileInfo->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    m_labelFileInfo->setFont(small);
    m_buttonUp = new QPushButton(this);
    m_buttonUp->setGeometry(2, 1, 22, 19);
    m_buttonUp->setIcon(NamedImage::icon(QStringLiteral("arrowMoveUp")));
    m_buttonUp->setFlat(true);
    m_buttonDown = new QPushButton(this);
    m_buttonDown->setGeometry(2, 21, 22, 19);
    m_buttonDown->setIcon(NamedImage::icon(QStringLiteral("arrowMoveDown")));
    m_buttonDown->setFlat(true);
    m_buttonRemove = new QPushButton(QStringLiteral("\u2212"), this);
    m_buttonRemove->setGeometry(306, 8, 28, 24);
    // The flag gives the direction: true for up, false for down.
    connect(m_buttonUp, &QPushButton::clicked, this, [this] { Q_EMIT moveRequested(this, true); });
    connect(m_buttonDown, &QPushButton::clicked, this, [this] { Q_EMIT moveRequested(this, false); });
    connect(m_buttonRemove, &QPushButton::clicked, this, [this] { Q_EMIT removeRequested(this); });
}

void AttachViewController::displayAttach()
{
    frameView()->setSelected(parmSelected());
    m_fileName = AttachPool::fileName(parmNumber());
    m_labelFileName->setText(m_fileName);
    setToolTip(m_fileName);
    updateFileInfo();
    updateButtons();
}

void AttachViewController::updateFileInfo()
{
    const QStringList info = AttachPool::info(parmNumber());
    if (info.size() == 4)
        m_labelFileInfo->setText(QStringLiteral("%1, %2").arg(info.at(1), info.at(3)));
    // This check comes last so that a missing copy replaces the description, which is read from
    // the settings and can outlive the file.
    if (!QFileInfo(AttachPool::copyPath(parmNumber())).isFile())
        m_labelFileInfo->setText(QStringLiteral("n/a (file not existing)!!"));
}

void AttachViewController::updateButtons()
{
    m_buttonRemove->setVisible(parmEditable());
    // The arrows need a selected row as well, while the remove button needs only an editable one.
    const bool arrows = parmEditable() && parmSelected() && !moveHidden();
    m_buttonUp->setVisible(arrows);
    m_buttonDown->setVisible(arrows);
}

// A click at x 10 falls on the strip and one at x 30 inside the row chooses, provided the row is
// editable.
bool AttachViewController::clickChooses(const QPointF &point) const
{
    // The arrows' strip left of the frame does not choose.
    return parmEditable() && rect().contains(point.toPoint()) && point.x() >= 26;
}
