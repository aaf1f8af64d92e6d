#pragma once

#include "contacts/PersonObj.h"

#include <QtGlobal>

#include <functional>
#include <memory>

class KitView;
class RecipientReview;
class TableMailingObj;
class ToolBox;

// The recipient detail pane of a mailing review, shown in the right pane of
// the main window by the contact list; implemented by the mailing subsystem
// (DetailViewControllerImpl).
//
// The pane changes the person's recipient record (shared with the list's
// record) and tells the contact list through its controlBack():
// "addressOrNumberSelected" and "addressOrNumberAutomatic" (store the
// recipient of personObj()), "contactCreated" (personObj() now has the new
// contact's identifier); a deleted not-found recipient goes through the
// list's deleteNotFoundPerson().
class DetailViewController
{
public:
    virtual ~DetailViewController() = default;

    // How the mailing subsystem makes its pane; create() gives none before
    // one is registered.
    using Factory = std::function<std::unique_ptr<DetailViewController>()>;
    static std::unique_ptr<DetailViewController> create();
    static void setFactory(Factory factory);

    virtual void setToolBox(ToolBox *toolBox) = 0;
    // 2 while a person card is in edit mode, else 0.
    virtual void setParmMode(qint64 parmMode) = 0;
    virtual void setTableMailingObj(const TableMailingObj &tableMailingObj) = 0;
    virtual void setPersonObj(const PersonObj &personObj) = 0;
    // The person as the pane holds it now; an empty record by default.
    virtual PersonObj personObj() const { return PersonObj(); }
    // The review whose counters and records the pane changes; none outside
    // a review.
    virtual void setRecipientReview(RecipientReview * /*review*/) {}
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
