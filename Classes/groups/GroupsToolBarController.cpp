/*
 * Keeps the membership editor's toolbar in step with its mode by inserting and removing items
 * instead of relabelling them. The right button gets its text when it is built, so
 * handleTextButtonRight() stores the new mode and then rebuilds the item. Clicks are passed on to
 * the callbacks in m_actions.
 */
#include "groups/GroupsToolBarController.h"

#include "core/GlobalLoc.h"
#include "kit/KitFont.h"
#include "ui/ToolbarItem.h"

#include <QMainWindow>

GroupsToolBarController::GroupsToolBarController(QMainWindow *window, Actions actions, QObject *parent)
    : EditingToolBarController(QStringLiteral("GroupsToolBar"), window, parent)
    , m_actions(std::move(actions))
{
    // The bar is measured with the right button in place, and that height stays as the minimum
    // when the button is later taken out.
    m_toolBar->setItemIdentifiers({rightButton});
    m_toolBar->setMinimumHeight(m_toolBar->sizeHint().height());
    m_toolBar->setItemIdentifiers(toolbarDefaultItemIdentifiers(m_toolBar));
}

QStringList GroupsToolBarController::toolbarDefaultItemIdentifiers(Toolbar *)
{
    return {ToolbarItem::flexibleSpaceItem, rightButton};
}

ToolbarItem *GroupsToolBarController::toolbarItemForItemIdentifier(Toolbar *, const QString &identifier, bool)
{
    if (identifier == cancelButton)
        return cancelItem(m_actions.cancel);
    if (identifier != rightButton)
        return nullptr;
    QPushButton *button = makeButton(GlobalLoc::localized(m_isEditing ? QStringLiteral("Save") : QStringLiteral("Edit")));
    // The action is chosen at the time of the click, from the current mode, and an unset callback
    // is ignored.
    connect(button, &QPushButton::clicked, this, [this] {
        const auto &action = m_isEditing ? m_actions.save : m_actions.edit;
        if (action)
            action();
    });
    // Outside editing a new button starts hidden, so code that inserts the item has to show it
    // through m_buttonRight.
    button->setVisible(m_isEditing);
    m_buttonRight = button;
    auto *item = new ToolbarItem(identifier);
    item->setToolTip(button->text());
    item->setView(button);
    return item;
}

// Repeated calls are harmless: Cancel is inserted at index 0 only if absent, and removed only from
// there.
void GroupsToolBarController::visibleButtonCancel(const QString &visible)
{
    const qsizetype index = indexOfItem(cancelButton);
    if (flag(visible) && index < 0)
        m_toolBar->insertItemWithItemIdentifier(cancelButton, 0);
    else if (!flag(visible) && index == 0)
        m_toolBar->removeItemAtIndex(0);
}

void GroupsToolBarController::visibleButtonRight(const QString &visible)
{
    const qsizetype index = indexOfItem(rightButton);
    if (flag(visible)) {
        if (index < 0)
            m_toolBar->insertItemWithItemIdentifier(rightButton, m_toolBar->count());
        if (m_buttonRight)
            m_buttonRight->setVisible(true);
    } else if (index >= 0) {
        m_toolBar->removeItemAtIndex(index);
    }
}

void GroupsToolBarController::handleTextButtonRight(const QString &editing)
{
    if (flag(editing) == m_isEditing && indexOfItem(rightButton) >= 0)
        return;
    // Set before the item is inserted again, because the new button reads it for its text. The
    // item returns to its old index, for instance 2 behind Cancel and the space; if it was absent,
    // it goes to the end.
    m_isEditing = flag(editing);
    const qsizetype index = indexOfItem(rightButton);
    if (index >= 0)
        m_toolBar->removeItemAtIndex(index);
    m_toolBar->insertItemWithItemIdentifier(rightButton, index >= 0 ? index : m_toolBar->count());
    if (m_buttonRight)
        m_buttonRight->setVisible(true);
}
