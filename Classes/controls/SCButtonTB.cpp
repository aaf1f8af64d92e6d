/*
 * Runs a stored callback on each click and lets a lock hold back the class's own frame changes.
 */
#include "controls/SCButtonTB.h"

SCButtonTB::SCButtonTB(QWidget *parent)
    : QPushButton(parent)
{
    // The action is looked up at each click, so setAction() needs no new connection; an empty
    // action is skipped.
    connect(this, &QPushButton::clicked, this, [this] {
        if (m_action)
            m_action();
    });
}

SCButtonTB *SCButtonTB::buttonWithTitle(const QString &title, Action action, QWidget *parent)
{
    auto *button = new SCButtonTB(parent);
    button->setText(title);
    button->setAction(std::move(action));
    button->sizeToFit();
    return button;
}

void SCButtonTB::setFrame(const QRectF &frame)
{
    if (!m_preventSetFrame)
        setGeometry(frame.toRect());
}

void SCButtonTB::sizeToFit()
{
    // Goes through setFrame(), so a locked button keeps its size.
    setFrame(QRectF(frame().topLeft(), QSizeF(sizeHint())));
}
