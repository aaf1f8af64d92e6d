/*
 * Links many swatch buttons to one shared QColorDialog. A left click tells the delegate, then
 * activate() creates the panel if there is none and records the well in g_activeWell. Changes in
 * the panel travel through that pointer to panelColorChanged(), which stores the colour and emits
 * colorChanged.
 */
#include "controls/SCColorWell.h"

#include "controls/SCColorWellDelegate.h"

#include <QColorDialog>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace {
QPointer<QColorDialog> g_panel;
QPointer<SCColorWell> g_activeWell;
} // namespace

SCColorWell::SCColorWell(const QRectF &frame, QWidget *parent)
    : QAbstractButton(parent)
{
    setGeometry(frame.toRect());
    setFocusPolicy(Qt::TabFocus);
}

SCColorWell::~SCColorWell()
{
    // Detaches the well before its base classes are torn down, so a change in the panel cannot
    // reach a half-destroyed well.
    if (g_activeWell == this)
        g_activeWell = nullptr;
}

void SCColorWell::setColor(const QColor &color)
{
    m_color = color;
    update();
}

bool SCColorWell::isActive() const
{
    // Visibility counts too: after the user closes the panel window g_activeWell is still set, yet
    // no well is active.
    return g_panel && g_panel->isVisible() && g_activeWell == this;
}

QColorDialog *SCColorWell::sharedColorPanel()
{
    return g_panel.data();
}

void SCColorWell::closeSharedColorPanel()
{
    if (g_panel)
        g_panel->close();
    g_activeWell = nullptr;
}

void SCColorWell::activate()
{
    if (!g_panel) {
        g_panel = new QColorDialog;
        g_panel->setAttribute(Qt::WA_DeleteOnClose, false);
        g_panel->setOptions(QColorDialog::NoButtons | QColorDialog::ShowAlphaChannel);
        // Connected once, when the panel is made, and bound to no well: the active one is looked
        // up at each change.
        QObject::connect(g_panel.data(), &QColorDialog::currentColorChanged, [](const QColor &color) {
            if (g_activeWell)
                g_activeWell->panelColorChanged(color);
        });
    }
    // The panel shows this well's colour before it follows the user's picks.
    g_activeWell = nullptr;
    // Setting the colour can emit currentColorChanged as a user's pick does. With no active well
    // at that moment, neither the previous well nor this one takes it for a pick.
    g_panel->setCurrentColor(m_color);
    g_activeWell = this;
    g_panel->show();
    g_panel->raise();
    update();
}

void SCColorWell::panelColorChanged(const QColor &color)
{
    if (color == m_color)
        return;
    setColor(color);
    Q_EMIT colorChanged(this);
}

void SCColorWell::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !isEnabled()) {
        QAbstractButton::mousePressEvent(event);
        return;
    }
    // The delegate runs first, so a colour it sets on the well is the one the panel opens with.
    if (m_delegate)
        m_delegate->colorWellClicked(this);
    activate();
    event->accept();
}

QSize SCColorWell::sizeHint() const
{
    return QSize(44, 23);
}

void SCColorWell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF outer = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(palette().color(isActive() ? QPalette::Highlight : QPalette::Mid));
    painter.setBrush(palette().color(QPalette::Button));
    painter.drawRoundedRect(outer, 3, 3);
    // A well of 44 by 23 has an outline of 43 by 22 and a swatch of 35 by 14.
    const QRectF swatch = outer.adjusted(4, 4, -4, -4);
    QColor shown = m_color;
    // Dims a copy and leaves m_color alone: an opaque colour is shown with alpha 0.4.
    if (!isEnabled())
        shown.setAlphaF(shown.alphaF() * 0.4f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(shown);
    painter.drawRect(swatch);
}
