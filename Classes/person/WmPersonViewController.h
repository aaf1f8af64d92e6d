#pragma once

#include <QtGlobal>

class AreaViewController;
class KitView;
class PersonObj;
class ToolBox;

// The program's own person card in the right pane of the main window, as the
// contact list creates, feeds and drives it; implemented by the person card
// subsystem. The list view callbacks come through its data source and
// delegate.
class WmPersonViewController
{
public:
    virtual ~WmPersonViewController() = default;

    virtual void setToolBox(ToolBox *toolBox) = 0;
    virtual void setParmDelegate(AreaViewController *parmDelegate) = 0;
    // 0 browse, 1 new person, 2 edit.
    virtual void setParmMode(qint64 parmMode) = 0;
    virtual qint64 parmMode() const = 0;
    virtual void setParmNoteRefresh(bool parmNoteRefresh) = 0;
    virtual void setPersonObj(const PersonObj &personObj) = 0;
    virtual const PersonObj &personObj() const = 0;
    virtual KitView *view() const = 0;

    virtual void updateLabelGroups() = 0;
    virtual void arrangeWmPerson() = 0;
    virtual void changeThemeWmPerson(bool withoutRebuild) = 0;
    virtual void zoomChanged() = 0;
    virtual bool finishEditing() = 0;
    // Saves pending edits before the card leaves the pane.
    virtual void saveWhenRemovingVc() = 0;
    // A click on the photo of the card's person header.
    virtual void buttonPhotoPressed() = 0;
    virtual void buttonCancelPressed() = 0;
};
