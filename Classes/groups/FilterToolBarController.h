#pragma once

#include "groups/EditingToolBarController.h"

#include "controls/SCSegmentedControlTB.h"

#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QStringList>

#include <functional>

class QMainWindow;
class ToolBox;

// The toolbar of the selection-list window, by item identifier: the Cancel
// button ("CancelButton", first while group names are edited), the Right
// button ("RightButton": Edit or Save, or the default fields while an
// export or print window is open) and the select-all control
// ("SelectAll"), between two flexible spaces. The view controller drives it
// with "1" and "0" texts, as the program drives its toolbars everywhere.
class FilterToolBarController : public EditingToolBarController
{
    Q_OBJECT
public:
    static inline const QString selectAll = QStringLiteral("SelectAll");

    // What the window controller does for the buttons.
    struct Actions
    {
        std::function<void()> cancel;
        std::function<void()> edit;
        std::function<void()> save;
        std::function<void()> exportFieldsDefault;
        std::function<void(qint64 segment)> selectAllItem;
        // Whether an export or print window is open (the Right button then
        // restores the default fields).
        std::function<bool()> fieldsWindowOpen;
    };

    FilterToolBarController(QMainWindow *window, Actions actions, QObject *parent = nullptr);

    void setToolBox(ToolBox *toolBox) { m_toolBox = toolBox; }

    void visibleButtonCancel(const QString &visible);
    void visibleButtonRight(const QString &visible);
    void enableButtonRight(const QString &enabled);
    void visibleSelectAllFilter(const QString &visible);
    void selectAllSegmentToolBar(const QString &segment, const QString &enabled);
    void handleTextButtonRight(const QString &editing);

    SCSegmentedControlTB *segControlSelectAll() const { return m_segControlSelectAll; }

    // The window's default items: two flexible spaces and the Right button
    // (hidden until a mode shows it).
    void resetToDefaultItems();

    // ToolbarDelegate.
    QStringList toolbarDefaultItemIdentifiers(Toolbar *toolbar) override;
    ToolbarItem *toolbarItemForItemIdentifier(Toolbar *toolbar, const QString &identifier,
                                              bool willBeInsertedIntoToolbar) override;

private:
    void rightButtonPressed();

    Actions m_actions;
    ToolBox *m_toolBox = nullptr;
    QPointer<SCSegmentedControlTB> m_segControlSelectAll;
    bool m_segmentEnabled[2] = {true, true};
};
