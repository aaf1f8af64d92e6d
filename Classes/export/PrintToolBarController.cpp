/*
 * Supplies the items of the print window's toolbar and keeps them in step with the window's state.
 * The toolbar asks for items by identifier; the Done and edit buttons are remembered when made,
 * while the fonts and settings items are looked up in the toolbar when needed. The flags for
 * settings face, text editing and enabling are stored as well as applied, so a button made later
 * can start from them. Clicks are passed to the callbacks in m_actions.
 */
#include "export/PrintToolBarController.h"

#include "core/GlobalLoc.h"
#include "controls/SCButtonAction.h"
#include "ui/NamedImage.h"
#include "ui/Toolbar.h"
#include "ui/ToolbarItem.h"

#include <QPushButton>

PrintToolBarController::PrintToolBarController(Toolbar *toolbar, Actions actions, QObject *parent)
    : QObject(parent), m_toolbar(toolbar), m_actions(std::move(actions))
{
    // The delegate goes in before the items are loaded, because the item lists and the items
    // themselves come from this object.
    m_toolbar->setDelegate(this);
    m_toolbar->loadItems();
}

SCButtonAction *PrintToolBarController::buttonDone() const
{
    return m_buttonDone;
}

QPushButton *PrintToolBarController::buttonEditText() const
{
    return m_buttonEditText;
}

QStringList PrintToolBarController::toolbarDefaultItemIdentifiers(Toolbar *)
{
    return {editTextItem, fontsItem, ToolbarItem::flexibleSpaceItem, doneItem, preferencesItem};
}

QStringList PrintToolBarController::toolbarAllowedItemIdentifiers(Toolbar *)
{
    return {ToolbarItem::flexibleSpaceItem, ToolbarItem::spaceItem, doneItem, preferencesItem, fontsItem,
            editTextItem};
}

ToolbarItem *PrintToolBarController::toolbarItemForItemIdentifier(Toolbar *, const QString &identifier, bool)
{
    auto *item = new ToolbarItem(identifier);
    if (identifier == doneItem) {
        auto *button = new SCButtonAction;
        button->setText(GlobalLoc::localized(QStringLiteral("Done")));
        button->sizeToFit();
        button->setToolTip(button->text());
        button->setFocusPolicy(Qt::TabFocus);
        // A button made after a change of state starts from the stored flags, not from defaults.
        button->setVisible(m_preferences);
        button->setEnabled(m_enabled);
        connect(button, &QPushButton::clicked, this, [this] {
            if (m_actions.done)
                m_actions.done();
        });
        m_buttonDone = button;
        item->setView(button);
        item->setLabel(button->text());
    } else if (identifier == preferencesItem) {
        item->setImage(NamedImage::icon(QStringLiteral("settingsTB")));
        item->setToolTip(GlobalLoc::localized(QStringLiteral("root-preferences")));
        item->setLabel(GlobalLoc::localized(QStringLiteral("settings-title")));
        item->setEnabled(m_enabled);
        item->setAction([this] {
            // An empty callback is allowed and does nothing; the enabled flag is tested again at
            // the moment of the action.
            if (m_enabled && m_actions.preferences)
                m_actions.preferences();
        });
    } else if (identifier == editTextItem) {
        auto *button = new QPushButton;
        button->setCheckable(true);
        button->setChecked(m_editingText);
        button->setText(GlobalLoc::localized(QStringLiteral("print-edit-text")));
        button->setToolTip(GlobalLoc::localized(QStringLiteral("print-edit-text-tip")));
        button->setFocusPolicy(Qt::TabFocus);
        button->setEnabled(m_enabled);
        // A checkable button flips itself on a click, so the flip is taken back first;
        // setEditingText() then sets the state the window settled on.
        connect(button, &QPushButton::clicked, this, [this] {
            // The window decides; the button shows its state.
            if (m_buttonEditText)
                m_buttonEditText->setChecked(m_editingText);
            if (m_actions.editText)
                m_actions.editText();
        });
        m_buttonEditText = button;
        item->setView(button);
        item->setLabel(button->text());
    } else if (identifier == fontsItem) {
        item->setImage(NamedImage::icon(QStringLiteral("fontsTB")));
        item->setLabel(GlobalLoc::localized(QStringLiteral("print-font")));
        item->setToolTip(item->label());
        item->setAction([this] {
            if (m_actions.fonts)
                m_actions.fonts();
        });
    } else {
        // An identifier not handled here yields no item, so the one made above is deleted before
        // returning null.
        delete item;
        return nullptr;
    }
    return item;
}

void PrintToolBarController::switchToPreferences(bool preferences)
{
    m_preferences = preferences;
    if (m_buttonDone)
        m_buttonDone->setVisible(preferences);
    if (m_buttonEditText)
        m_buttonEditText->setVisible(!preferences);
    // The index is looked up first, so a repeated call neither removes a missing item nor inserts
    // a second one. The item comes back at the end of the toolbar.
    const qsizetype index = m_toolbar->indexOfItem(preferencesItem);
    if (preferences && index >= 0)
        m_toolbar->removeItemAtIndex(index);
    else if (!preferences && index < 0)
        m_toolbar->insertItemWithItemIdentifier(preferencesItem, m_toolbar->count());
}

void PrintToolBarController::setEditingText(bool editing)
{
    m_editingText = editing;
    if (m_buttonEditText)
        m_buttonEditText->setChecked(editing);
}

void PrintToolBarController::buttonsEnabled(bool enabled)
{
    m_enabled = enabled;
    if (m_buttonDone)
        m_buttonDone->setEnabled(enabled);
    if (m_buttonEditText)
        m_buttonEditText->setEnabled(enabled);
    // Either item may be absent from the toolbar, so both are looked up and tested.
    if (ToolbarItem *item = m_toolbar->itemWithIdentifier(fontsItem))
        item->setEnabled(enabled);
    if (ToolbarItem *item = m_toolbar->itemWithIdentifier(preferencesItem))
        item->setEnabled(enabled);
}
