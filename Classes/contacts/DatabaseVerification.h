#pragma once

#include "core/Database.h"

#include <QString>

class ToolBox;

// The integrity check and diagnostic report of the database, completed with
// what the contact store says about its containers.
class DatabaseVerification
{
public:
    // Mode "f" returns the report (for the feedback mail); mode "1" also
    // shows it, after the current event, in a sheet on the main window whose
    // second button mails it to the support address.
    static QString isDatabaseCorrupt(ToolBox &toolBox, const QString &mode);

    // The store's containers with their contact counts, the hidden sources
    // and the container that receives new contacts.
    static Database::StoreCensus storeCensus(ToolBox &toolBox);

private:
    static void showReport(ToolBox &toolBox, const QString &report);
};
