#pragma once

#include "ui/Toolbar.h"
#include "ui/ToolbarDelegate.h"

#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QStringList>

#include <functional>

class QMainWindow;
class ToolbarItem;

// What the toolbars of the group windows share: a fixed toolbar at the top
// of the window, which the user can neither move nor arrange, with the Right
// button (Edit, or Save while editing) and Cancel inserted first while
// editing. Their controllers are driven with "1" and "0" texts, as the
// program drives its toolbars everywhere.
class EditingToolBarController : public QObject, public ToolbarDelegate
{
    Q_OBJECT
public:
    static inline const QString cancelButton = QStringLiteral("CancelButton");
    static inline const QString rightButton = QStringLiteral("RightButton");

    ~EditingToolBarController() override;

    Toolbar *toolBar() const { return m_toolBar; }
    qsizetype indexOfItem(const QString &identifier) const;
    QPushButton *buttonCancel() const { return m_buttonCancel; }
    QPushButton *buttonRight() const { return m_buttonRight; }
    bool isEditing() const { return m_isEditing; }

    // Nothing of these toolbars is the user's to arrange or to store.
    QStringList toolbarAllowedItemIdentifiers(Toolbar *toolbar) override;

protected:
    // The identifier names the toolbar; it goes into the window at once.
    EditingToolBarController(const QString &identifier, QMainWindow *window, QObject *parent);

    static bool flag(const QString &text);
    static QPushButton *makeButton(const QString &title);
    // The Cancel button's item; the button runs the action.
    ToolbarItem *cancelItem(std::function<void()> cancel);

    QPointer<Toolbar> m_toolBar;
    QPointer<QPushButton> m_buttonCancel;
    QPointer<QPushButton> m_buttonRight;
    bool m_isEditing = false;
};
