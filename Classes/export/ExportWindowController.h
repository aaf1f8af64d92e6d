#pragma once

#include <QList>
#include <QString>

class PersonObj;
class QWidget;
class ToolBox;

// The export window's controller: a new one per export command, kept in the
// shared services object; implemented by the export subsystem.
class ExportWindowController
{
public:
    virtual ~ExportWindowController() = default;

    virtual void setToolBox(ToolBox *toolBox) = 0;
    virtual QWidget *window() const = 0;
    // Prepares a new profile, loads the stored ones and blocks the list.
    virtual void callNormal() = 0;
    virtual void showWindow() = 0;
    virtual void close() = 0;
    // "1": the list is being rebuilt, drop the contacts; "0": ask for them again.
    virtual void handleBlockedExport(const QString &blocked) = 0;
    // The contacts to export; an empty list means none.
    virtual void personObjectsToExport(const QList<PersonObj> &persons) = 0;
    // Results of the selection list: "fieldsChanged" with the chosen field
    // keys, "addressesChanged" with the chosen address parts, in order.
    virtual void controlBackWithValue(const QString & /*word*/, const QString & /*value*/) {}
};
