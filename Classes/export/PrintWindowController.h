#pragma once

#include <QList>
#include <QString>

class PersonObj;
class QWidget;
class ToolBox;

// The print window's controller: a new one per print command, kept in the
// shared services object; implemented by the export subsystem.
class PrintWindowController
{
public:
    virtual ~PrintWindowController() = default;

    virtual void setToolBox(ToolBox *toolBox) = 0;
    // 0 the shown list, 1 mailing mode, 3 a single person.
    virtual void setParmSubMode(qint64 parmSubMode) = 0;
    virtual QWidget *window() const = 0;
    virtual void showWindow() = 0;
    virtual void close() = 0;
    // Prints just this person.
    virtual void addPersonObj(const PersonObj &personObj) = 0;
    // As for export; a window printing a single person ignores it.
    virtual void handleBlockedPrint(const QString &blocked) = 0;
    // The contacts to print; an empty list means none.
    virtual void personObjectsToPrint(const QList<PersonObj> &persons) = 0;
    // Results of the selection list: "fieldsChanged" with the chosen field
    // keys of the list being edited, in order.
    virtual void controlBackWithValue(const QString & /*word*/, const QString & /*value*/) {}
};
