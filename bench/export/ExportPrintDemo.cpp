// Starts the whole program with a stand-in for the contact list that shows
// every contact of the contacts folder (VENDARO_CONTACTS) in store order, so
// that File › Export… and File › Print… can be tried on a display exactly as a
// user reaches them, save and print dialogs included, before the list panel
// feeds the main window. "--single" makes Print… print only the first contact.
#include "app/AppDelegate.h"
#include "contacts/PersonObj.h"
#include "contactstore/ContactPredicate.h"
#include "contactstore/ContactStore.h"
#include "contactstore/ContainerPredicate.h"
#include "contactstore/StoreContact.h"
#include "contactstore/StoreContainer.h"
#include "core/ToolBox.h"
#include "core/Translations.h"
#include "export/ExportWindowController.h"
#include "export/ExportWindowControllerImpl.h"
#include "export/PrintWindowController.h"
#include "export/PrintWindowControllerImpl.h"
#include "groups/FilterWindowControllerImpl.h"
#include "list/AreaViewController.h"
#include "app/MailingWindowMakers.h"
#include "person/PersonMakers.h"
#include "app/SettingsWindowMakers.h"

#include <QApplication>

namespace {

// Printing from the menu, the answer to a block and the handing over of persons do something; the
// other overrides are empty. The object keeps no contacts of its own, so each request for persons
// reads the store again.
class StoreListArea : public AreaViewController
{
public:
    StoreListArea(AppDelegate &delegate, bool single) : m_delegate(delegate), m_single(single) {}

    void done() override {}
    void add() override {}
    void buttonMailingAreaPressed() override {}
    // Without --single, or when the store has no contact, the window opens with no person given.
    // The pointer leads into the local list and is valid only until this method returns.
    void handlePrintFromMenu() override
    {
        const QList<PersonObj> shown = persons();
        if (m_single && !shown.isEmpty())
            m_delegate.showPrintWindowController(&shown.first());
        else
            m_delegate.showPrintWindowController();
    }
    void buttonGroupsSetSelected(const QString &) override {}
    void buttonFilterSetSelected(const QString &) override {}
    void windowDidResize() override {}
    void changeThemeArea() override {}
    void loadTableViewOnMain() override {}
    void handleReloadTableView() override {}
    void handleSearch(qint64) override {}
    void handleLoadLaunch() override {}
    void handleRefreshContacts() override {}
    void updateScroller() override {}
    void arrange() override {}

    // The open window gets its "0" at once, without any check here. Export is tested first, so
    // with both windows open the print window gets no answer.
    void handleBlocking() override
    {
        ToolBox &box = *m_delegate.toolBox();
        if (box.windowIsOpen(box.exportWindow())) {
            if (ExportWindowController *controller = box.exportWindowController())
                controller->handleBlockedExport(QStringLiteral("0"));
        } else if (box.windowIsOpen(box.printWindow())) {
            if (PrintWindowController *controller = box.printWindowController())
                controller->handleBlockedPrint(QStringLiteral("0"));
        }
    }
    // Chooses the window as handleBlocking() does. If the export window is open but has no
    // controller, nothing is handed over and the print window is not tried.
    void arrayPersonObjectsForExport() override
    {
        ToolBox &box = *m_delegate.toolBox();
        if (box.windowIsOpen(box.exportWindow())) {
            if (ExportWindowController *controller = box.exportWindowController())
                controller->personObjectsToExport(persons());
        } else if (box.windowIsOpen(box.printWindow())) {
            if (PrintWindowController *controller = box.printWindowController())
                controller->personObjectsToPrint(persons());
        }
    }

private:
    // Goes container by container because a person needs its container's id as well as its own; a
    // contact the store returns for two containers is listed twice. Without a store the list is
    // empty.
    QList<PersonObj> persons() const
    {
        QList<PersonObj> shown;
        ContactStore *store = m_delegate.toolBox()->cnContactStore();
        if (!store)
            return shown;
        for (const StoreContainer &container : store->containersMatchingPredicate(ContainerPredicate::all())) {
            // No keys are asked for, since only the identifier is used below.
            const QList<StoreContact> contacts =
                store->unifiedContactsMatchingPredicate(ContactPredicate::inContainer(container.identifier()), {});
            for (const StoreContact &contact : contacts) {
                PersonObj person;
                person.setNrType(1);
                person.setPersonId(contact.identifier());
                person.setContainerId(container.identifier());
                shown.append(person);
            }
        }
        return shown;
    }

    // A reference, so the delegate must outlive this object; main() declares the delegate first
    // for that reason.
    AppDelegate &m_delegate;
    bool m_single;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Both names are set before the program's own parts start, because Qt derives default settings
    // and data locations from them.
    QApplication::setApplicationName(QStringLiteral("Vendaro"));
    QApplication::setOrganizationName(QStringLiteral("Vendaro"));
    Translations::install();

    PersonMakers::install();
    // Filled completely before it is moved into the delegate; a maker added to this variable
    // afterwards would not reach it.
    WindowFactory factory;
    SettingsWindowMakers::addTo(factory);
    MailingWindowMakers::addTo(factory);
    factory.filterWindowController = [] { return std::make_unique<FilterWindowControllerImpl>(); };
    factory.exportWindowController = [] { return std::make_unique<ExportWindowControllerImpl>(); };
    factory.printWindowController = [] { return std::make_unique<PrintWindowControllerImpl>(); };
    AppDelegate delegate(std::move(factory));
    delegate.launch();
    StoreListArea area(delegate, QApplication::arguments().contains(QStringLiteral("--single")));
    delegate.toolBox()->setAreaViewController(&area);
    const int result = app.exec();
    // The area is destroyed before the delegate when main() ends, so the pointer is taken back
    // while both still exist.
    delegate.toolBox()->setAreaViewController(nullptr);
    return result;
}
