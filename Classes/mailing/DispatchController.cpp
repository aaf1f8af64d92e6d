/*
 * Takes a mailing from the send command to a running DispatchRun and reports back to the message
 * tab. continue5() copies the mailing into m_setup; for SMTP the password and a login check
 * follow, while the mail program path goes straight to confirm(). The answer there sets the batch
 * size and calls launch(), which gathers the files and starts the run. showPause() then asks
 * between batches, and runFinished() puts the tab back in order. m_checking covers the wait for
 * password and login, m_run the run itself.
 */
#include "mailing/DispatchController.h"

#include "core/FileUtils.h"
#include "core/GlobalLoc.h"
#include "core/StoredFormats.h"
#include "core/ToolBox.h"
#include "mail/SmtpSession.h"
#include "mailing/AccountStore.h"
#include "mailing/DispatchFiles.h"
#include "mailing/MessageTab.h"
#include "mailing/SendLog.h"
#include "mailing/TableMailingObj.h"
#include "ui/AlertSheet.h"

#include <QDir>
#include <QProgressBar>
#include <QPushButton>

namespace {

QString localized(const char *key)
{
    return GlobalLoc::localized(QString::fromLatin1(key));
}

QString capitalised(QString text)
{
    if (!text.isEmpty())
        text[0] = text.at(0).toUpper();
    return text;
}

} // namespace

// The log is held by a shared pointer and handed to the run, since windowClosing() lets a run
// outlive this controller.
DispatchController::DispatchController(ToolBox &toolBox, QObject *parent)
    : QObject(parent)
    , m_toolBox(toolBox)
    , m_log(std::make_shared<SendLog>(FileUtils::dataFilePath(QStringLiteral("log_mail.txt"))))
{
}

DispatchController::~DispatchController() = default;

void DispatchController::alert(const QString &title, const QString &message)
{
    m_toolBox.alertTitleMessageWindow(title, message, window ? window() : nullptr);
}

// Texts, lists and range are copied here, so later edits of the mailing do not reach this
// dispatch. The attachment and photo files themselves are gathered only in launch().
void DispatchController::continue5(const TableMailingObj &mailing, const RecipientLists &lists,
                                   const MailingSplit::Settings &split, MessageTab &tab)
{
    if (isSending() || m_checking || refusedWhileImporting())
        return;
    m_setup = DispatchRun::Setup();
    m_tab = &tab;
    m_setup.path = mailing.accountType() == 1 ? DispatchRun::Path::Smtp : DispatchRun::Path::MailProgram;
    m_setup.mailingName = mailing.name();
    m_setup.subject = mailing.subject();
    m_setup.message = mailing.message();
    m_setup.isHtml = mailing.isHtml();
    m_setup.lists = lists;
    m_setup.split = split;
    m_setup.rangeActive = tab.rangeActive();
    m_setup.rangeFrom = tab.rangeFrom();
    m_setup.rangeTo = tab.rangeTo();
    // Counts the whole mailing, whatever range is set; confirm() works out the number for the
    // range.
    m_numberOfEmails = MailingSplit::numberOfEmails(lists, split);
    m_sizePhoto = mailing.sizePhoto() > 0 ? mailing.sizePhoto() : 100;
    m_attach = mailing.attach();
    m_photos = mailing.photos();
    if (m_setup.path == DispatchRun::Path::MailProgram) {
        confirm();
        return;
    }
    const std::optional<AccountObj> account = tab.currentAccount();
    if (!account)
        return;
    m_setup.sender = MailAddress{account->fullname(), account->senderMailbox()};
    m_setup.accountDescription = account->description();
    // Set before the password is asked for, so that a second call is turned away during the wait.
    // It stays set through login() until the result is in.
    m_checking = true;
    showProgress(0, 0);
    if (sendingChanged)
        sendingChanged(true);
    // The password comes from the desktop's secret store, which answers
    // later.
    AccountStore(m_toolBox).readPassword(*account, this, [this, account = *account](const AccountStore::PasswordRead &read) {
        if (!read.password) {
            m_checking = false;
            if (sendingChanged)
                sendingChanged(false);
            alert(localized("Error"), QStringLiteral("%1\n\n%2").arg(account.description(), read.error));
            return;
        }
        login(account.smtpAccount(*read.password), account.description());
    });
}

void DispatchController::login(const SmtpAccount &smtp, const QString &description)
{
    m_session = std::make_shared<SmtpSession>(smtp);
    m_session->checkAccount(this, [this, description](const SmtpResult &result) {
        // cancelSending() clears m_checking, so a result that still arrives afterwards must not
        // bring up the question.
        if (!m_checking)
            return;
        m_checking = false;
        hideProgress();
        if (sendingChanged)
            sendingChanged(false);
        if (!result.ok()) {
            alert(localized("Error"), QStringLiteral("%1\n\n%2").arg(description, result.errorText));
            return;
        }
        confirm();
    });
}

void DispatchController::confirm()
{
    const bool smtp = m_setup.path == DispatchRun::Path::Smtp;
    // Both ends of the range count: 11 to 20 is 20 - 11 + 1 = 10 e-mails.
    const qint64 n = m_setup.rangeActive ? m_setup.rangeTo - m_setup.rangeFrom + 1 : m_numberOfEmails;
    AlertSheet::Content content;
    content.style = AlertSheet::Style::Warning;
    content.messageText = localized(smtp ? (n == 1 ? "mailing-send-email" : "mailing-send-emails")
                                         : (n == 1 ? "mailing-prepare-email" : "mailing-prepare-emails"));
    // The compose windows get To, Cc and Bcc: there is no loss to warn of.
    QString text = QStringLiteral("%1 %2").arg(n).arg(DispatchRun::textEmail(n));
    if (n > 1)
        text += QStringLiteral("\n\n(%1 = 1 %2)").arg(localized("compose-test"), DispatchRun::textEmail(1));
    content.informativeText = text;
    // With a step of 1 the SMTP path can never meet the condition for batches below, so its
    // question offers only OK, test and Cancel.
    m_setup.mailStep = smtp ? 1 : DispatchRun::mailStepFor(m_numberOfEmails);
    const qint64 first = m_setup.rangeActive ? m_setup.rangeFrom : 1;
    // The first batch, for the button's text. A range of 11 to 35 out of 40 with a step of 10
    // gives 11 - 20; the end of the mailing and of the range cap it.
    qint64 last = std::min(first + m_setup.mailStep - 1, m_numberOfEmails);
    if (m_setup.rangeActive)
        last = std::min(last, m_setup.rangeTo);
    const bool batches = m_setup.mailStep >= 2 && m_setup.mailStep < n;
    if (batches) {
        content.buttons = {QStringLiteral("%1 %2 - %3").arg(capitalised(localized("compose-emails"))).arg(first).arg(last),
                           QStringLiteral("%1, %2").arg(GlobalLoc::text(QStringLiteral("OK")), localized("settings-all-sources")),
                           localized("compose-test"), GlobalLoc::text(QStringLiteral("Cancel"))};
    } else {
        content.buttons = {GlobalLoc::text(QStringLiteral("OK")), localized("compose-test"),
                           GlobalLoc::text(QStringLiteral("Cancel"))};
    }
    // Cancel is last in both sets of buttons, so Escape is button 3 with batches and button 2
    // without.
    content.escapeButton = int(content.buttons.size()) - 1;
    QPointer<DispatchController> self(this);
    AlertSheet::beginSheetModalForWindow(window ? window() : nullptr, content, [self, batches](int button) {
        if (!self)
            return;
        if (batches) {
            // Sending all at once means a step as large as the mailing, so that no further batch
            // is left to ask about. The lower limit keeps the step from becoming 0.
            if (button == 1)
                self->m_setup.mailStep = std::max<qint64>(1, self->m_numberOfEmails);
            if (button <= 1)
                self->launch(false);
            else if (button == 2)
                self->launch(true);
        } else if (button == 0) {
            // Button numbers differ here: 0 is all and 1 is the test. The step of 1 set for SMTP
            // is replaced as well.
            self->m_setup.mailStep = std::max<qint64>(1, self->m_numberOfEmails);
            self->launch(false);
        } else if (button == 1) {
            self->launch(true);
        }
    });
}

bool DispatchController::refusedWhileImporting()
{
    if (!DispatchFiles::importRunning())
        return false;
    alert(localized("Error"), localized("mailing-import-running"));
    return true;
}

void DispatchController::launch(bool test)
{
    // An import may have started while the question was open.
    if (isSending() || refusedWhileImporting())
        return;
    // A copy, so that the test flag and the test address stay out of m_setup.
    DispatchRun::Setup setup = m_setup;
    setup.test = test;
    if (test) {
        setup.testAddress = StoredFormats::getUserDefaultsString(QStringLiteral("test-email-address"));
        // Checked before any files are touched, so a test without an address leaves the compose
        // folder as it was.
        if (setup.testAddress.isEmpty()) {
            alert(localized("compose-test"), localized("mailing-no-test-address"));
            return;
        }
    }
    DispatchFiles files = DispatchFiles::collect(m_attach, m_photos);
    if (setup.path == DispatchRun::Path::MailProgram) {
        // Photos go to the mail program as files of their own; the last
        // run's copies are no longer needed by then.
        const QString folder = FileUtils::dataFilePath(QStringLiteral("compose"));
        // Has to come before the copying: the photos and the attach folder lie inside this folder
        // and would be deleted with it.
        QDir(folder).removeRecursively();
        files.scalePhotosInto(folder, m_sizePhoto);
        files.copyAttachmentsInto(QDir(folder).filePath(QStringLiteral("attach")));
    }
    // Photos come first and attachments after them; the two counts below tell where one part ends.
    // The lists are read only now, after the mail program path may have replaced their files by
    // copies.
    setup.files = files.photos + files.attachments;
    setup.photoCount = files.photos.size();
    setup.attachmentCount = files.attachments.size();
    setup.warnings = files.warnings;

    auto *run = new DispatchRun(setup, m_log, this);
    run->setSession(m_session);
    m_run = run;
    connect(run, &DispatchRun::progress, this, [this, run] {
        // Ignores a run that is no longer the current one, so it cannot overwrite the progress of
        // its successor.
        if (m_run != run)
            return;
        if (m_sendLog)
            m_sendLog->setText(run->progressText());
        showProgress(run->numberOfSent(), run->toSendEmails());
    });
    connect(run, &DispatchRun::pauseRequested, this, &DispatchController::showPause);
    connect(run, &DispatchRun::finished, this, &DispatchController::runFinished);
    // The deletion waits for the event loop, so runFinished() can still read the result from the
    // run.
    connect(run, &DispatchRun::finished, run, &QObject::deleteLater);
    if (m_sendLog) {
        m_sendLog->setEnabled(false);
        m_sendLog->setStyleSheet(QString());
        m_sendLog->setText(run->progressText());
    }
    showProgress(0, run->toSendEmails());
    if (sendingChanged)
        sendingChanged(true);
    // Started last, because its signals need the connections above and the tab already shows the
    // run as under way.
    run->start();
}

void DispatchController::showPause(qint64 first, qint64 last)
{
    DispatchRun *run = m_run;
    if (!run)
        return;
    QString title = localized("mailing-prepare-emails");
    // The same text serves as a question in confirm(). Here it is a plain title, so the question
    // marks go, the inverted Spanish one too.
    title.remove(QLatin1Char('?'));
    title.remove(QChar(0xBF));
    AlertSheet::Content content;
    content.messageText = title;
    content.informativeText = QStringLiteral("%1 / %2 %3").arg(run->numberOfSent()).arg(run->toSendEmails()).arg(DispatchRun::textEmail(run->toSendEmails()));
    // With a single e-mail in the next batch the button names just that one, and the choice of
    // sending all is left out.
    const bool one = first == last;
    if (one)
        content.buttons = {QStringLiteral("%1 %2").arg(capitalised(localized("compose-email"))).arg(first),
                           GlobalLoc::text(QStringLiteral("Cancel"))};
    else
        content.buttons = {QStringLiteral("%1 %2 - %3").arg(capitalised(localized("compose-emails"))).arg(first).arg(last),
                           localized("settings-all-sources"), GlobalLoc::text(QStringLiteral("Cancel"))};
    content.escapeButton = int(content.buttons.size()) - 1;
    // The answer concerns the run alone, which may have ended while the sheet was open.
    QPointer<DispatchRun> target(run);
    AlertSheet::beginSheetModalForWindow(window ? window() : nullptr, content, [target, one](int button) {
        if (!target)
            return;
        if (button == 0)
            target->goOn(false);
        else if (!one && button == 1)
            target->goOn(true);
        else
            target->cancel();
    });
}

void DispatchController::showProgress(qint64 done, qint64 total)
{
    QProgressBar *bar = m_tab ? m_tab->sendProgress() : nullptr;
    if (!bar)
        return;
    // No total yet (the login check): a busy bar.
    bar->setRange(0, int(std::min<qint64>(total, 1 << 30)));
    // QProgressBar ignores a value above its maximum, so done is held at total.
    bar->setValue(int(std::min(done, total)));
    bar->show();
}

void DispatchController::hideProgress()
{
    if (QProgressBar *bar = m_tab ? m_tab->sendProgress() : nullptr)
        bar->hide();
}

void DispatchController::runFinished()
{
    // The run is taken from the signal, so this works only as a slot; a direct call finds no
    // sender and returns.
    auto *run = qobject_cast<DispatchRun *>(sender());
    if (!run)
        return;
    hideProgress();
    if (m_sendLog) {
        m_sendLog->setText(run->statusText().isEmpty() ? localized("mailing-log") : run->statusText());
        m_sendLog->setStyleSheet(run->hasError() ? QStringLiteral("color: #d0021b") : QString());
        m_sendLog->setEnabled(true);
        m_sendLog->setDefault(true);
        m_sendLog->setFocus();
    }
    if (sendingChanged)
        sendingChanged(false);
    // A value above 0 is the first e-mail still to go. With 31 and a last e-mail of 50, the tab's
    // range becomes 31 to 50, ready for the next start.
    if (run->resumeFrom() > 0 && m_tab) {
        // Sending the same range again would reach the accepted e-mails'
        // recipients twice: the range moves on to the first one that did
        // not go out.
        m_tab->setSendRange(run->resumeFrom(), run->lastEmail());
        alert(run->statusText(), GlobalLoc::localized(QStringLiteral("mailing-continue-from"))
                                     .arg(run->numberOfSent())
                                     .arg(run->toSendEmails())
                                     .arg(DispatchRun::textEmail(run->toSendEmails()))
                                     .arg(run->resumeFrom()));
    }
}

void DispatchController::cancelSending()
{
    // During the login check there is no run to cancel yet. m_checking is cleared before
    // cancelRunning(), so an answer set off by it is already ignored in login().
    if (m_checking && m_session) {
        // The login check may wait minutes for a silent server.
        m_checking = false;
        m_session->cancelRunning();
        hideProgress();
        if (sendingChanged)
            sendingChanged(false);
        return;
    }
    // The tab is not reset here; that happens in runFinished() once the run reports its end.
    if (m_run)
        m_run->cancel();
}

void DispatchController::windowClosing()
{
    if (!m_run || !m_run->isRunning())
        return;
    // The run ends its e-mail under way on its own and frees itself.
    m_run->setParent(nullptr);
    m_run->cancel();
}
