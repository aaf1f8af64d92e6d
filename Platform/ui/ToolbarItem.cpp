/*
 * Holds an item's content and state, and emits changed() from most setters so that whoever shows
 * the item can refresh it. Ownership of the view follows its parent: a view without one is deleted
 * here, a parented one is left to its parent.
 */
#include "ui/ToolbarItem.h"

#include <QWidget>

ToolbarItem::ToolbarItem(const QString &identifier, QObject *parent)
    : QObject(parent)
    , m_identifier(identifier)
{
}

ToolbarItem::~ToolbarItem()
{
    // A view the toolbar never showed has no parent and is still the item's.
    if (m_view && !m_view->parent())
        delete m_view;
}

void ToolbarItem::setLabel(const QString &label)
{
    m_label = label;
    Q_EMIT changed();
}

void ToolbarItem::setToolTip(const QString &toolTip)
{
    m_toolTip = toolTip;
    Q_EMIT changed();
}

void ToolbarItem::setImage(const QIcon &image)
{
    m_image = image;
    Q_EMIT changed();
}

void ToolbarItem::setView(QWidget *view)
{
    // Setting the same view again must stop here, or the unparented view would be deleted and then
    // stored.
    if (m_view == view)
        return;
    if (m_view && !m_view->parent())
        delete m_view;
    m_view = view;
    // A new view takes on the item's current enabled state.
    if (m_view)
        m_view->setEnabled(m_enabled);
    Q_EMIT changed();
}

void ToolbarItem::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    if (m_view)
        m_view->setEnabled(enabled);
    Q_EMIT changed();
}

void ToolbarItem::setMinSize(const QSizeF &size)
{
    m_minSize = size;
    Q_EMIT changed();
}

void ToolbarItem::setMaxSize(const QSizeF &size)
{
    m_maxSize = size;
    Q_EMIT changed();
}

void ToolbarItem::trigger()
{
    if (m_enabled && m_action)
        m_action();
}
