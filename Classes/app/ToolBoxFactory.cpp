#include "app/ToolBoxFactory.h"

#include "app/MainMenu.h"
#include "contacts/ContactServices.h"
#include "contacts/ContactStoreAccess.h"
#include "contacts/ContainerSupport.h"
#include "contacts/ToolBoxContactHost.h"
#include "core/ToolBox.h"
#include "export/ExportFieldCatalogue.h"
#include "groups/GroupsWindowControllerImpl.h"
#include "list/AlertPanel.h"
#include "mailing/DetailViewController.h"
#include "mailing/MailingBox.h"
#include "person/BirthdayBox.h"
#include "ui/MenuTags.h"

#include <QAction>
#include <QPointer>

namespace {

template <class T>
ToolBox::Owned<T> owned(std::unique_ptr<T> object)
{
    return ToolBox::Owned<T>(object.release(), [](T *p) { delete p; });
}

} // namespace

std::unique_ptr<ToolBox> ToolBoxFactory::make()
{
    std::unique_ptr<ToolBox> box(new ToolBox);
    wireAlertPanel(*box);
    wireContactServices(*box);
    wirePrintMenu(*box);
    // The calculator reads the date formatters and today's date the object
    // made when it was constructed.
    box->setBirthdayBox(owned(BirthdayBox::initWithToolBox(box.get())));
    box->setMailingBox(owned(std::make_unique<MailingBox>(*box)));
    box->setExportFieldCatalogue(owned(std::make_unique<ExportFieldCatalogue>(*box)));
    box->setGroupsWindowMaker([](ToolBox *toolBox) -> std::unique_ptr<GroupsWindowController> {
        return std::make_unique<GroupsWindowControllerImpl>(toolBox);
    });
    box->requestContactAccess();
    return box;
}

void ToolBoxFactory::wireContactServices(ToolBox &box)
{
    auto host = std::make_unique<ToolBoxContactHost>(box);
    auto services = std::make_unique<ContactServices>();
    services->setDatabase(&box);
    services->setHost(host.get());
    services->setCnContactStore(box.cnContactStore());
    // The shared object holds one observer reference for the whole run.
    services->storeAccess().addressBookObserver(QStringLiteral("1"));
    ContactServices *raw = services.get();
    box.setContactServices(owned(std::move(services)), owned(std::move(host)));
    // The containers are prepared before any other step hears of the access;
    // what they read of the store is read off the main thread first.
    box.setAccessPreparation([raw](std::function<void()> done) { raw->prepareOffMainAfterAccess(std::move(done)); });
    box.addAccessGrantedStep([raw] { raw->prepareContainersAfterAccess(); });
    box.addAccessDeniedStep([raw] { raw->setCnContactStore(nullptr); });
    box.setOnlyDeviceAddressbookTest([raw] { return raw->containerSupport().onlyDeviceAddressbookAsInput(); });
}

void ToolBoxFactory::wireAlertPanel(ToolBox &box)
{
    box.setAlertPresenter([](const QString &title, const QString &message, KitAlertDelegate *delegate,
                             const QString &cancelButton, const QStringList &otherButtons) {
        // The panel is in no view tree, so it deletes itself once answered.
        auto *panel = new AlertPanel(title, message, delegate, cancelButton, otherButtons);
        panel->show();
    });
}

void ToolBoxFactory::wirePrintMenu(ToolBox &box)
{
    QPointer<ToolBox> self(&box);
    box.setPrintMenuSwitch([self](QMenuBar *menuBar, bool enable) {
        // The commands menu gives tag 1 to Add (the toolbar switches it), so
        // the Print item carries a tag of its own; switching tag 1 here would
        // hand the Add item to the print command.
        const QList<QAction *> menus = MenuTags::topItemsWithTag(menuBar, MainMenu::commandsMenuTag);
        for (const QAction *menu : menus) {
            QAction *print = MenuTags::subItemWithTag(menu, MainMenu::printTag);
            if (!print)
                continue;
            print->setEnabled(enable);
            if (!enable) {
                MenuTags::clearTarget(print);
                continue;
            }
            // The pane is asked for when the item is chosen, so a pane that
            // was replaced in between is never reached.
            MenuTags::setTarget(print, self.data(), [self] {
                if (!self)
                    return;
                if (DetailViewController *detail = self->detailViewController())
                    detail->buttonPrintPressed();
            });
        }
    });
}
