/*
 * Builds the items of the selection-list toolbar on request and changes them while the dialog is
 * open. Items are made in toolbarItemForItemIdentifier from the state held here, m_isEditing and
 * m_segmentEnabled, so that state has to be set before an item is inserted. The other methods
 * insert or remove items by identifier, or change the button and the control last made. Clicks end
 * in the functions of m_actions, which may be empty and are tested before they are called.
 */
#include "groups/FilterToolBarController.h"

#include "core/GlobalLoc.h"
#include "core/TextUtils.h"
#include "kit/KitFont.h"
#include "controls/SCSegmentedControlTB.h"
#include "ui/Toolbar.h"
#include "ui/ToolbarItem.h"

#include <QMainWindow>
#include <QPushButton>

namespace {

// "Select all..." as a segment's text: without the dots, first letter upper case.
QString segmentText(const QString &key)
{
    QString text = GlobalLoc::localized(key);
    text.remove(QStringLiteral("..."));
    text.remove(QChar(0x2026));
    return TextUtils::firstUppercase(text);
}

} // namespace

FilterToolBarController::FilterToolBarController(QMainWindow *window, Actions actions, QObject *parent)
    : EditingToolBarController(QStringLiteral("FilterToolBar"), window, parent)
    , m_actions(std::move(actions))
{
    // The window's chrome is part of its height rules: the toolbar keeps the
    // height of its buttons also while it shows none.
    m_isEditing = true;
    // The Right button is made here while m_isEditing is true, so it is visible and counts in the
    // size hint measured next; resetToDefaultItems then puts the flag back.
    m_toolBar->setItemIdentifiers({rightButton});
    m_toolBar->setMinimumHeight(m_toolBar->sizeHint().height());
    resetToDefaultItems();
}

QStringList FilterToolBarController::toolbarDefaultItemIdentifiers(Toolbar *)
{
    return {ToolbarItem::flexibleSpaceItem, ToolbarItem::flexibleSpaceItem, rightButton};
}

void FilterToolBarController::rightButtonPressed()
{
    // An open export or print window comes before the editing state. It is asked at the moment of
    // the click, while the button's title was fixed when the button was made.
    if (m_actions.fieldsWindowOpen && m_actions.fieldsWindowOpen()) {
        if (m_actions.exportFieldsDefault)
            m_actions.exportFieldsDefault();
    } else if (m_isEditing) {
        if (m_actions.save)
            m_actions.save();
    } else if (m_actions.edit) {
        m_actions.edit();
    }
}

ToolbarItem *FilterToolBarController::toolbarItemForItemIdentifier(Toolbar *, const QString &identifier, bool)
{
    if (identifier == cancelButton)
        return cancelItem(m_actions.cancel);
    auto *item = new ToolbarItem(identifier);
    if (identifier == rightButton) {
        const bool fields = m_actions.fieldsWindowOpen && m_actions.fieldsWindowOpen();
        const QString title = fields ? GlobalLoc::localized(QStringLiteral("filter-default"))
                                     : GlobalLoc::localized(m_isEditing ? QStringLiteral("Save") : QStringLiteral("Edit"));
        QPushButton *button = makeButton(title);
        connect(button, &QPushButton::clicked, this, [this] { rightButtonPressed(); });
        // Outside editing the button starts hidden, so whoever inserts it for Edit has to show it
        // afterwards.
        button->setVisible(m_isEditing);
        m_buttonRight = button;
        item->setToolTip(title);
        item->setView(button);
    } else if (identifier == selectAll) {
        auto *control = new SCSegmentedControlTB;
        control->setSegmentCount(2);
        control->setTrackingMode(SCSegmentedControlTB::TrackingMode::Momentary);
        control->setLabel(segmentText(QStringLiteral("toolbar-select-all")), 0);
        control->setLabel(segmentText(QStringLiteral("toolbar-deselect-all")), 1);
        // The enabled states are kept apart from the control, so one made later starts with what
        // selectAllSegmentToolBar was last told.
        control->setEnabled(m_segmentEnabled[0], 0);
        control->setEnabled(m_segmentEnabled[1], 1);
        control->sizeToFit();
        control->setVisible(false);
        connect(control, &SCSegmentedControlTB::segmentChosen, this, [this](int segment) {
            if (m_actions.selectAllItem)
                m_actions.selectAllItem(segment);
        });
        m_segControlSelectAll = control;
        item->setView(control);
    } else {
        delete item;
        return nullptr;
    }
    return item;
}

void FilterToolBarController::resetToDefaultItems()
{
    m_isEditing = false;
    m_toolBar->setItemIdentifiers(toolbarDefaultItemIdentifiers(m_toolBar));
}

void FilterToolBarController::visibleButtonCancel(const QString &visible)
{
    const qsizetype index = indexOfItem(cancelButton);
    if (flag(visible) && index < 0)
        m_toolBar->insertItemWithItemIdentifier(cancelButton, 0);
    else if (!flag(visible) && index >= 0)
        m_toolBar->removeItemAtIndex(index);
}

void FilterToolBarController::visibleButtonRight(const QString &visible)
{
    const qsizetype index = indexOfItem(rightButton);
    if (!flag(visible)) {
        if (index >= 0)
            m_toolBar->removeItemAtIndex(index);
        return;
    }
    if (index < 0)
        m_toolBar->insertItemWithItemIdentifier(rightButton, m_toolBar->count());
    if (m_buttonRight) {
        // A new button may have been made hidden, and one already there may have been disabled by
        // enableButtonRight.
        m_buttonRight->setVisible(true);
        m_buttonRight->setEnabled(true);
    }
}

void FilterToolBarController::enableButtonRight(const QString &enabled)
{
    if (m_buttonRight)
        m_buttonRight->setEnabled(flag(enabled));
}

void FilterToolBarController::visibleSelectAllFilter(const QString &visible)
{
    const qsizetype index = indexOfItem(selectAll);
    if (flag(visible) && index < 0) {
        const qsizetype right = indexOfItem(rightButton);
        // This lands between the two flexible spaces. With space, space, Right the button is at 2
        // and the control goes to 1; with Cancel in front they are 3 and 2.
        m_toolBar->insertItemWithItemIdentifier(selectAll, right >= 0 ? right - 1 : 1);
    } else if (!flag(visible) && index >= 0) {
        m_toolBar->removeItemAtIndex(index);
    }
    if (m_segControlSelectAll)
        m_segControlSelectAll->setVisible(flag(visible));
}

void FilterToolBarController::selectAllSegmentToolBar(const QString &segment, const QString &enabled)
{
    const int index = segment.toInt() == 0 ? 0 : 1;
    m_segmentEnabled[index] = flag(enabled);
    if (m_segControlSelectAll)
        m_segControlSelectAll->setEnabled(flag(enabled), index);
}

void FilterToolBarController::handleTextButtonRight(const QString &editing)
{
    const bool isEditing = flag(editing);
    const qsizetype index = indexOfItem(rightButton);
    // Nothing is rebuilt when the button already shows the wanted state.
    if (isEditing == m_isEditing && index >= 0 && m_buttonRight && m_buttonRight->isVisible())
        return;
    // Set before the item is inserted, because the new button takes its title from this flag.
    m_isEditing = isEditing;
    // Made again, so that it reads Save or Edit and does what it reads.
    if (index >= 0)
        m_toolBar->removeItemAtIndex(index);
    m_toolBar->insertItemWithItemIdentifier(rightButton, index >= 0 ? index : m_toolBar->count());
    if (m_buttonRight)
        m_buttonRight->setVisible(true);
}
