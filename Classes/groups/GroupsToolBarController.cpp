#include "groups/GroupsToolBarController.h"

#include "core/GlobalLoc.h"
#include "kit/KitFont.h"
#include "ui/ToolbarItem.h"

#include <QMainWindow>

namespace {

bool flag(const QString &text)
{
    return text == QLatin1String("1");
}

QPushButton *makeButton(const QString &title)
{
    auto *button = new QPushButton(title);
    button->setFont(KitFont::systemFont(13));
    button->setFocusPolicy(Qt::NoFocus);
    button->adjustSize();
    return button;
}

} // namespace

GroupsToolBarController::GroupsToolBarController(QMainWindow *window, Actions actions, QObject *parent)
    : QObject(parent)
    , m_toolBar(new Toolbar(QStringLiteral("GroupsToolBar"), window))
    , m_actions(std::move(actions))
{
    m_toolBar->setAllowsUserCustomization(false);
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setDelegate(this);
    window->addToolBar(Qt::TopToolBarArea, m_toolBar);
    m_toolBar->setItemIdentifiers({rightButton});
    m_toolBar->setMinimumHeight(m_toolBar->sizeHint().height());
    m_toolBar->setItemIdentifiers(toolbarDefaultItemIdentifiers(m_toolBar));
}

GroupsToolBarController::~GroupsToolBarController()
{
    if (m_toolBar)
        m_toolBar->setDelegate(nullptr);
}

QStringList GroupsToolBarController::toolbarDefaultItemIdentifiers(Toolbar *)
{
    return {ToolbarItem::flexibleSpaceItem, rightButton};
}

QStringList GroupsToolBarController::toolbarAllowedItemIdentifiers(Toolbar *)
{
    return {};
}

ToolbarItem *GroupsToolBarController::toolbarItemForItemIdentifier(Toolbar *, const QString &identifier, bool)
{
    QPushButton *button = nullptr;
    if (identifier == cancelButton) {
        button = makeButton(GlobalLoc::text(QStringLiteral("Cancel")));
        connect(button, &QPushButton::clicked, this, [this] {
            if (m_actions.cancel)
                m_actions.cancel();
        });
        m_buttonCancel = button;
    } else if (identifier == rightButton) {
        button = makeButton(GlobalLoc::localized(m_isEditing ? QStringLiteral("Save") : QStringLiteral("Edit")));
        connect(button, &QPushButton::clicked, this, [this] {
            const auto &action = m_isEditing ? m_actions.save : m_actions.edit;
            if (action)
                action();
        });
        button->setVisible(m_isEditing);
        m_buttonRight = button;
    } else {
        return nullptr;
    }
    auto *item = new ToolbarItem(identifier);
    item->setToolTip(button->text());
    item->setView(button);
    return item;
}

qsizetype GroupsToolBarController::indexOfItem(const QString &identifier) const
{
    return m_toolBar->indexOfItem(identifier);
}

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
    m_isEditing = flag(editing);
    const qsizetype index = indexOfItem(rightButton);
    if (index >= 0)
        m_toolBar->removeItemAtIndex(index);
    m_toolBar->insertItemWithItemIdentifier(rightButton, index >= 0 ? index : m_toolBar->count());
    if (m_buttonRight)
        m_buttonRight->setVisible(true);
}
