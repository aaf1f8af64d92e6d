#pragma once

#include <QString>

#include <functional>

class PersonObj;
class QPushButton;
class QWidget;
class SCButtonAction;
class ToolBox;

// What both person panes (the own card and the contact sheet) do alike:
// their header buttons, the windows they close before opening the
// membership editor or the photo window, printing the person and the
// question before a contact is deleted.
class PersonPaneCommands
{
public:
    static SCButtonAction *titledButton(const QString &title, QWidget *parent);
    static SCButtonAction *imageButton(const QString &image, const QString &toolTip, QWidget *parent);
    static void showTitleInRed(QPushButton *button);

    // Closes the membership editor, export, print, selection-list and
    // mailing windows, then opens a new membership editor for the person.
    static void openMembershipEditor(ToolBox *toolBox, const PersonObj &person);
    // The photo, membership editor, export, print and selection-list
    // windows; the photo window is forgotten.
    static void closeWindowsForPhoto(ToolBox *toolBox);
    static void printPerson(ToolBox *toolBox, const PersonObj &person);
    // A sheet on the main window (or `fallback`'s window) that asks before
    // the contact goes; `onDelete` runs for the first button only.
    static void askToDelete(ToolBox *toolBox, QWidget *fallback, const QString &displayName,
                            std::function<void()> onDelete);
};
