/*
 * Runs the page on which subject, message, attachments, account and send range of a mailing are
 * set. User input first changes the shared record m_mailing, then store writes the matching
 * column, and stateChanged lets the window re-evaluate its Continue button where account or range
 * matter. The send range is kept only in this object and never stored. Message, attachments and
 * photos are edited in separate windows; openEditor closes the others before it opens one, and
 * hooks guarded by QPointer bring their results back.
 */
#include "mailing/MessageTab.h"

#include "core/FileUtils.h"
#include "core/GlobalLoc.h"
#include "core/StoredFormats.h"
#include "core/ToolBox.h"
#include "mailing/AccountStore.h"
#include "mailing/AttachPool.h"
#include "mailing/AttachWindowController.h"
#include "mailing/MailingFormats.h"
#include "mailing/MailingStore.h"
#include "mailing/MessageText.h"
#include "mailing/MessageWindowController.h"
#include "mailing/PhotoPool.h"
#include "mailing/SendLog.h"
#include "mailing/TableMailingObj.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QString localized(const char *key)
{
    return GlobalLoc::localized(QString::fromLatin1(key));
}

// The subject the program itself once filled in; typing it changes nothing.
const QString testSubject = QStringLiteral("Dies ist ein Test");

// Entries of a mailing's list that are still in the pool.
qint64 countInPool(const QString &entries, const QList<qint64> &pool)
{
    qint64 count = 0;
    // With the numbers 3, 5 and 9 in the list and only 3 and 9 in the pool, the result is 2.
    for (const qint64 number : MailingFormats::numbersFromString(entries)) {
        if (pool.contains(number))
            ++count;
    }
    return count;
}

} // namespace

// Works on the caller's record, not on one of its own: the window reads the account from it to
// decide about Continue. Record and store must therefore outlive this object.
MessageTab::MessageTab(ToolBox &toolBox, MailingStore &store, TableMailingObj &mailing, QWidget *page)
    : QObject(page)
    , m_toolBox(toolBox)
    , m_store(store)
    , m_mailing(mailing)
{
    build(page);
}

MessageTab::~MessageTab()
{
    // The windows edit this tab's record, which goes with the tab.
    delete m_messageWindow.data();
    delete m_attachWindow.data();
    delete m_photoWindow.data();
}

void MessageTab::build(QWidget *page)
{
    auto *grid = new QGridLayout(page);
    int row = 0;
    m_subject = new QLineEdit(page);
    m_subject->setObjectName(QStringLiteral("textSubject"));
    grid->addWidget(new QLabel(localized("compose-subject"), page), row, 0);
    // The last widget of each grid row advances the counter, so a widget added later in the same
    // row must be placed before that step.
    grid->addWidget(m_subject, row++, 1, 1, 3);

    m_preview = new QLabel(page);
    m_preview->setObjectName(QStringLiteral("textMessage"));
    // Keeps the label from guessing the format: text that looks like markup is shown as it stands.
    m_preview->setTextFormat(Qt::PlainText);
    m_preview->setMinimumWidth(200);
    // The text's width is ignored in the layout, so a long message line cannot widen the window.
    m_preview->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_messageEdit = new QPushButton(GlobalLoc::text(QStringLiteral("Edit")), page);
    m_messageEdit->setObjectName(QStringLiteral("buttonMessageEdit"));
    grid->addWidget(new QLabel(localized("compose-message") + QLatin1Char(':'), page), row, 0);
    grid->addWidget(m_preview, row, 1, 1, 2);
    grid->addWidget(m_messageEdit, row++, 3);
    m_isHtml = new QCheckBox(QStringLiteral("HTML"), page);
    grid->addWidget(m_isHtml, row++, 1);

    m_attachments = new QLabel(page);
    m_attachEdit = new QPushButton(GlobalLoc::text(QStringLiteral("Edit")), page);
    m_attachEdit->setObjectName(QStringLiteral("buttonAttachmentEdit"));
    grid->addWidget(m_attachments, row, 1, 1, 2);
    grid->addWidget(m_attachEdit, row++, 3);
    m_photos = new QLabel(page);
    m_photoEdit = new QPushButton(GlobalLoc::text(QStringLiteral("Edit")), page);
    m_photoEdit->setObjectName(QStringLiteral("buttonPhotoEdit"));
    grid->addWidget(m_photos, row, 1, 1, 2);
    grid->addWidget(m_photoEdit, row++, 3);

    m_mailProgram = new QRadioButton(localized("mailing-mail-app"), page);
    m_smtp = new QRadioButton(localized("account-mail-server"), page);
    auto *accounts = new QButtonGroup(page);
    // The button ids are the account type values themselves; idClicked passes them straight to
    // radioAccountChanged, which stores them.
    accounts->addButton(m_mailProgram, 0);
    accounts->addButton(m_smtp, 1);
    m_accountPopUp = new QComboBox(page);
    m_accountPopUp->setObjectName(QStringLiteral("popUpAccount"));
    m_accountEdit = new QPushButton(GlobalLoc::text(QStringLiteral("Edit")), page);
    grid->addWidget(m_mailProgram, row++, 1, 1, 3);
    grid->addWidget(m_smtp, row, 1);
    grid->addWidget(m_accountPopUp, row, 2);
    grid->addWidget(m_accountEdit, row++, 3);

    m_all = new QRadioButton(localized("mailing-all-emails"), page);
    m_range = new QRadioButton(localized("mailing-emails-from"), page);
    // Radio buttons with the same parent exclude each other by default. Separate groups keep the
    // account choice and the range choice independent.
    auto *range = new QButtonGroup(page);
    range->addButton(m_all, 0);
    range->addButton(m_range, 1);
    m_from = new QLineEdit(page);
    m_to = new QLineEdit(page);
    for (QLineEdit *field : {m_from, m_to}) {
        // Limits typing to whole numbers only. The real bounds depend on the number of e-mails and
        // are applied in rangeFieldEdited, where a typed 0 becomes 1.
        field->setValidator(new QIntValidator(0, 999999, field));
        field->setMaximumWidth(70);
    }
    auto *rangeRow = new QHBoxLayout;
    rangeRow->addWidget(m_range);
    rangeRow->addWidget(m_from);
    rangeRow->addWidget(new QLabel(localized("mailing-emails-to"), page));
    rangeRow->addWidget(m_to);
    rangeRow->addStretch();
    grid->addWidget(m_all, row++, 1, 1, 3);
    grid->addLayout(rangeRow, row++, 1, 1, 3);

    m_sendLog = new QPushButton(localized("mailing-log"), page);
    m_sendLog->setObjectName(QStringLiteral("buttonSendLog"));
    grid->addWidget(m_sendLog, row, 1, 1, 1, Qt::AlignLeft);
    // Shown while a run logs in and sends: how far it has come.
    m_sendProgress = new QProgressBar(page);
    m_sendProgress->setObjectName(QStringLiteral("sendProgress"));
    m_sendProgress->setTextVisible(false);
    m_sendProgress->hide();
    grid->addWidget(m_sendProgress, row++, 2, 1, 2);
    // The empty row below the last one takes the spare height and keeps the controls together at
    // the top.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(2, 1);

    connect(m_subject, &QLineEdit::editingFinished, this, &MessageTab::updateSubject);
    // The signals used here (clicked, idClicked, activated, editingFinished) come from the user
    // and not from setChecked, setText or setCurrentIndex. That is why showTab5 can fill the
    // controls without writing the values back to the database.
    connect(m_isHtml, &QCheckBox::clicked, this, &MessageTab::switchIsHtmlChanged);
    connect(accounts, &QButtonGroup::idClicked, this, [this](int id) { radioAccountChanged(id); });
    connect(m_accountPopUp, &QComboBox::activated, this, &MessageTab::popUpAccountChanged);
    connect(range, &QButtonGroup::idClicked, this, [this](int id) { radioEmailsChanged(id == 1); });
    connect(m_from, &QLineEdit::editingFinished, this, [this] { rangeFieldEdited(true); });
    connect(m_to, &QLineEdit::editingFinished, this, [this] { rangeFieldEdited(false); });
    // Typing a number selects the range choice. Checking the button from code emits no idClicked,
    // so m_rangeActive has to be set by hand.
    connect(m_from, &QLineEdit::textEdited, this, [this] { m_range->setChecked(true); m_rangeActive = true; });
    connect(m_to, &QLineEdit::textEdited, this, [this] { m_range->setChecked(true); m_rangeActive = true; });
    connect(m_sendLog, &QPushButton::clicked, this, &MessageTab::buttonSendLogPressed);
    connect(m_messageEdit, &QPushButton::clicked, this, &MessageTab::openMessageWindow);
    connect(m_attachEdit, &QPushButton::clicked, this, &MessageTab::openAttachWindow);
    connect(m_photoEdit, &QPushButton::clicked, this, &MessageTab::openPhotoWindow);
    connect(m_accountEdit, &QPushButton::clicked, this, [this] {
        // If the composer stays open because its text could not be saved, the preferences are not
        // opened either.
        if (!closeEditorWindows())
            return;
        StoredFormats::writeUserDefaultsStringValue(QStringLiteral("Pref-Selected-Identifier"),
                                                    QStringLiteral("AccountPreferences"));
        if (openAccounts)
            openAccounts();
    });
    m_all->setChecked(true);
}

QString MessageTab::shortenTextMessage(QString text)
{
    // One pass is not enough: four line feeds in a row become two in the first pass and one in the
    // second. The loop ends when no empty line is left.
    while (text.contains(QStringLiteral("\n\n")))
        text.replace(QStringLiteral("\n\n"), QStringLiteral("\n"));
    return text;
}

// Fills the whole page from the record. This can also change the record: fillPopUpAccount picks
// another account if the stored one is gone. The range fields show the accepted numbers again, so
// half-typed input is dropped.
void MessageTab::showTab5()
{
    m_subject->setText(m_mailing.subject());
    showPreview(false);
    m_isHtml->setChecked(m_mailing.isHtml());
    determineTextAttach();
    determineTextPhotos();
    m_mailProgram->setChecked(m_mailing.accountType() == 0);
    m_smtp->setChecked(m_mailing.accountType() == 1);
    fillPopUpAccount();
    updateMailingAccount();
    m_from->setText(QString::number(m_rangeFrom));
    m_to->setText(QString::number(m_rangeTo));
}

// Called when the composer has saved. The HTML box is read again too, as the composer works on the
// same record.
void MessageTab::messageSaved()
{
    showPreview(true);
    m_isHtml->setChecked(m_mailing.isHtml());
}

// Counts only attachments that are still in the pool; if none is left a dash is shown, even when
// the mailing still lists some.
void MessageTab::determineTextAttach()
{
    const qint64 count = countInPool(m_mailing.attach(), AttachPool::numbers());
    m_attachments->setText(localized("compose-attachments") + QLatin1Char(':')
                           + (count > 0 ? QStringLiteral(" %1").arg(count) : QStringLiteral(" -")));
}

void MessageTab::determineTextPhotos()
{
    const qint64 count = countInPool(m_mailing.photos(), PhotoPool::numbers());
    m_photos->setText(localized("compose-photos") + QLatin1Char(':')
                      + (count > 0 ? QStringLiteral(" %1").arg(count) : QStringLiteral(" -")));
}

MessageWindowController *MessageTab::messageWindowController() const
{
    return m_messageWindow;
}

AttachWindowController *MessageTab::attachWindowController() const
{
    return m_attachWindow;
}

PoolWindowController *MessageTab::photoWindowController() const
{
    return m_photoWindow;
}

// Returns false if the composer refuses to close, which is seen from its window still being
// visible after close. The attachment and photo windows are then left untouched, and callers must
// give up what they were about to do.
bool MessageTab::closeEditorWindows()
{
    if (m_messageWindow) {
        m_messageWindow->close();
        if (m_messageWindow->window()->isVisible())
            return false;
        // The windowClosed connection made in openEditor may already have scheduled the deletion.
        // Asking twice is harmless, the object is deleted once.
        m_messageWindow->deleteLater();
    }
    if (m_attachWindow) {
        m_attachWindow->close();
        m_attachWindow->deleteLater();
    }
    if (m_photoWindow) {
        m_photoWindow->close();
        m_photoWindow->deleteLater();
    }
    return true;
}

// Common path for the three editors. It gives up if the composer will not close or make returns
// null. Tool box and record are set before configure and before showing, so the window has its
// data from the start, and size and position are applied once it is visible. A closed editor
// deletes itself, which empties the QPointer slot.
template<typename Controller>
void MessageTab::openEditor(QPointer<Controller> &slot, const std::function<Controller *()> &make,
                            const std::function<void(Controller &)> &configure)
{
    if (!closeEditorWindows())
        return;
    Controller *controller = make();
    if (!controller)
        return;
    slot = controller;
    controller->setToolBox(&m_toolBox);
    controller->setTableMailingObj(&m_mailing);
    configure(*controller);
    connect(controller, &Controller::windowClosed, controller, &QObject::deleteLater);
    controller->showWindow();
    controller->windowSizeAndPos();
}

void MessageTab::openMessageWindow()
{
    QPointer<MessageTab> self(this);
    openEditor<MessageWindowController>(
        m_messageWindow, [this] { return new MessageWindowController(this); }, [self](MessageWindowController &composer) {
        composer.setParmControlBack([self](const QString &word) {
            if (self && word == QLatin1String("messageSaved"))
                self->messageSaved();
        });
    });
}

void MessageTab::openAttachWindow()
{
    openEditor<AttachWindowController>(
        m_attachWindow, [this] { return new AttachWindowController(this); }, [this](AttachWindowController &window) {
        // The run number is taken now, when the window opens, and not when the hook is called;
        // reloadPoolChoice compares the two.
        window.setDetermineText(recountHook(&MessageTab::determineTextAttach, m_mailing.runNr()));
        window.setEnableMailingButtons(enableHook());
    });
}

void MessageTab::openPhotoWindow()
{
    openEditor<PoolWindowController>(
        m_photoWindow, [this] { return PoolWindowController::makePhotoWindow(this); }, [this](PoolWindowController &window) {
        window.setDetermineText(recountHook(&MessageTab::determineTextPhotos, m_mailing.runNr()));
        window.setEnableMailingButtons(enableHook());
    });
}

// Makes the callback a pool window uses after its choice has changed: reload the lists from the
// database, then recount. It does nothing once the tab is gone.
std::function<void()> MessageTab::recountHook(void (MessageTab::*recount)(), qint64 runNr)
{
    QPointer<MessageTab> self(this);
    return [self, recount, runNr] {
        if (!self)
            return;
        self->reloadPoolChoice(runNr);
        (self.data()->*recount)();
    };
}

// While files are imported this switches the page's own Edit buttons and passes the same state on
// to the window.
std::function<void(bool)> MessageTab::enableHook()
{
    QPointer<MessageTab> self(this);
    return [self](bool enable) {
        if (!self)
            return;
        self->setEditButtonsEnabled(enable);
        if (self->enableMailingButtons)
            self->enableMailingButtons(enable);
    };
}

// Ignores a report for a mailing that is no longer the open one. If the editor was opened for run
// 7 and run 8 is loaded by now, the lists of 7 must not end up in 8. Only attachments and photos
// are copied, so the other values in memory stay as they are.
void MessageTab::reloadPoolChoice(qint64 runNr)
{
    if (runNr < 1 || m_mailing.runNr() != runNr)
        return;
    if (const std::optional<TableMailingObj> stored = m_store.loadMailing(runNr)) {
        m_mailing.setAttach(stored->attach());
        m_mailing.setPhotos(stored->photos());
    }
}

void MessageTab::setEditButtonsEnabled(bool enabled)
{
    for (QPushButton *button : {m_messageEdit, m_attachEdit, m_photoEdit})
        button->setEnabled(enabled);
}

// Writes one column of the open mailing's row. Callers change m_mailing first; a failed write is
// reported through alert if that hook is set.
void MessageTab::store(int column, const QVariant &value)
{
    if (m_store.updateColumn(m_mailing.runNr(), MailingStore::Column(column), value))
        return;
    if (alert)
        alert(GlobalLoc::text(QStringLiteral("Error")), localized("mailing-store-failed"));
}

void MessageTab::updateSubject()
{
    const QString text = m_subject->text();
    // Leaving the field also ends editing, so an unchanged text is common here and causes no
    // write.
    if (text == m_mailing.subject() || text == testSubject)
        return;
    m_mailing.setSubject(text);
    store(int(MailingStore::Column::Subject), text);
}

void MessageTab::switchIsHtmlChanged(bool on)
{
    m_mailing.setIsHtml(on);
    store(int(MailingStore::Column::IsHtml), on ? 1 : 0);
    // The same message reads differently as HTML and as plain text, so the preview is made again.
    showPreview(false);
}

void MessageTab::showPreview(bool lineFeedsAsBlanks)
{
    // An HTML message is previewed as the text its readers see, never as
    // its source with tags and entities.
    QString text = MessageText::previewText(m_mailing.message(), m_mailing.isHtml());
    // Done before shortening: with blanks in place of line feeds the preview is a single line.
    // Without it the lines remain and only empty ones are taken out.
    if (lineFeedsAsBlanks)
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    m_preview->setText(shortenTextMessage(text));
}

// Fills the list and makes sure the record names an account that exists. A stored id that is found
// gets selected. If it is not found but there are accounts, the first one is taken over and
// stored. With no accounts the id is emptied in memory only, which turns Continue off for the mail
// server choice.
void MessageTab::fillPopUpAccount()
{
    m_accounts = AccountStore(m_toolBox).loadAccounts();
    m_accountPopUp->clear();
    int selected = -1;
    for (int i = 0; i < m_accounts.size(); ++i) {
        // Entries are added in the order of m_accounts, so popUpAccountChanged can use the list
        // index directly.
        m_accountPopUp->addItem(m_accounts.at(i).description());
        if (m_accounts.at(i).accountId() == m_mailing.accountId())
            selected = i;
    }
    if (selected >= 0) {
        m_accountPopUp->setCurrentIndex(selected);
    } else if (!m_accounts.isEmpty()) {
        m_accountPopUp->setCurrentIndex(0);
        m_mailing.setAccountId(m_accounts.first().accountId());
        updateMailingAccount();
        store(int(MailingStore::Column::AccountId), m_mailing.accountId());
    } else {
        m_mailing.setAccountId(QString());
    }
}

// Searches the accounts loaded by the last fillPopUpAccount. The result is empty if that has not
// run yet or the mailing's account is not among them.
std::optional<AccountObj> MessageTab::currentAccount() const
{
    for (const AccountObj &account : m_accounts) {
        if (account.accountId() == m_mailing.accountId())
            return account;
    }
    return std::nullopt;
}

void MessageTab::updateMailingAccount()
{
    const bool smtp = m_mailing.accountType() == 1;
    m_accountPopUp->setEnabled(smtp);
    m_accountEdit->setVisible(smtp);
}

// Type 0 is the mail program and 1 the mail server. The controls and the window are brought up to
// date before the hint about copies appears; it is shown only for type 0 when there are copy
// recipients.
void MessageTab::radioAccountChanged(qint64 type)
{
    m_mailing.setAccountType(type);
    store(int(MailingStore::Column::AccountType), type);
    updateMailingAccount();
    if (stateChanged)
        stateChanged();
    if (type == 0 && hasCopyRecipients && hasCopyRecipients() && alert)
        alert(localized("mailing-mail-app"), localized("help-z-mailing6").arg(localized("compose-copy")));
}

void MessageTab::popUpAccountChanged(int index)
{
    if (index < 0 || index >= m_accounts.size())
        return;
    m_mailing.setAccountId(m_accounts.at(index).accountId());
    store(int(MailingStore::Column::AccountId), m_mailing.accountId());
    if (stateChanged)
        stateChanged();
}

void MessageTab::radioEmailsChanged(bool range)
{
    m_rangeActive = range;
    if (range)
        m_from->setFocus();
    if (stateChanged)
        stateChanged();
}

// The number is kept at 1 or more even for an empty mailing, so the limits 1 to m_numberOfEmails
// used for clamping stay valid. With a range of 11 to 20 out of 40, another report of 40 changes
// nothing, while 38 resets it to 1 to 38. Whether all or a range is sent is not touched.
void MessageTab::setNumberOfEmails(qint64 numberOfEmails)
{
    // Only a new number resets the range the user may have set.
    if (std::max<qint64>(1, numberOfEmails) == m_numberOfEmails)
        return;
    m_numberOfEmails = std::max<qint64>(1, numberOfEmails);
    m_rangeFrom = 1;
    m_rangeTo = m_numberOfEmails;
    m_from->setText(QStringLiteral("1"));
    m_to->setText(QString::number(m_rangeTo));
}

void MessageTab::rangeFieldEdited(bool from)
{
    QLineEdit *field = from ? m_from : m_to;
    // Out of 40 e-mails a typed 50 becomes 40. Text that is not a number reads as 0 and becomes 1.
    const qint64 value = std::clamp<qint64>(field->text().toLongLong(), 1, m_numberOfEmails);
    // Puts the new value together with the other end as last accepted. With 1 to 20 in force,
    // typing 30 as the start gives 30 to 20 and is refused.
    const qint64 otherFrom = from ? value : m_rangeFrom;
    const qint64 otherTo = from ? m_rangeTo : value;
    if (otherFrom > otherTo) {
        // A range that ends before it starts sends nothing: refused, and the
        // field shows its number again.
        field->setText(QString::number(from ? m_rangeFrom : m_rangeTo));
        if (alert)
            alert(localized("mailing-emails-from"), localized("mailing-range-refused"));
        return;
    }
    field->setText(QString::number(value));
    (from ? m_rangeFrom : m_rangeTo) = value;
    if (stateChanged)
        stateChanged();
}

void MessageTab::setSendRange(qint64 from, qint64 to)
{
    // The end is limited first because it bounds the start. With 10 e-mails, 8 to 20 becomes 8 to
    // 10, and 9 to 4 becomes 4 to 4; unlike typed input nothing is refused.
    m_rangeTo = std::clamp<qint64>(to, 1, m_numberOfEmails);
    m_rangeFrom = std::clamp<qint64>(from, 1, m_rangeTo);
    m_from->setText(QString::number(m_rangeFrom));
    m_to->setText(QString::number(m_rangeTo));
    m_rangeActive = true;
    m_range->setChecked(true);
    if (stateChanged)
        stateChanged();
}

// Both ends belong to the range, hence the added 1: 11 to 20 gives 10 e-mails.
qint64 MessageTab::toSendEmails() const
{
    return m_rangeActive ? m_rangeTo - m_rangeFrom + 1 : m_numberOfEmails;
}

void MessageTab::buttonSendLogPressed()
{
    // The log grows without limit, so it is shown in a text view that scrolls.
    auto *dialog = new QDialog(m_subject->window());
    // open returns at once and the dialog outlives this method, so it has to delete itself when
    // closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(localized("mailing-log"));
    auto *layout = new QVBoxLayout(dialog);
    auto *text = new QPlainTextEdit(dialog);
    text->setObjectName(QStringLiteral("sendLogText"));
    text->setReadOnly(true);
    // The log is read once, when the dialog opens; lines written while it is open do not appear in
    // it.
    text->setPlainText(SendLog::readAll(FileUtils::dataFilePath(QStringLiteral("log_mail.txt"))));
    layout->addWidget(text);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, dialog);
    connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    layout->addWidget(buttons);
    dialog->resize(640, 420);
    dialog->open();
}
