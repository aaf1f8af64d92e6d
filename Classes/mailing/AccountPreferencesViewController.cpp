/*
 * Runs the pane in which SMTP accounts are edited, saved and checked. The account list announces a
 * change of selection before and after it: the first call commits the old record, the second fills
 * the fields from the new one. An edited field goes through AccountFields into the shared record
 * m_account, and commitEditing then saves that record and hands a typed password to the store.
 * Verify commits first, reads the password back and logs in through an SmtpSession. Store and
 * login answer through callbacks, by which time another account may be selected or the pane
 * hidden.
 */
#include "mailing/AccountPreferencesViewController.h"

#include "core/GlobalLoc.h"
#include "core/StoredFormats.h"
#include "core/ToolBox.h"
#include "foundation/Defaults.h"
#include "mail/SmtpSession.h"
#include "mailing/AccountStore.h"
#include "mailing/MailingWindowController.h"
#include "mailing/TableControllerAccount.h"
#include "controls/SCNumbersOnly.h"
#include "ui/NamedImage.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace {

using Field = AccountFields::Field;

// fieldOrder, labelKeys, labelY, fieldY, m_labels and m_fields share one index, and the loops
// count to 6. A new field needs an entry in each table, at the same place, and a higher count.
const Field fieldOrder[] = {Field::Fullname, Field::EmailAddress, Field::Username,
                            Field::Password, Field::Hostname,     Field::Port};
const char *const labelKeys[] = {"account-fullname", "account-email-address", "account-username",
                                 "account-password", "account-hostname",      "account-port"};
// Rows of labels and fields, top-down in points.
const int labelY[] = {47, 74, 114, 141, 168, 195};
const int fieldY[] = {45, 72, 112, 139, 166, 193};

// Set once the pane said that passwords are kept encrypted for want of a
// secret store; cleared when a store answers.
const QString encryptedNotedKey = QStringLiteral("accountPasswordsEncryptedNoted");

QString localized(const char *key)
{
    return GlobalLoc::localized(QString::fromLatin1(key));
}

// Every value of Field is in fieldOrder, so the 0 at the end only completes the function.
int indexOf(Field field)
{
    for (int i = 0; i < 6; ++i) {
        if (fieldOrder[i] == field)
            return i;
    }
    return 0;
}

} // namespace

AccountPreferencesViewController::AccountPreferencesViewController(QObject *parent)
    : PreferencesViewController(parent)
{
    // The error area is the lowest part: it starts at 220 and is 43 high, which ends at 263.
    setUsedHeight(263);
}

AccountPreferencesViewController::~AccountPreferencesViewController()
{
    // The base deletes a view no window holds; a field losing the focus on
    // the way out must not write through the account store already gone.
    if (isViewLoaded()) {
        for (QLineEdit *edit : std::as_const(m_fields))
            edit->disconnect(this);
    }
}

QString AccountPreferencesViewController::toolbarItemLabel() const
{
    return localized("Accounts");
}

QWidget *AccountPreferencesViewController::loadView()
{
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("AccountPreferencesView"));
    view->resize(int(usedWidth()), int(usedHeight()));
    // The table keeps to this store by reference, so the store is made first. It is also declared
    // first in the class, and so outlives the table on destruction.
    m_store = std::make_unique<AccountStore>(*toolBox());
    m_table = std::make_unique<TableControllerAccount>(*m_store, *this, view);

    m_title = new QLabel(localized("account-mail-server"), view);
    for (int i = 0; i < 6; ++i) {
        auto *label = new QLabel(localized(labelKeys[i]) + QLatin1Char(':'), view);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto *edit = new QLineEdit(view);
        edit->setObjectName(QString::fromLatin1(labelKeys[i]));
        m_labels.append(label);
        m_fields.append(edit);
        // editingFinished comes with Return or when the field loses the focus, not with each key.
        // Text still being typed is therefore not in the record yet; commitEditing fetches it.
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] { applyEditedField(edit); });
    }
    field(Field::Password)->setEchoMode(QLineEdit::Password);
    field(Field::Port)->setValidator(new SCNumbersOnly(field(Field::Port)));
    m_line = new QLabel(view);
    m_line->setFrameShape(QFrame::HLine);
    m_line->setFrameShadow(QFrame::Sunken);

    m_verify = new QPushButton(localized("account-verify"), view);
    m_verify->setObjectName(QStringLiteral("buttonVerify"));
    m_verify->adjustSize();
    m_verify->hide();
    connect(m_verify, &QPushButton::clicked, this, &AccountPreferencesViewController::buttonVerifyPressed);
    m_result = new QLabel(view);
    m_result->setObjectName(QStringLiteral("imageResult"));
    m_result->setFixedSize(20, 20);
    // A certificate failure or a server's reply can be far longer than the
    // three lines beside Verify: the label wraps inside a scroll area, and
    // its text can be selected and copied.
    m_errorArea = new QScrollArea(view);
    m_errorArea->setObjectName(QStringLiteral("scrollError"));
    m_errorArea->setFrameShape(QFrame::NoFrame);
    // The label is sized to its wrapped text here (fitErrorText): an area
    // that sizes it would keep it at the area's height and cut it off.
    m_errorArea->setWidgetResizable(false);
    m_errorArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_errorArea->viewport()->setAutoFillBackground(false);
    // Made without a parent because setWidget hands the label to the scroll area, which then owns
    // it.
    m_error = new QLabel;
    m_error->setObjectName(QStringLiteral("labelError"));
    m_error->setWordWrap(true);
    m_error->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont font = m_error->font();
    font.setPointSizeF(10);
    m_error->setFont(font);
    m_error->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_errorArea->setWidget(m_error);
    m_errorArea->hide();
    m_progress = new QProgressBar(view);
    // Twenty steps of 500 ms make 10 s, the default login timeout. The bar shows elapsed time, not
    // real progress; once full it ignores higher values and waits for verifyFinished.
    m_progress->setRange(0, 20);
    m_progress->setTextVisible(false);
    m_progress->hide();
    m_progressTimer = new QTimer(this);
    m_progressTimer->setInterval(500);
    connect(m_progressTimer, &QTimer::timeout, this, [this] { m_progress->setValue(m_progress->value() + 1); });
    return view;
}

void AccountPreferencesViewController::viewDidLoad()
{
    // The fields stay hidden until didChangeSelectionAccount brings an account.
    setFieldsVisible(false);
    layoutFields();
}

void AccountPreferencesViewController::layoutFields()
{
    m_title->setGeometry(216, 22, 314, 18);
    for (int i = 0; i < 6; ++i) {
        // The label's right edge is 126 + 200 = 326, six points before the fields at 332. Taking 2
        // from labelY puts label and field at the same top, for example 47 - 2 = 45 in the first
        // row.
        m_labels.at(i)->setGeometry(196 - 70, labelY[i] - 2, 200, 20);
        m_fields.at(i)->setGeometry(332, fieldY[i], 200, 22);
    }
    m_line->setGeometry(212, 101, 320, 2);
    // Verify ends where the fields begin, whatever the length of its translated text. Its width
    // must be settled before this, which adjustSize in loadView does.
    m_verify->move(332 - m_verify->width(), 222);
    m_progress->setGeometry(196, 230, 120, 8);
    m_result->move(336, 223);
    m_errorArea->setGeometry(360, 220, 186, 43);
    fitErrorText();
}

// Null while the view is not loaded, since m_fields is empty then.
QLineEdit *AccountPreferencesViewController::field(AccountFields::Field which) const
{
    return m_fields.value(indexOf(which));
}

void AccountPreferencesViewController::viewWillAppear()
{
    // Called for its effect: the table, store and widgets used below are created in loadView.
    view();
    m_shown = true;
    m_table->loadFirst();
    layoutFields();
    // Passwords kept encrypted while no secret store answered move into
    // one that answers now.
    m_store->moveToSecretStore(this, [this](bool storeAnswered, int moved) {
        if (!storeAnswered) {
            noteEncryptedPasswordsOnce();
            return;
        }
        // Forgetting that the note was shown lets it appear again if a later password has to be
        // kept encrypted.
        Defaults::remove(encryptedNotedKey);
        m_encryptedNotePending = false;
        if (moved > 0)
            refreshStoredPasswords();
    });
}

void AccountPreferencesViewController::noteEncryptedPasswordsOnce()
{
    if (Defaults::flag(encryptedNotedKey))
        return;
    // The pane can be the chosen one while its window is still hidden. The note is then left
    // pending for viewDidAppear, and the flag that it was shown is set only after this test.
    if (!m_shown || !m_errorArea->window()->isVisible()) {
        m_encryptedNotePending = true;
        return;
    }
    m_encryptedNotePending = false;
    Defaults::setInteger(encryptedNotedKey, 1);
    // The store's answer may come after a Verify that failed: its error
    // stays, with the note below it.
    const QString note = localized("account-password-encrypted");
    // isHidden asks for the label's own state, as showError and hideError set it, and not whether
    // its window is on screen. A failure "Login failed" becomes "Login failed", an empty line and
    // the note.
    const QString shown = m_error->isHidden() ? QString() : m_error->text();
    showError(shown.isEmpty() ? note : shown + QStringLiteral("\n\n") + note);
}

// Copies only the password text into the existing records, so unsaved edits in them stay and
// m_account still points to the same object as the list.
void AccountPreferencesViewController::refreshStoredPasswords()
{
    for (const std::shared_ptr<AccountObj> &account : m_table->accounts()) {
        if (const std::optional<AccountObj> row = m_store->accountWithId(account->accountId()))
            account->setPassword(row->password());
    }
}

void AccountPreferencesViewController::viewDidAppear()
{
    // Its window may be shown only after its pane was chosen.
    if (m_encryptedNotePending)
        QTimer::singleShot(0, this, [this] {
            if (m_encryptedNotePending)
                noteEncryptedPasswordsOnce();
        });
    // An account without an identifier gets no Edit button, as its fields are open from the start.
    if (m_account && !m_account->accountId().isEmpty())
        showEditButton();
}

void AccountPreferencesViewController::viewWillDisappear()
{
    // Must come before the fields become read-only, because applyEditedField ignores read-only
    // fields and the last typed text would be lost. done() keeps the same order.
    commitEditing();
    removeEditButtons();
    m_editing = false;
    m_shown = false;
    if (m_account && !m_account->accountId().isEmpty())
        setFieldsEditable(false);
}

bool AccountPreferencesViewController::commitEditing()
{
    // The focused field has not sent editingFinished yet, so its text is applied by hand before
    // the record is saved.
    if (auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget()); edit && m_fields.contains(edit))
        applyEditedField(edit);
    updateAccount();
    return true;
}

void AccountPreferencesViewController::edit()
{
    switchToDoneButton();
    // didChangeSelectionAccount reads this flag and keeps the fields open if the account is shown
    // again during editing.
    m_editing = true;
    setFieldsEditable(true);
}

void AccountPreferencesViewController::done()
{
    commitEditing();
    switchToEditButton();
    m_editing = false;
    setFieldsEditable(false);
}

// Has to run while m_account is still the old account, since commitEditing writes the focused
// field into that record and saves it.
void AccountPreferencesViewController::willChangeSelectionAccount()
{
    commitEditing();
    removeEditButtons();
    m_editing = false;
}

void AccountPreferencesViewController::didChangeSelectionAccount(const std::shared_ptr<AccountObj> &account)
{
    m_account = account;
    if (!account) {
        setFieldsVisible(false);
        return;
    }
    // setText does not emit editingFinished, so filling the fields writes nothing back into the
    // record.
    field(Field::Fullname)->setText(account->fullname());
    field(Field::EmailAddress)->setText(account->emailAddress());
    field(Field::Username)->setText(account->username());
    field(Field::Password)->setText(AccountFields::passwordPlaceholder(*account));
    field(Field::Hostname)->setText(account->hostname());
    field(Field::Port)->setText(QString::number(account->port()));
    setFieldsVisible(true);
    // No identifier means never saved: such an account can be edited at once, without Edit, and
    // starts in the address field.
    const bool isNew = account->accountId().isEmpty();
    setFieldsEditable(isNew || m_editing);
    updateVerifyVisibility();
    if (isNew)
        field(Field::EmailAddress)->setFocus();
    else
        showEditButton();
    // The result and error on show belong to the account selected before.
    showResult(QString());
    hideError();
}

void AccountPreferencesViewController::setFieldsEditable(bool editable)
{
    for (QLineEdit *edit : std::as_const(m_fields))
        edit->setReadOnly(!editable);
}

void AccountPreferencesViewController::setFieldsVisible(bool visible)
{
    for (QLabel *label : std::as_const(m_labels))
        label->setVisible(visible);
    for (QLineEdit *edit : std::as_const(m_fields))
        edit->setVisible(visible);
    // Only hiding is done here. Whether Verify may be shown depends on the account, which
    // updateVerifyVisibility checks.
    if (!visible)
        m_verify->hide();
}

void AccountPreferencesViewController::applyEditedField(QLineEdit *edit)
{
    if (!m_account || edit->isReadOnly())
        return;
    const Field which = fieldOrder[m_fields.indexOf(edit)];
    const AccountFields::Outcome outcome = AccountFields::applyEdit(*m_account, which, edit->text());
    // Setting the same text again would still move the cursor to the end and drop the undo
    // history.
    if (edit->text() != outcome.shownText)
        edit->setText(outcome.shownText);
    // The field must follow the record: left empty, it would clear the user name again when it is
    // next applied.
    if (outcome.usernameFilled)
        field(Field::Username)->setText(m_account->username());
    // A refused edit stored nothing, so an earlier verification result still holds and its image
    // stays.
    if (!outcome.refusal.isEmpty()) {
        showError(outcome.refusal);
    } else if (outcome.clearsVerification) {
        showResult(QString());
        hideError();
    }
    if (!outcome.changed)
        return;
    if (which == Field::Fullname || which == Field::EmailAddress)
        m_table->reloadTableView();
    updateVerifyVisibility();
}

void AccountPreferencesViewController::updateAccount()
{
    if (!m_account || !m_account->modified())
        return;
    // Read before saveAccount, which gives a new account its identifier.
    const bool wasNew = m_account->accountId().isEmpty();
    if (!m_store->saveAccount(*m_account)) {
        showError(localized("account-save-failed"));
        return;
    }
    // A first save gives the account its identifier: the pane opens on it
    // next time.
    if (wasNew && m_account == m_table->selectedAccount())
        StoredFormats::writeUserDefaultsStringValue(QStringLiteral("selectedAccountId"), m_account->accountId());
    if (m_account->pendingPassword()) {
        // The callback holds the record weakly, so waiting for the store does not keep a dropped
        // account alive. passwordStored then gets null, still reports an error and leaves the
        // field alone.
        const std::weak_ptr<AccountObj> saved = m_account;
        m_store->storePassword(m_account, this, [this, saved](const AccountStore::PasswordStored &stored) {
            passwordStored(saved.lock(), stored);
        });
    }
    m_table->reloadTableView();
    if (MailingWindowController *mailing = toolBox()->mailingViewController())
        mailing->refreshTab5();
}

void AccountPreferencesViewController::showError(const QString &text)
{
    m_error->setText(text);
    // Words longer than the area (a host name, a certificate's digest) are
    // cut at the edge; the tool tip holds them whole.
    m_error->setToolTip(text);
    m_error->show();
    fitErrorText();
    // An earlier, longer text may have been scrolled down; the new one is to be read from its
    // start.
    m_errorArea->verticalScrollBar()->setValue(0);
    m_errorArea->show();
}

void AccountPreferencesViewController::fitErrorText()
{
    // As high as the text wrapped to the area's width; where that is more
    // than the area shows, the scroll bar takes its room and the text is
    // wrapped again beside it.
    int width = m_errorArea->width();
    int height = m_error->heightForWidth(width);
    // In the 186 by 43 area a text 90 high needs the scroll bar. If that is 14 wide, the text is
    // wrapped again at 172 and may grow higher.
    if (height > m_errorArea->height()) {
        width -= m_errorArea->verticalScrollBar()->sizeHint().width();
        height = m_error->heightForWidth(width);
    }
    // A label without text answers -1 for its height, as after hideError; the limit turns that
    // into 0.
    m_error->resize(width, std::max(height, 0));
}

void AccountPreferencesViewController::hideError()
{
    m_error->clear();
    m_error->setToolTip(QString());
    m_error->hide();
    m_errorArea->hide();
}

void AccountPreferencesViewController::passwordStored(const std::shared_ptr<AccountObj> &account,
                                                      const AccountStore::PasswordStored &stored)
{
    if (!stored.ok) {
        showError(stored.error);
        return;
    }
    if (stored.encrypted)
        noteEncryptedPasswordsOnce();
    else {
        Defaults::remove(encryptedNotedKey);
        m_encryptedNotePending = false;
    }
    // The field shows the stored password's placeholder again, unless the
    // user is typing in it.
    QLineEdit *password = field(Field::Password);
    // Another account may have been selected while the store was working, and a password still
    // pending is one the field has to go on showing.
    if (account && account == m_account && !account->pendingPassword() && !password->hasFocus())
        password->setText(AccountFields::passwordPlaceholder(*account));
}

void AccountPreferencesViewController::updateVerifyVisibility()
{
    m_verify->setVisible(m_account && AccountFields::canVerify(*m_account));
}

// An empty name clears the image. m_resultName is kept beside it because the pixmap cannot tell
// which image it came from.
void AccountPreferencesViewController::showResult(const QString &imageName)
{
    m_resultName = imageName;
    m_result->setPixmap(imageName.isEmpty() ? QPixmap()
                                            : NamedImage::pixmap(imageName).scaled(20, 20, Qt::KeepAspectRatio,
                                                                                   Qt::SmoothTransformation));
}

void AccountPreferencesViewController::buttonVerifyPressed()
{
    // Puts text still in the focused field into the record and saves it, so that the login uses
    // what the user sees.
    commitEditing();
    if (!m_account)
        return;
    showResult(QString());
    // Hidden while the check runs, so it cannot be pressed twice; the progress bar is shown in its
    // place.
    m_verify->hide();
    hideError();
    m_progress->setValue(1);
    m_progress->show();
    m_progressTimer->start();

    const std::weak_ptr<AccountObj> verified = m_account;
    m_store->readPassword(*m_account, this, [this, verified](const AccountStore::PasswordRead &read) {
        const std::shared_ptr<AccountObj> account = verified.lock();
        if (!account)
            return;
        if (!read.password) {
            verifyFinished(false, read.error);
            return;
        }
        SmtpAccount smtp = account->smtpAccount(*read.password);
        // The bar's 20 steps are fixed, so with a timeout other than 10 s it no longer fits the
        // time allowed.
        smtp.timeoutMilliseconds = m_verifyTimeout;
        // The session is a member because the login goes on after this callback has returned. A
        // new check replaces the session of the one before.
        m_session = std::make_unique<SmtpSession>(smtp);
        m_session->checkAccount(this, [this](const SmtpResult &result) { verifyFinished(result.ok(), result.errorText); });
    });
}

void AccountPreferencesViewController::verifyFinished(bool ok, const QString &error)
{
    m_progressTimer->stop();
    m_progress->hide();
    if (ok) {
        showResult(QStringLiteral("okBlue"));
        // After a success Verify stays hidden until an edit that changes the record, or a new
        // selection, calls updateVerifyVisibility.
        m_verify->hide();
        if (QWidget *focused = QApplication::focusWidget(); focused && view()->isAncestorOf(focused))
            focused->clearFocus();
        return;
    }
    showResult(QStringLiteral("failed7"));
    showError(error);
    // After a failure Verify comes back for another try, provided host name and user name are
    // still set.
    updateVerifyVisibility();
}
