/*
 * Builds the mailing window and keeps its five pages, the loaded mailing and the Continue button
 * in step. One record, m_mailing, is shared: it is reset and filled in place, the pages work on
 * it, and replies from the filter dialog are written into it. A tab change goes through tabChanged
 * to a showTab method, which records the tab in m_tabCurrent, refreshes the page and then lets
 * enableDisableTab and handleButtonContinue decide state and text of the button. setToolBox must
 * come first, then showWindow, then callForTab, as openWithTab does. Closing the window schedules
 * the controller's own deletion.
 */
#include "mailing/MailingWindowControllerImpl.h"

#include "core/AppCommands.h"
#include "contacts/ContactServices.h"
#include "contacts/ContainersAndGroups.h"
#include "contactstore/ContactStore.h"
#include "core/GlobalLoc.h"
#include "core/MailingHelpText.h"
#include "core/StoredFormats.h"
#include "core/ToolBox.h"
#include "core/ListArea.h"
#include "mailing/DispatchController.h"
#include "mailing/MailingBox.h"
#include "mailing/MailingChoices.h"
#include "mailing/MailingStore.h"
#include "mailing/MessageTab.h"
#include "mailing/RecipientsTab.h"
#include "mailing/TableNamesController.h"
#include "ui/WindowPlacement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const char *const tabIds[] = {"tab1", "tab2", "tab3", "tab4", "tab5"};
// Base name given to ToolBox::placeKey. Placing, storing and resetting the window all build their
// key from it, so they must keep using the same one or a stored place is not found again.
const QString placeKeyName = QStringLiteral("mailing-window-point");

QString localized(const char *key)
{
    return GlobalLoc::localized(QString::fromLatin1(key));
}

QString caption(const char *key)
{
    return localized(key) + QLatin1Char(':');
}

QTextEdit *readOnlyText(QWidget *parent, const QString &name)
{
    auto *text = new QTextEdit(parent);
    text->setObjectName(name);
    text->setReadOnly(true);
    QFont font = text->font();
    font.setPointSizeF(12);
    text->setFont(font);
    return text;
}

} // namespace

MailingWindowControllerImpl::MailingWindowControllerImpl(QObject *parent)
    : QObject(parent)
{
}

// The window has no Qt parent, so it is deleted here. That happens in the destructor body, before
// the members go, so the pages are gone while m_mailing and m_store still exist. The tool box
// entry is cleared only if it still names this controller, because a newer one may have registered
// meanwhile.
MailingWindowControllerImpl::~MailingWindowControllerImpl()
{
    if (m_toolBox && m_toolBox->mailingViewController() == this)
        m_toolBox->setMailingViewController(nullptr);
    delete m_window.data();
}

MailingWindowControllerImpl *MailingWindowControllerImpl::openWithTab(ToolBox *toolBox, qint64 tab)
{
    // Closing the old window runs its windowWillClose, which gives up its registration at once but
    // deletes the old controller only later. The new controller registers itself in callForTab, so
    // for a moment both objects can exist.
    if (MailingWindowController *open = toolBox->mailingViewController())
        open->close();
    auto *controller = new MailingWindowControllerImpl;
    controller->setToolBox(toolBox);
    controller->showWindow();
    controller->callForTab(tab);
    return controller;
}

// Must run before showWindow: buildWindow uses the tool box, and the pages are constructed with
// the store created here.
void MailingWindowControllerImpl::setToolBox(ToolBox *toolBox)
{
    m_toolBox = toolBox;
    m_store = std::make_unique<MailingStore>(*toolBox);
}

QWidget *MailingWindowControllerImpl::window() const
{
    return m_window.data();
}

// The window is built on the first call only; later calls bring the existing one to the front with
// its state kept.
void MailingWindowControllerImpl::showWindow()
{
    if (!m_window)
        buildWindow();
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

// Only asks the window to close. The clean-up hangs on the close event, which eventFilter passes
// to windowWillClose, so closing from the title bar takes the same path.
void MailingWindowControllerImpl::close()
{
    if (m_window)
        m_window->close();
}

void MailingWindowControllerImpl::buildWindow()
{
    m_window = new QWidget(nullptr, Qt::Window);
    m_window->setObjectName(QStringLiteral("MailingWindow"));
    m_window->setWindowTitle(localized("mailing-title"));
    m_window->resize(640, 500);
    // Without this filter the controller would see neither the close event, which starts its
    // clean-up, nor moves and Escape.
    m_window->installEventFilter(this);
    m_toolBox->setMailingWindow(m_window);

    auto *layout = new QVBoxLayout(m_window);
    m_tabs = new QTabWidget(m_window);
    m_tabs->setObjectName(QStringLiteral("tabViewMailing"));
    // The order of the addTab calls fixes the indexes used elsewhere: tabChanged maps 0 to 4 onto
    // showTab1 to showTab5, and callForTab opens index 3 for the recipients. buildTab5 also needs
    // m_recipients, which buildTab4 creates.
    m_tabs->addTab(buildTab1(), localized("mailing-row-name"));
    m_tabs->addTab(buildTab2(), localized("mailing-row-groups"));
    m_tabs->addTab(buildTab3(), localized("mailing-tab-next"));
    m_tabs->addTab(buildTab4(), localized("compose-recipients"));
    m_tabs->addTab(buildTab5(), localized("Email"));
    layout->addWidget(m_tabs, 1);

    auto *bottom = new QHBoxLayout;
    m_help = new QPushButton(QStringLiteral("?"), m_window);
    m_help->setObjectName(QStringLiteral("buttonHelp"));
    m_help->setFixedWidth(28);
    m_continue = new QPushButton(m_window);
    m_continue->setObjectName(QStringLiteral("buttonContinue"));
    m_continue->setDefault(true);
    bottom->addWidget(m_help);
    bottom->addStretch();
    bottom->addWidget(m_continue);
    layout->addLayout(bottom);

    // Connected only after all tabs are in. Adding the first tab already emits currentChanged, and
    // tabChanged would then run with pages and buttons still missing.
    connect(m_tabs, &QTabWidget::currentChanged, this, &MailingWindowControllerImpl::tabChanged);
    connect(m_continue, &QPushButton::clicked, this, &MailingWindowControllerImpl::buttonContinuePressed);
    connect(m_help, &QPushButton::clicked, this, [this] { buttonHelpPressed(1); });
    placeWindow();
}

QWidget *MailingWindowControllerImpl::buildTab1()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    m_tableNames = new TableNamesController(*m_toolBox, *m_store, page);
    m_tableNames->setWindow(m_window);
    // A new selection in the list reloads the mailing. That touches the recipients page and the
    // Continue button too, so nothing may be selected before the whole window is built; callForTab
    // calls loadFirst only then.
    m_tableNames->setSelectionChanged([this] { didChangeMailingList(); });
    layout->addWidget(m_tableNames->tableView(), 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_tableNames->addButton());
    buttons->addWidget(m_tableNames->removeButton());
    buttons->addStretch();
    layout->addLayout(buttons);
    return page;
}

QWidget *MailingWindowControllerImpl::buildTab2()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    m_textGroups = readOnlyText(page, QStringLiteral("textViewGroups"));
    m_textAoN = readOnlyText(page, QStringLiteral("textViewAoN"));
    m_groupsEdit = new QPushButton(GlobalLoc::text(QStringLiteral("Edit")) + QStringLiteral("..."), page);
    m_groupsEdit->setObjectName(QStringLiteral("buttonGroupsEdit"));
    m_aonEdit = new QPushButton(GlobalLoc::text(QStringLiteral("Edit")) + QStringLiteral("..."), page);
    m_aonEdit->setObjectName(QStringLiteral("buttonAonEdit"));
    grid->addWidget(new QLabel(localized("mailing-section-auto") + QStringLiteral("..."), page), 0, 0, 1, 3);
    grid->addWidget(new QLabel(caption("mailing-row-groups"), page), 1, 0, Qt::AlignTop | Qt::AlignRight);
    grid->addWidget(m_textGroups, 1, 1);
    grid->addWidget(m_groupsEdit, 1, 2, Qt::AlignTop);
    grid->addWidget(new QLabel(caption("mailing-row-email"), page), 2, 0, Qt::AlignTop | Qt::AlignRight);
    grid->addWidget(m_textAoN, 2, 1);
    grid->addWidget(m_aonEdit, 2, 2, Qt::AlignTop);
    grid->setColumnStretch(1, 1);
    connect(m_groupsEdit, &QPushButton::clicked, this, &MailingWindowControllerImpl::buttonGroupsEditPressed);
    connect(m_aonEdit, &QPushButton::clicked, this, &MailingWindowControllerImpl::buttonAonEditPressed);
    return page;
}

QWidget *MailingWindowControllerImpl::buildTab3()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *text = new QLabel(MailingHelpText::helpTextCreateMailingList(1, false), page);
    text->setWordWrap(true);
    text->setObjectName(QStringLiteral("textSteps"));
    m_labelProcess = new QLabel(QStringLiteral("%1. %2").arg(localized("mailing-process-list"),
                                                            localized("mailing-click-button")),
                                page);
    m_labelProcess->setWordWrap(true);
    layout->addWidget(text);
    layout->addWidget(m_labelProcess);
    layout->addStretch();
    return page;
}

QWidget *MailingWindowControllerImpl::buildTab4()
{
    auto *page = new QWidget;
    m_recipients = new RecipientsTab(*m_toolBox, *m_store, m_mailing, page);
    m_recipients->setHelpPressed([this] { buttonHelpPressed(2); });
    return page;
}

// Joins the message page to the rest of the window through callbacks, so that page needs no
// knowledge of the recipients page, the Continue button or the dispatcher.
QWidget *MailingWindowControllerImpl::buildTab5()
{
    auto *page = new QWidget;
    m_message = new MessageTab(*m_toolBox, *m_store, m_mailing, page);
    // The message page calls this when the account choice or the send range changes. The enabled
    // state is settled first because handleButtonContinue gives focus only to an enabled button.
    m_message->stateChanged = [this] {
        enableDisableTab();
        handleButtonContinue();
    };
    m_message->alert = [this](const QString &title, const QString &message) {
        m_toolBox->alertTitleMessageWindow(title, message, m_window);
    };
    // Reads the recipient lists at the time of the question, so copies added after the page was
    // built count as well.
    m_message->hasCopyRecipients = [this] {
        return !m_recipients->lists().cc.isEmpty() || !m_recipients->lists().bcc.isEmpty();
    };
    m_message->enableMailingButtons = [this](bool enable) { enableMailingButtons(enable); };
    m_message->openAccounts = [this] {
        if (AppCommands *commands = m_toolBox->appCommands())
            commands->openPreferences();
    };
    m_recipients->setNumberOfEmailsChanged([this](qint64 count) { m_message->setNumberOfEmails(count); });
    // The callback above reports later changes; this call hands over the number that is already
    // there.
    m_message->setNumberOfEmails(m_recipients->numberOfEmails());
    // A child of the controller, not of the page, so it lives until the controller is destroyed.
    m_dispatch = new DispatchController(*m_toolBox, this);
    m_dispatch->window = [this]() -> QWidget * { return m_window; };
    m_dispatch->setSendLogButton(m_message->sendLogButton());
    m_dispatch->sendingChanged = [this](bool sending) {
        // During a run Continue becomes Cancel and is enabled whatever the tab rules say, so that
        // the run can be stopped. When the run ends, text and state are worked out afresh from the
        // current tab.
        if (sending) {
            m_continue->setText(GlobalLoc::text(QStringLiteral("Cancel")));
            m_continue->setEnabled(true);
        } else {
            enableDisableTab();
            handleButtonContinue();
        }
    };
    return page;
}

// Runs at the end of buildWindow, while the window is still hidden, so eventFilter does not take
// this positioning for a move by the user. A stored place wins; without one the window is set at
// an offset from the main window, if there is one.
void MailingWindowControllerImpl::placeWindow()
{
    const QString key = m_toolBox->placeKey(placeKeyName);
    if (m_toolBox->restoreWindowPlace(m_window, key))
        return;
    if (m_toolBox->nsWindow())
        WindowPlacement::placeAtOffset(m_window, m_toolBox->nsWindow(), m_toolBox->leftWidth(), {60, 85});
}

void MailingWindowControllerImpl::storePlace()
{
    if (m_window && m_toolBox->nsWindow())
        m_toolBox->storeWindowPlace(m_window, m_toolBox->placeKey(placeKeyName));
}

// Goes back to the stored place. If none can be restored, the present place is stored instead, so
// a later reset has something to return to.
void MailingWindowControllerImpl::resetWindowPos()
{
    if (!m_window)
        return;
    if (!m_toolBox->restoreWindowPlace(m_window, m_toolBox->placeKey(placeKeyName)))
        storePlace();
}

bool MailingWindowControllerImpl::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::Close:
            windowWillClose();
            break;
        case QEvent::Move:
            // Moves of a hidden window come from the program's own positioning and must not
            // overwrite the stored place.
            if (m_window->isVisible())
                storePlace();
            break;
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
                cancel();
                // Escape ends here, so the window does not handle it a second time. Close and move
                // events are only watched and go on to the window as usual.
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

// Runs once per controller: m_closing turns away a second close event. The dispatcher is told
// first, while everything it may ask for still exists, then the registration is given up and the
// dialogs that belong to the window are closed.
void MailingWindowControllerImpl::windowWillClose()
{
    if (m_closing)
        return;
    m_closing = true;
    if (m_dispatch)
        m_dispatch->windowClosing();
    if (m_toolBox->mailingViewController() == this)
        m_toolBox->setMailingViewController(nullptr);
    for (QWidget *other : {m_toolBox->messageWindow(), m_toolBox->attachWindow(), m_toolBox->photoWindow(),
                           m_toolBox->filterWindow()}) {
        if (MacBox::windowIsOpen(other))
            other->close();
    }
    // Deferred because this code runs inside the window's own event handling, and the destructor
    // deletes that window.
    deleteLater();
}

void MailingWindowControllerImpl::cancel()
{
    if (m_tabCurrent == QLatin1String("tab1") && m_tableNames->isEditing())
        m_tableNames->abortTableNamesEditing();
    else
        close();
}

// Needs a built window. Tab 1 is shown at once; any other number leads to the recipients page, so
// 4 and 7 have the same effect.
void MailingWindowControllerImpl::callForTab(qint64 tab)
{
    m_toolBox->setMailingViewController(this);
    m_toolBox->tutorial(4, m_window);
    loadMailingAndFill();
    m_tableNames->loadFirst();
    if (tab == 1) {
        // With signals blocked tabChanged stays out, and showTab1 below runs exactly once whether
        // or not the index changes.
        m_tabs->blockSignals(true);
        m_tabs->setCurrentIndex(0);
        m_tabs->blockSignals(false);
        showTab1();
        return;
    }
    QPointer<MailingWindowControllerImpl> self(this);
    // Waits for the next pass of the event loop before it switches to the recipients page. The
    // window may be closed in between, hence the guarded pointer.
    QTimer::singleShot(0, this, [self] {
        if (!self)
            return;
        // Setting the index that is already current emits no signal, so in that case the page has
        // to be refreshed directly.
        if (self->m_tabs->currentIndex() == 3)
            self->showTab4();
        else
            self->m_tabs->setCurrentIndex(3);
    });
}

void MailingWindowControllerImpl::didChangeMailingList()
{
    loadMailingAndFill();
    // From another page the index change itself leads through tabChanged to showTab1. Returning
    // here keeps it from running twice; on the first page no signal would come, so it is called
    // directly.
    if (m_tabs->currentIndex() != 0) {
        m_tabs->setCurrentIndex(0);
        return;
    }
    showTab1();
}

// Refills the same object instead of replacing it, because the message page works on it. With no
// selected number (below 1), or if the row cannot be loaded, the mailing stays in its reset state
// and mailingIsUsable decides what is still allowed.
void MailingWindowControllerImpl::loadMailingFromDb()
{
    m_mailing.reset();
    const qint64 runNr = StoredFormats::getUserDefaultsInt(QStringLiteral("selectedMailingRunNr"));
    if (runNr < 1)
        return;
    if (const std::optional<TableMailingObj> stored = m_store->loadMailing(runNr))
        m_mailing = *stored;
}

// The record is loaded before anything is derived from it. fillTextViewGroups may drop groups that
// no longer exist, so it comes before the recipient arrays are made.
void MailingWindowControllerImpl::loadMailingAndFill()
{
    loadMailingFromDb();
    fillTextViewGroups();
    fillTextViewAoN();
    m_recipients->createRecipientArrays();
    // The send range counts the e-mails of the loaded mailing, also when the
    // recipients tab is never shown.
    if (m_message)
        m_message->setNumberOfEmails(m_recipients->numberOfEmails());
}

// A mailing needs both a row number and a name: number 7 with an empty name leaves Continue off on
// the first four tabs.
bool MailingWindowControllerImpl::mailingIsUsable() const
{
    return m_mailing.runNr() > 0 && !m_mailing.name().isEmpty();
}

// Runs for clicks on a tab and for setCurrentIndex calls alike. After the page has been refreshed,
// editor and filter dialogs that are still open are closed, since they belong to the page just
// left.
void MailingWindowControllerImpl::tabChanged(int index)
{
    switch (index) {
    case 0:
        showTab1();
        break;
    case 1:
        showTab2();
        break;
    case 2:
        showTab3();
        break;
    case 3:
        showTab4();
        break;
    case 4:
        showTab5();
        break;
    default:
        break;
    }
    for (QWidget *other : {m_toolBox->messageWindow(), m_toolBox->attachWindow(), m_toolBox->photoWindow(),
                           m_toolBox->filterWindow()}) {
        if (MacBox::windowIsOpen(other))
            other->close();
    }
}

void MailingWindowControllerImpl::showTab1()
{
    // The tab name is set first because enableDisableTab and handleButtonContinue both read it.
    // These two stay last and in this order in the showTab methods: focus goes only to a button
    // already enabled.
    m_tabCurrent = QStringLiteral("tab1");
    m_toolBox->setMailingViewController(this);
    setFilterGroups();
    MailingBox::removeNfPersonFromHiddenMailing();
    enableDisableTab();
    handleButtonContinue();
}

void MailingWindowControllerImpl::showTab2()
{
    m_tabCurrent = QStringLiteral("tab2");
    m_toolBox->setMailingViewController(this);
    setFilterGroups();
    fillTextViewGroups();
    fillTextViewAoN();
    enableDisableTab();
    handleButtonContinue();
}

void MailingWindowControllerImpl::showTab3()
{
    m_tabCurrent = QStringLiteral("tab3");
    m_toolBox->setMailingViewController(this);
    // The label is hidden when the lookup hands the key back unchanged, so no raw key appears in
    // the window.
    m_labelProcess->setVisible(localized("mailing-click-button") != QLatin1String("mailing-click-button"));
    enableDisableTab();
    handleButtonContinue();
}

void MailingWindowControllerImpl::showTab4()
{
    m_tabCurrent = QStringLiteral("tab4");
    m_toolBox->setMailingViewController(this);
    setFilterGroups();
    // Brings the recipients page up to date before enableDisableTab asks it for the number of
    // existing recipients.
    m_recipients->showTab4();
    enableDisableTab();
    handleButtonContinue();
}

void MailingWindowControllerImpl::showTab5()
{
    m_tabCurrent = QStringLiteral("tab5");
    m_toolBox->setMailingViewController(this);
    // Must come before enableDisableTab: filling the account list can choose the first account or
    // clear the account id, and the Continue rule for this tab depends on that id.
    m_message->showTab5();
    enableDisableTab();
    handleButtonContinue();
}

// Reloads the mailing whichever tab is open, but refills the message page only while it is the
// current one; otherwise showTab5 does so when the user gets there.
void MailingWindowControllerImpl::refreshTab5()
{
    loadMailingAndFill();
    if (m_tabCurrent == QLatin1String("tab5"))
        showTab5();
    enableDisableTab();
}

void MailingWindowControllerImpl::enableDisableTab()
{
    const bool usable = mailingIsUsable();
    bool continueEnabled = usable;
    if (m_tabCurrent == QLatin1String("tab2")) {
        m_groupsEdit->setEnabled(usable);
        m_aonEdit->setEnabled(usable);
    } else if (m_tabCurrent == QLatin1String("tab4")) {
        continueEnabled = usable && m_recipients->totalExistingRecipients() > 0;
    } else if (m_tabCurrent == QLatin1String("tab5")) {
        // Account type 0 needs no account id, other types do. With 12 recipients and an empty id,
        // type 0 turns Continue on and type 1 leaves it off.
        continueEnabled = m_recipients->totalExistingRecipients() > 0
                          && (m_mailing.accountType() == 0 || !m_mailing.accountId().isEmpty());
    }
    m_continue->setEnabled(continueEnabled);
}

void MailingWindowControllerImpl::enableMailingButtons(bool enable)
{
    m_groupsEdit->setEnabled(enable);
    m_aonEdit->setEnabled(enable);
    // Switching back on does not simply enable Continue; the rules of the current tab decide, so a
    // mailing without recipients stays blocked after an import.
    if (enable)
        enableDisableTab();
    else
        m_continue->setEnabled(false);
}

// Sets text, visibility and focus from the current tab. Call it after enableDisableTab. On tab 4
// the text is left alone, since the button is hidden there.
void MailingWindowControllerImpl::handleButtonContinue()
{
    const bool firstTabs = m_tabCurrent == QLatin1String("tab1") || m_tabCurrent == QLatin1String("tab2")
                           || m_tabCurrent == QLatin1String("tab3");
    if (firstTabs) {
        m_continue->setText(localized("mailing-process-list"));
    } else if (m_tabCurrent == QLatin1String("tab5")) {
        if (m_mailing.accountType() == 1) {
            // The wording follows the number that will really be sent: a range from 5 to 5 gives 1
            // and so the singular, even if the mailing has 40 e-mails.
            const qint64 count = m_message->toSendEmails();
            m_continue->setText(
                stringWithoutQuestionMark(localized(count == 1 ? "mailing-send-email" : "mailing-send-emails")));
        } else {
            m_continue->setText(GlobalLoc::text(QStringLiteral("continue"))
                                + QStringLiteral(" (%1)").arg(localized("mailing-email")));
        }
    }
    m_continue->setVisible(m_tabCurrent != QLatin1String("tab4"));
    m_help->setVisible(firstTabs);
    // isVisible is also false while the window itself is not shown, so focus is not moved then.
    if (m_continue->isVisible() && m_continue->isEnabled())
        m_continue->setFocus();
}

void MailingWindowControllerImpl::buttonContinuePressed()
{
    // On this tab one button both starts and stops: while a run is going on, a press cancels it
    // and the editors are left alone.
    if (m_tabCurrent == QLatin1String("tab5")) {
        if (m_dispatch->isSending())
            m_dispatch->cancelSending();
        // The run sends what the composer holds: it saves before it closes,
        // and a text it cannot save keeps it open and sends nothing.
        else if (m_message->closeEditorWindows())
            m_dispatch->continue5(m_mailing, m_recipients->lists(), m_recipients->splitSettings(), *m_message);
        return;
    }
    // Continue from the first three tabs starts the review in the contact
    // list, which closes this window.
    if (MacBox::windowIsOpen(m_toolBox->filterWindow()))
        m_toolBox->filterWindow()->close();
    if (ListArea *area = m_toolBox->listArea())
        area->controlBack(QStringLiteral("mailingStarted"));
}

// Tag 2 comes from the recipients page and explains copies. Any other tag, such as the 1 from the
// question mark button, shows the steps for making a mailing list.
void MailingWindowControllerImpl::buttonHelpPressed(int tag)
{
    if (tag == 2) {
        m_toolBox->alertTitle(localized("person-cc") + QStringLiteral(" / %1").arg(localized("person-bcc")),
                              localized("help-z-mailing6").arg(localized("compose-copy")), QString());
        return;
    }
    m_toolBox->alertTitle(localized("help-t-mailing2"), MailingHelpText::helpTextCreateMailingList(1, false), QString());
}

void MailingWindowControllerImpl::buttonGroupsEditPressed()
{
    if (AppCommands *commands = m_toolBox->appCommands())
        commands->openFilterForMailingGroups(m_mailing);
    // Remembers that the mailing has no groups yet. When the dialog reports its choice,
    // controlBackWithValue uses this to decide whether default labels are due.
    m_checkAoN = m_mailing.groups().isEmpty();
}

void MailingWindowControllerImpl::buttonAonEditPressed()
{
    if (AppCommands *commands = m_toolBox->appCommands())
        commands->openFilterForMailingAoN(m_mailing);
}

// Takes the filter dialog's result into the open mailing. The filter settings are rewritten as
// soon as the groups change, because they are derived from them; unknown words are ignored.
void MailingWindowControllerImpl::controlBackWithValue(const QString &word, const QString &value)
{
    if (word == QLatin1String("groupsChanged")) {
        m_mailing.setGroups(value);
        setFilterGroups();
        // Default labels are given only when a mailing gets its first groups and has no labels.
        // Going from no groups to one with empty labels fills and stores them; labels already
        // chosen are kept.
        if (m_checkAoN && !m_mailing.groups().isEmpty() && m_mailing.labels().isEmpty()) {
            ContactServices &services = m_toolBox->contactServices();
            // The label dictionary is read on first need and then kept in the contact services for
            // later calls.
            if (!services.hasDictAllEmailLabels())
                services.setDictAllEmailLabels(AllLabels::readAllLabels(2, &services).value(1));
            m_mailing.setLabels(MailingChoices::defaultLabels(services.dictAllEmailLabels()));
            m_store->updateColumn(m_mailing.runNr(), MailingStore::Column::Labels, m_mailing.labels());
            fillTextViewAoN();
        }
        fillTextViewGroups();
    } else if (word == QLatin1String("aonChanged")) {
        m_mailing.setLabels(value);
        fillTextViewAoN();
    }
}

void MailingWindowControllerImpl::controlBack(const QString &word)
{
    if (word == QLatin1String("messageSaved") && m_message)
        m_message->messageSaved();
}

// Translates the mailing's groups into the stored list of hidden groups for the mailing area. It
// must run again whenever the groups change or another mailing is loaded, or the stored filter
// would still describe the old choice.
void MailingWindowControllerImpl::setFilterGroups()
{
    const QString hidden = MailingChoices::hiddenGroupsForMailing(
        m_mailing.groups(), m_toolBox->contactServices().containers().arrayContainersAndGroups(),
        StoredFormats::getUserDefaultsString(QStringLiteral("settingsHiddenSources")));
    StoredFormats::writeUserDefaultsStringValue(QStringLiteral("areaHiddenGroups-ML"), hidden);
    // Inversion and combined groups are cleared as well, so a setting left from earlier filtering
    // cannot alter the list just written.
    StoredFormats::writeUserDefaultsIntValue(QStringLiteral("areaGroupsInverted-ML"), 0);
    StoredFormats::writeUserDefaultsStringValue(QStringLiteral("areaCombinedGroups-ML"), QString());
    StoredFormats::writeUserDefaultsIntValue(QStringLiteral("areaCombinedGroups-MLOn"), 0);
}

// Shows the group names and, as a side effect, removes groups that no longer exist from the
// mailing and its stored row. Without a contact store nothing is looked up and the groups stay as
// they are.
void MailingWindowControllerImpl::fillTextViewGroups()
{
    QStringList names;
    ContactStore *store = m_toolBox->cnContactStore();
    if (!m_mailing.groups().isEmpty() && store) {
        const MailingChoices::GroupsText text = MailingChoices::groupsText(
            m_mailing.groups(), m_toolBox->contactServices().containers().arrayContainersAndGroups(),
            [&](const QString &groupId) -> std::optional<QString> {
                // Whether a group still exists is the store's to say: the
                // model may be empty or being rebuilt, and a group dropped
                // here is gone from the mailing for good.
                StoreError error;
                const QList<StoreGroup> found = store->groupsMatchingPredicate(
                    ContactStore::predicateForGroupsWithIdentifiers({groupId}), &error);
                // A failed lookup answers with an empty name, not with nullopt. That keeps "could
                // not be read" apart from "does not exist", the answer given only after both
                // stores were asked without error.
                if (error.isError())
                    return QString();
                if (!found.isEmpty())
                    return found.first().name();
                bool failed = false;
                const std::optional<QString> own = m_store->ownGroupName(groupId, &failed);
                if (failed)
                    return QString();
                return own;
            });
        names = text.names;
        // The row is written only if the clean-up changed something, so merely showing the page
        // causes no database write.
        if (text.cleanedGroups != m_mailing.groups()) {
            m_mailing.setGroups(text.cleanedGroups);
            m_store->updateColumn(m_mailing.runNr(), MailingStore::Column::Groups, m_mailing.groups());
        }
    }
    m_textGroups->setPlainText(names.isEmpty() ? localized("mailing-none") : names.join(QLatin1Char('\n')));
}

void MailingWindowControllerImpl::fillTextViewAoN()
{
    const QStringList labels = MailingChoices::labelsText(m_mailing.labels());
    m_textAoN->setPlainText(labels.isEmpty() ? localized("mailing-none") : labels.join(QLatin1Char('\n')));
}

QString MailingWindowControllerImpl::textEmail(qint64 count)
{
    return localized(count == 1 ? "compose-email" : "compose-emails");
}

// Turns a question into a button caption. The inverted mark U+00BF is removed too, because Spanish
// questions also open with one.
QString MailingWindowControllerImpl::stringWithoutQuestionMark(const QString &text)
{
    QString out = text;
    out.remove(QLatin1Char('?'));
    out.remove(QChar(0x00BF));
    return out;
}
