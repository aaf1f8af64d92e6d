#pragma once

#include <QVariantList>
#include <QtGlobal>

class QWidget;
class TableMailingObj;
class ToolBox;

// The selection-list dialog's window controller as the application delegate
// opens it: one instance for the whole run, reused for every mode. Before
// each opening it receives the mode, loads its window and fills it for the
// mode; implemented by the groups subsystem.
class FilterWindowController
{
public:
    virtual ~FilterWindowController() = default;

    virtual void setToolBox(ToolBox *toolBox) = 0;
    // The mode of the next opening (2 groups to show, 3 groups of a mailing,
    // 4 assignment target, 5 address labels of a mailing, 6 mailing-state
    // filter, 9/12/13 contact fields, 10 address parts of an export).
    virtual void setParmFilter(qint64 parmFilter) = 0;
    // Loads the window on first use.
    virtual QWidget *window() const = 0;
    virtual void showWindow() = 0;
    virtual void close() = 0;

    virtual void callForGroups() = 0;
    virtual void callForAssign() = 0;
    virtual void callForFilter() = 0;
    virtual void callForMailingGroups(const TableMailingObj &mailing) = 0;
    virtual void callForMailingAoN(const TableMailingObj &mailing) = 0;
    // Element 0: the chosen field keys joined by "£§-"; element 1: the mode.
    virtual void callForContactFields(const QVariantList &fields) = 0;
    // Element 0: the chosen address parts joined by "£§-".
    virtual void callForExportAddresses(const QVariantList &addresses) = 0;
};
