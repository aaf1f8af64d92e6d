#pragma once

#include <QString>

class AreaViewController;
class PersonObj;
class QWidget;
class ToolBox;

// The embedded system contact card in the right pane of the main window, as
// the contact list and the touch bar drive it; implemented by the person
// card subsystem.
class AbPersonViewController
{
public:
    virtual ~AbPersonViewController() = default;

    virtual void setToolBox(ToolBox *toolBox) = 0;
    virtual void setParmDelegate(AreaViewController *parmDelegate) = 0;
    virtual void setPersonObj(const PersonObj &personObj) = 0;
    virtual const PersonObj &personObj() const = 0;
    virtual QWidget *view() const = 0;

    // Fetches the person's contact and embeds the card.
    virtual void showPersonContent() = 0;
    virtual void updateLabelGroups() = 0;
    virtual void arrangeAbPerson(const QString &mode) = 0;
    virtual void changeThemeAbPerson() = 0;
    virtual void zoomChanged() = 0;
    // Whether the card may be removed now.
    virtual bool finishEditing() = 0;

    // The touch bar's person buttons while this card is shown.
    virtual void buttonEditPressed() = 0;
    virtual void buttonGroupPersonPressed() = 0;
    virtual void buttonImageEditPressed() = 0;
    virtual void buttonPrintPressed() = 0;
    virtual void buttonDeletePressed() = 0;
};
