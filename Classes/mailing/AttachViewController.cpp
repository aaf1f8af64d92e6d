#include "mailing/AttachViewController.h"

#include "mailing/AttachPool.h"
#include "mailing/SCPhotoFrameView.h"
#include "ui/NamedImage.h"

#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

AttachViewController::AttachViewController(qint64 number, bool selected, QWidget *parent)
    : QWidget(parent)
    , m_parmNumber(number)
    , m_parmSelected(selected)
{
    resize(340, 41);
    m_frameView = new SCPhotoFrameView(this);
    m_frameView->setGeometry(26, 0, 314, 41);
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
    connect(m_buttonUp, &QPushButton::clicked, this, [this] { Q_EMIT moveRequested(this, true); });
    connect(m_buttonDown, &QPushButton::clicked, this, [this] { Q_EMIT moveRequested(this, false); });
    connect(m_buttonRemove, &QPushButton::clicked, this, [this] { Q_EMIT removeRequested(this); });
}

void AttachViewController::displayAttach()
{
    m_frameView->setSelected(m_parmSelected);
    m_fileName = AttachPool::fileName(m_parmNumber);
    m_labelFileName->setText(m_fileName);
    setToolTip(m_fileName);
    updateFileInfo();
    updateButtons();
}

void AttachViewController::updateFileInfo()
{
    const QStringList info = AttachPool::info(m_parmNumber);
    if (info.size() == 4)
        m_labelFileInfo->setText(QStringLiteral("%1, %2").arg(info.at(1), info.at(3)));
    if (!QFileInfo(AttachPool::copyPath(m_parmNumber)).isFile())
        m_labelFileInfo->setText(QStringLiteral("n/a (file not existing)!!"));
}

void AttachViewController::setParmSelected(bool selected)
{
    m_parmSelected = selected;
    m_frameView->setSelected(selected);
    updateButtons();
}

void AttachViewController::setEditable(bool editable)
{
    m_parmEditable = editable;
    updateButtons();
}

void AttachViewController::buttonUpDownHidden(bool hidden)
{
    m_upDownHidden = hidden;
    updateButtons();
}

void AttachViewController::updateButtons()
{
    m_buttonRemove->setVisible(m_parmEditable);
    const bool arrows = m_parmEditable && m_parmSelected && !m_upDownHidden;
    m_buttonUp->setVisible(arrows);
    m_buttonDown->setVisible(arrows);
}

void AttachViewController::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_parmEditable && rect().contains(event->position().toPoint())
        && event->position().x() >= 26)
        Q_EMIT selectionChanged(this);
    QWidget::mouseReleaseEvent(event);
}
