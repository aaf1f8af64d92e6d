#pragma once

#include <QList>
#include <QtGlobal>

// The selection-list dialog's view controller as the core and the contact
// list reach it through the shared services object while the dialog is open.
// The groups subsystem implements it; the list view's own callbacks (moving
// rows, editing styles, end of a reload) come through its list view data
// source and delegate.
class FilterViewController
{
public:
    virtual ~FilterViewController() = default;

    // Re-lays the dialog out for the current zoom step (row height, fonts).
    virtual void arrangeAfterZoom() = 0;
    // Re-colours the dialog for the current appearance.
    virtual void changeThemeFilter() = 0;
    // Mode 6: the persons per mailing state, handed over by the contact list
    // when it has counted them (notsel-auto, notsel-manual, ok-auto,
    // ok-manual, nf-auto, nf-manual, nf-person).
    virtual void setParmArrayMailingCount(const QList<qint64> & /*counts*/) {}
};
