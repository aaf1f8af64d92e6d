#pragma once

#include "ui/Toolbar.h"
#include "ui/ToolbarDelegate.h"

#include <QObject>
#include <QPointer>
#include <QPushButton>

#include <functional>

class QMainWindow;

// The toolbar of the membership editor: a flexible space and the Right
// button (Edit, or Save while editing), with Cancel inserted first while
// editing. Driven with "1" and "0" texts.
class GroupsToolBarController : public QObject, public ToolbarDelegate
{
    Q_OBJECT
public:
    static inline const QString cancelButton = QStringLiteral("CancelButton");
    static inline const QString rightButton = QStringLiteral("RightButton");

    struct Actions
    {
        std::function<void()> cancel;
        std::function<void()> edit;
        std::function<void()> save;
    };

    GroupsToolBarController(QMainWindow *window, Actions actions, QObject *parent = nullptr);
    ~GroupsToolBarController() override;

    Toolbar *toolBar() const { return m_toolBar; }
    void visibleButtonCancel(const QString &visible);
    void visibleButtonRight(const QString &visible);
    void handleTextButtonRight(const QString &editing);
    qsizetype indexOfItem(const QString &identifier) const;
    QPushButton *buttonRight() const { return m_buttonRight; }
    QPushButton *buttonCancel() const { return m_buttonCancel; }
    bool isEditing() const { return m_isEditing; }

    QStringList toolbarDefaultItemIdentifiers(Toolbar *toolbar) override;
    QStringList toolbarAllowedItemIdentifiers(Toolbar *toolbar) override;
    ToolbarItem *toolbarItemForItemIdentifier(Toolbar *toolbar, const QString &identifier,
                                              bool willBeInsertedIntoToolbar) override;

private:
    QPointer<Toolbar> m_toolBar;
    Actions m_actions;
    QPointer<QPushButton> m_buttonCancel;
    QPointer<QPushButton> m_buttonRight;
    bool m_isEditing = false;
};
