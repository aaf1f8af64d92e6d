#pragma once

#include <QList>
#include <QtGlobal>

#include <functional>
#include <memory>

class AssignedObj;
class KitView;
class PersonObj;
class PersonPaneDelegate;
class ToolBox;

// The program's own person card in the right pane of the main window, as the
// contact list creates, feeds and drives it; implemented by the person card
// subsystem, which registers how it is made (create() gives none before).
//
// The list sets the tool box, delegate, mode, note refresh and person, then
// puts view() into the toolkit window of the right host view; the view is
// built on the first call of view().
class WmPersonViewController
{
public:
    using Factory = std::function<std::unique_ptr<WmPersonViewController>()>;

    virtual ~WmPersonViewController() = default;

    static std::unique_ptr<WmPersonViewController> create();
    static void setFactory(Factory factory);

    virtual void setToolBox(ToolBox *toolBox) = 0;
    virtual void setParmDelegate(PersonPaneDelegate *parmDelegate) = 0;
    // 0 browse, 1 new person, 2 edit.
    virtual void setParmMode(qint64 parmMode) = 0;
    virtual qint64 parmMode() const = 0;
    virtual void setParmNoteRefresh(bool parmNoteRefresh) = 0;
    virtual void setPersonObj(const PersonObj &personObj) = 0;
    virtual const PersonObj &personObj() const = 0;
    virtual KitView *view() = 0;

    // The list's memberships of the shown person replace the card's; then
    // updateLabelGroups shows their names.
    virtual void setArrayGroups(const QList<AssignedObj> &arrayGroups) = 0;
    virtual void updateLabelGroups() = 0;
    virtual void arrangeWmPerson() = 0;
    virtual void changeThemeWmPerson(bool duringLoad) = 0;
    virtual void zoomChanged() = 0;
    // Saves pending edits before the pane is replaced. False when the save
    // failed: the failure was shown and the card stays with its edits.
    virtual bool finishEditing() = 0;
    // Saves pending edits before the card leaves the pane, whatever comes
    // of it, and ends editing.
    virtual void saveWhenRemovingVc() = 0;
    // A click on the photo of the card's person header.
    virtual void buttonPhotoPressed() = 0;
    virtual void buttonCancelPressed() = 0;
};
