/*
 * Gathers what the contact store knows about its containers, passes it to the tool box for the
 * integrity report and, on request, shows that report in a sheet. The census is taken anew for
 * each report. Showing is deferred through timers, so isDatabaseCorrupt returns the text before
 * the sheet appears, and each deferred step checks that the tool box still exists.
 */
#include "contacts/DatabaseVerification.h"

#include "ui/AlertSheet.h"
#include "contactstore/ContactPredicate.h"
#include "contacts/ContactServices.h"
#include "contactstore/ContactStore.h"
#include "contactstore/ContainerPredicate.h"
#include "contacts/ContainerSupport.h"
#include "core/GlobalLoc.h"
#include "contactstore/StoreContainer.h"
#include "contactstore/StoreError.h"
#include "core/ToolBox.h"

#include <QPointer>
#include <QTimer>

Database::StoreCensus DatabaseVerification::storeCensus(ToolBox &toolBox)
{
    Database::StoreCensus census;
    const ContactStore *store = toolBox.cnContactStore();
    // Without a store the census goes back with available not set here, which sets it apart from a
    // store that has no containers.
    if (!store)
        return census;
    census.available = true;
    census.hiddenSources = StoredFormats::getUserDefaultsString(QStringLiteral("settingsHiddenSources"));
    const ContainerSupport &support = toolBox.contactServices().containerSupport();
    census.usedContainerId = support.usedContainerId();
    StoreError error;
    const QList<StoreContainer> containers = store->containersMatchingPredicate(ContainerPredicate::all(), &error);
    for (const StoreContainer &container : containers) {
        Database::SourceCount source;
        source.identifier = container.identifier();
        source.displayName = support.nameOfSource(container);
        StoreError fetchError;
        // Only the identifiers are asked for: the count is all the report needs.
        const QList<StoreContact> contacts = store->unifiedContactsMatchingPredicate(
            ContactPredicate::inContainer(container.identifier()), ContactKeys(), &fetchError);
        // A failed fetch is recorded with its own container and the loop goes on, so one
        // unreadable container does not cost the counts of the others.
        if (fetchError.isError())
            source.error = fetchError.message;
        else
            source.contacts = contacts.size();
        census.sources.append(source);
    }
    return census;
}

QString DatabaseVerification::isDatabaseCorrupt(ToolBox &toolBox, const QString &mode)
{
    const QString report = toolBox.integrityReport(mode, storeCensus(toolBox));
    if (mode == QLatin1String("1"))
        showReport(toolBox, report);
    return report;
}

void DatabaseVerification::showReport(ToolBox &toolBox, const QString &report)
{
    // The lambdas below run after this call has returned, so they hold a guarded pointer that
    // turns null when the tool box is destroyed, and their own copy of the report.
    QPointer<ToolBox> box(&toolBox);
    QTimer::singleShot(0, &toolBox, [box, report] {
        if (!box)
            return;
        const QString title = GlobalLoc::localized(QStringLiteral("settings-row-database"));
        AlertSheet::Content content;
        // A sound database is news, not a warning.
        const bool sound = report.section(QLatin1Char('\n'), 0, 0).endsWith(QLatin1String(" OK"));
        // Only the end of the report's first line decides the style; a change to the " OK" ending
        // there would turn every report into a warning.
        content.style = sound ? AlertSheet::Style::Informational : AlertSheet::Style::Warning;
        content.messageText = title;
        content.informativeText = report;
        content.buttons = {GlobalLoc::localized(QStringLiteral("OK")), GlobalLoc::localized(QStringLiteral("Email"))};
        AlertSheet::beginSheetModalForWindow(box->nsWindow(), content, [box, report, title](int button) {
            // Buttons count from 0 in the order listed above, so 1 is "Email"; reordering them
            // means changing this test.
            if (button != 1 || !box)
                return;
            // The mail is started 200 ms after the button; if that fails, an alert tells the user,
            // provided the tool box is still there.
            QTimer::singleShot(200, box.data(), [box, report, title] {
                if (!AppLog::reportEmail({report, title}) && box)
                    box->alertOnMain(AppLog::noMailProgramAlert());
            });
        });
    });
}
