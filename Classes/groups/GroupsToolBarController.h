#pragma once

#include "groups/EditingToolBarController.h"

#include <functional>

class QMainWindow;

// The toolbar of the membership editor: a flexible space and the Right
// button (Edit, or Save while editing), with Cancel inserted first while
// editing. Driven with "1" and "0" texts.
class GroupsToolBarController : public EditingToolBarController
{
    Q_OBJECT
public:
    struct Actions
    {
        std::function<void()> cancel;
        std::function<void()> edit;
        std::function<void()> save;
    };

    GroupsToolBarController(QMainWindow *window, Actions actions, QObject *parent = nullptr);

    void visibleButtonCancel(const QString &visible);
    void visibleButtonRight(const QString &visible);
    void handleTextButtonRight(const QString &editing);

    QStringList toolbarDefaultItemIdentifiers(Toolbar *toolbar) override;
    ToolbarItem *toolbarItemForItemIdentifier(Toolbar *toolbar, const QString &identifier,
                                              bool willBeInsertedIntoToolbar) override;

private:
    Actions m_actions;
};
