#pragma once

#include <QtGlobal>

class KitView;
class PersonObj;
class TableMailingObj;
class ToolBox;

// The recipient detail pane of a mailing review, shown in the right pane of
// the main window by the contact list; implemented by the mailing subsystem.
class DetailViewController
{
public:
    virtual ~DetailViewController() = default;

    virtual void setToolBox(ToolBox *toolBox) = 0;
    // 2 while a person card is in edit mode, else 0.
    virtual void setParmMode(qint64 parmMode) = 0;
    virtual void setTableMailingObj(const TableMailingObj &tableMailingObj) = 0;
    virtual void setPersonObj(const PersonObj &personObj) = 0;
    virtual KitView *view() const = 0;

    virtual void arrangeDetail() = 0;
    virtual void zoomChanged() = 0;
    // With false it also rebuilds the person header and reloads.
    virtual void changeThemeDetail(bool withoutRebuild) = 0;
    virtual void updateLabelGroups() = 0;
    // A click on the photo of the pane's person header; does nothing.
    virtual void buttonPhotoPressed() = 0;
    // The Print menu item while the pane is shown.
    virtual void buttonPrintPressed() = 0;
};
