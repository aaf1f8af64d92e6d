#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class PersonObj;
class PersonPaneDelegate;
class QWidget;
class StoreContact;
class ToolBox;

// The contact sheet in the right pane of the main window: every field of
// the person's stored cards, read-only, under a header with the pane's
// buttons; the list and the touch bar drive it. Implemented by the person
// card subsystem, which registers how it is made (create() gives none
// before).
class AbPersonViewController
{
public:
    using Factory = std::function<std::unique_ptr<AbPersonViewController>()>;

    virtual ~AbPersonViewController() = default;

    static std::unique_ptr<AbPersonViewController> create();
    static void setFactory(Factory factory);

    virtual void setToolBox(ToolBox *toolBox) = 0;
    virtual void setParmDelegate(PersonPaneDelegate *parmDelegate) = 0;
    virtual void setPersonObj(const PersonObj &personObj) = 0;
    virtual const PersonObj &personObj() const = 0;
    // Built on the first call; the list puts it into the right host view.
    virtual QWidget *view() = 0;

    // Fetches the person's contact and shows its sheet; a contact that is
    // gone leaves the pane as it was and asks the list to refresh.
    virtual void showPersonContent() = 0;
    virtual void updateLabelGroups() = 0;
    virtual void arrangeAbPerson(const QString &mode) = 0;
    virtual void changeThemeAbPerson() = 0;
    virtual void zoomChanged() = 0;
    // Whether the pane may be removed now.
    virtual bool finishEditing() = 0;
    // The photo window's answer: with a contact the photo was written to
    // it; without one the data is shown.
    virtual void setImagePhotoForContact(const std::optional<StoreContact> &contact, const QByteArray &imageData) = 0;

    // The header buttons; the touch bar's person buttons target them too.
    virtual void buttonEditPressed() = 0;
    virtual void buttonViewPressed() = 0;
    virtual void buttonGroupPersonPressed() = 0;
    virtual void buttonImageEditPressed() = 0;
    virtual void buttonPrintPressed() = 0;
    virtual void buttonDeletePressed() = 0;
};
