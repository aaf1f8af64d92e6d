/*
 * Adds the mailing windows to the program's window makers.
 */
#include "app/MailingWindowMakers.h"

#include "app/WindowFactory.h"
#include "mailing/AccountPreferencesViewController.h"
#include "mailing/DetailViewControllerImpl.h"
#include "mailing/MailingWindowControllerImpl.h"

void MailingWindowMakers::addTo(WindowFactory &factory)
{
    DetailViewController::setFactory([] { return std::make_unique<DetailViewControllerImpl>(); });
    // The maker set so far is copied before it is replaced, so addTo() must run after the other
    // panes' maker is set. Without the copy, the new maker would call itself endlessly for other
    // kinds.
    auto others = factory.preferencesPane;
    factory.preferencesPane = [others](PreferencesPane::Kind kind) -> std::unique_ptr<PreferencesPane> {
        if (kind == PreferencesPane::Kind::Account)
            return std::make_unique<AccountPreferencesViewController>();
        return others ? others(kind) : nullptr;
    };
    factory.mailingWindowWithTab = [](ToolBox *toolBox, qint64 tab) {
        MailingWindowControllerImpl::openWithTab(toolBox, tab);
    };
}
