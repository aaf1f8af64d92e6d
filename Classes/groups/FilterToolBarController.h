#pragma once

#include "ui/Toolbar.h"
#include "ui/ToolbarDelegate.h"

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
class FilterToolBarController : public QObject, public ToolbarDelegate
{
    Q_OBJECT
public:
    static inline const QString cancelButton = QStringLiteral("CancelButton");
    static inline const QString rightButton = QStringLiteral("RightButton");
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
    ~FilterToolBarController() override;

    Toolbar *toolBar() const { return m_toolBar; }
    void setToolBox(ToolBox *toolBox) { m_toolBox = toolBox; }

    void visibleButtonCancel(const QString &visible);
    void visibleButtonRight(const QString &visible);
    void enableButtonRight(const QString &enabled);
    void visibleSelectAllFilter(const QString &visible);
    void selectAllSegmentToolBar(const QString &segment, const QString &enabled);
    void handleTextButtonRight(const QString &editing);
    qsizetype indexOfItem(const QString &identifier) const;

    QPushButton *buttonCancel() const { return m_buttonCancel; }
    QPushButton *buttonRight() const { return m_buttonRight; }
    SCSegmentedControlTB *segControlSelectAll() const { return m_segControlSelectAll; }
    bool isEditing() const { return m_isEditing; }

    // The window's default items: two flexible spaces and the Right button
    // (hidden until a mode shows it).
    void resetToDefaultItems();

    // ToolbarDelegate.
    QStringList toolbarDefaultItemIdentifiers(Toolbar *toolbar) override;
    QStringList toolbarAllowedItemIdentifiers(Toolbar *toolbar) override;
    ToolbarItem *toolbarItemForItemIdentifier(Toolbar *toolbar, const QString &identifier,
                                              bool willBeInsertedIntoToolbar) override;

private:
    QPushButton *makeButton(const QString &title);
    void rightButtonPressed();

    QPointer<Toolbar> m_toolBar;
    Actions m_actions;
    ToolBox *m_toolBox = nullptr;
    QPointer<QPushButton> m_buttonCancel;
    QPointer<QPushButton> m_buttonRight;
    QPointer<SCSegmentedControlTB> m_segControlSelectAll;
    bool m_segmentEnabled[2] = {true, true};
    bool m_isEditing = false;
};
