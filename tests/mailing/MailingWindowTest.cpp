/*
 * Drives the mailing window as a user would, from naming a mailing through its recipients and
 * message to sending. Each test fills the fixture's fresh database, opens the window on a tab,
 * presses its buttons and then checks both the controls and the stored rows, which are read over a
 * separate connection. The mailing a window works on is the one whose run number is in the user
 * defaults, so that is written before opening. Much of the work finishes in the event loop, hence
 * the many waits. Sending goes to a test server on this machine.
 */
#include "MailingFixture.h"
#include "WaitFor.h"

#include "core/GlobalLoc.h"
#include "core/StoredFormats.h"
#include "core/Translations.h"
#include "mailing/MailingFormats.h"
#include "mailing/MailingWindowControllerImpl.h"
#include "mailing/AccountStore.h"
#include "mailing/DispatchController.h"
#include "mailing/MessageTab.h"
#include "mailing/AttachPool.h"
#include "mailing/AttachWindowController.h"
#include "mailing/DispatchFiles.h"
#include "mailing/MessageWindowController.h"
#include "mailing/PhotoPool.h"
#include "person/PhotoWindowController.h"
#include "controls/SCTextViewCP.h"
#include "mailing/RecipientsTab.h"
#include "mailing/SendLog.h"
#include "core/FileUtils.h"
#include "SmtpTestServer.h"
#include "mailing/TableNamesController.h"
#include "mailing/TableRecipientsController.h"
#include "ui/AlertSheet.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMainWindow>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QToolButton>

using vendaro::test::waitFor;

// Adds the window to the fixture's services object and database. A test opens one mailing window
// at a time, and the helpers below work on that one.
class MailingWindowTest : public MailingFixture
{
protected:
    void SetUp() override
    {
        MailingFixture::SetUp();
        // The program registers the photo window at start.
        PhotoWindowController::registerAsMailingPhotoWindow();
    }
    void TearDown() override
    {
        // The window was opened on the fixture's services object, so it goes before the base class
        // tears down. The pointer is null when a test has already closed the window, which avoids
        // a second delete.
        if (controller)
            delete controller.data();
        QApplication::processEvents();
        MailingFixture::TearDown();
    }

    MailingWindowControllerImpl *open(qint64 tab)
    {
        controller = MailingWindowControllerImpl::openWithTab(box.get(), tab);
        // The condition is never true, so this runs the event loop for the full 50 ms and lets
        // work queued by opening the window take place.
        waitFor([] { return false; }, 50);
        return controller;
    }

    // Finds alerts below the mailing window; visibleAlert searches the other windows as well. The
    // loop variable hides the fixture's services object of the same name. Hidden boxes are passed
    // over, as an answered one may still exist.
    QMessageBox *sheet() const
    {
        if (!controller || !controller->window())
            return nullptr;
        for (QMessageBox *box : controller->window()->findChildren<QMessageBox *>()) {
            if (box->isVisible())
                return box;
        }
        return nullptr;
    }

    // Read from the user defaults, not from the window, so it shows what was stored; -1 means that
    // no mailing is selected.
    static qint64 selectedRun() { return StoredFormats::getUserDefaultsInt(QStringLiteral("selectedMailingRunNr")); }
    MessageTab *openClubOnTab5();
    // The club mailing sends through an account on the test server; false
    // when the account could not be saved.
    bool sendClubThroughServer(const SmtpTestServer &server, const QString &fullname = QString());
    // The window on the message tab with the selected mailing loaded, as the
    // review leaves it; false when the window never reached its tabs.
    bool openLoadedOnTab5();

    // Becomes null by itself when the window deletes its controller, which tests use to wait for
    // the end of a close.
    QPointer<MailingWindowControllerImpl> controller;
};

TEST_F(MailingWindowTest, AnEmptyTableGivesOneSelectedMailingNamedAfterTheProduct)
{
    open(1);
    TableNamesController *names = controller->tableNamesController();
    // The table starts empty, so the window itself has to create run 1 and select it.
    ASSERT_TRUE(waitFor([&] { return selectedRun() == 1; }));
    // The first mailing comes with a name ready, whereas one made by addRow opens for naming.
    EXPECT_FALSE(names->isEditing());
    EXPECT_EQ(rows(QStringLiteral("select nrrun, txname, nrtype, photosize from tableMailing")),
              QStringList({QStringLiteral("1|Vendaro|2|100")}));
    EXPECT_EQ(controller->tableMailingObj().name(), QStringLiteral("Vendaro"));
    EXPECT_TRUE(names->removeButton()->isEnabled());
    EXPECT_TRUE(controller->buttonContinue()->isEnabled());
}

TEST_F(MailingWindowTest, CancelWhileNamingANewMailingRemovesItUnlessItIsTheOnlyOne)
{
    exec(QStringLiteral("insert into tableMailing (nrrun, txname, txtimestamp, nrok) values "
                        "(7, 'It''s stored', '2020-01-01 10:00:00 +0000', 0)"));
    open(1);
    TableNamesController *names = controller->tableNamesController();
    names->addRow();
    // Editing starts from the event loop after addRow returns. Cancelling before that would not be
    // a cancel while naming.
    ASSERT_TRUE(waitFor([&] { return names->isEditing(); }));
    EXPECT_EQ(names->mailings().size(), 2);
    // The same button closes the window at other times; during naming it takes back just the new
    // row, and run 7 stays.
    controller->cancel();
    EXPECT_EQ(names->mailings().size(), 1);
    EXPECT_EQ(rows(QStringLiteral("select nrrun from tableMailing")), QStringList({QStringLiteral("7")}));
    ASSERT_TRUE(controller->window()->isVisible()) << "Cancel while naming keeps the window";

    // The only mailing stays, under the localised "name".
    names->executeDeleteRow(0);
    // With the last mailing gone there is nothing to select or remove.
    EXPECT_EQ(selectedRun(), -1);
    EXPECT_FALSE(names->removeButton()->isEnabled());
    names->addRow();
    ASSERT_TRUE(waitFor([&] { return names->isEditing(); }));
    controller->cancel();
    // The new mailing is the only one now, so Cancel ends the naming but keeps the row. It has run
    // number 1, not 8: numbering starts again once the table is empty.
    ASSERT_EQ(names->mailings().size(), 1);
    EXPECT_EQ(rows(QStringLiteral("select nrrun, txname from tableMailing")),
              QStringList({QStringLiteral("1|") + GlobalLoc::localized(QStringLiteral("name"))}));
}

TEST_F(MailingWindowTest, RenamingBindsTheNameAndDeletingAsksOnlyWhenThereAreRecipients)
{
    // Run 2 gets one recipient row and run 1 none, which decides further down whether deleting
    // asks first.
    exec(QStringLiteral("insert into tableMailing (nrrun, txname, txtimestamp, nrok) values "
                        "(1, 'Old', '2020-01-01 10:00:00 +0100', 0), (2, 'With', '2020-01-01 09:30:00 +0000', 3);"
                        "insert into tableMailDet (nrrun, uidPerson, aon, statePerson) values (2, 'p', '', 1)"));
    open(1);
    TableNamesController *names = controller->tableNamesController();
    // 09:30 UTC is later than 10:00 at +0100: the parsed times order the list.
    ASSERT_EQ(names->mailings().size(), 2);
    EXPECT_EQ(names->mailings().first().name(), QStringLiteral("With"));

    // Row 1 is run 1, as "With" sorts first. Setting the cell's text stores it at once, and the
    // quotes would break the statement if the name were pasted into the SQL.
    names->tableView()->item(1, 0)->setText(QStringLiteral("O'Neil's list"));
    EXPECT_EQ(rows(QStringLiteral("select txname from tableMailing where nrrun=1")),
              QStringList({QStringLiteral("O'Neil's list")}));
    // An empty name is replaced by the localised word for "name", so no mailing is left nameless.
    names->tableView()->item(1, 0)->setText(QString());
    EXPECT_EQ(rows(QStringLiteral("select txname from tableMailing where nrrun=1")),
              QStringList({GlobalLoc::localized(QStringLiteral("name"))}));

    names->selectRow(0);
    names->deleteRow(true);
    ASSERT_TRUE(waitFor([&] { return sheet() != nullptr; }));
    // Button 1 declines and both mailings stay. Button 0, pressed below, deletes the mailing
    // together with its recipient rows.
    AlertSheet::pressButton(sheet(), 1);
    EXPECT_EQ(rows(QStringLiteral("select count(*) from tableMailing")), QStringList({QStringLiteral("2")}));
    names->selectRow(0);
    names->deleteRow(true);
    ASSERT_TRUE(waitFor([&] { return sheet() != nullptr; }));
    AlertSheet::pressButton(sheet(), 0);
    EXPECT_EQ(rows(QStringLiteral("select nrrun from tableMailing")), QStringList({QStringLiteral("1")}));
    EXPECT_TRUE(rows(QStringLiteral("select * from tableMailDet")).isEmpty());

    names->selectRow(0);
    names->deleteRow(true);
    // Checked without waiting, because the row has to be gone by the time deleteRow returns.
    EXPECT_EQ(sheet(), nullptr) << "no recipients, no question";
    EXPECT_TRUE(rows(QStringLiteral("select * from tableMailing")).isEmpty());
}

namespace {

// 25 recipients in To of run 3, which becomes the selected mailing.
void insertClubRecipients(const std::function<void(const QString &)> &exec)
{
    // The entries set just the address, so the defaults for send type and state must mean To and
    // found for all 25 to count. Padded numbers keep m00 to m24 in order when sorted.
    for (int i = 0; i < 25; ++i) {
        MailingAonObj entry;
        entry.setValue(QStringLiteral("m%1@x.org").arg(i, 2, 10, QLatin1Char('0')));
        // The address text goes into the statement unescaped, so it must not contain a single
        // quote.
        exec(QStringLiteral("insert into tableMailDet (nrrun, uidPerson, aon, statePerson) values (3, 'p%1', '%2', 1)")
                 .arg(i)
                 .arg(MailingFormats::aonString({entry})));
    }
    // Has to be written before the window opens, which takes its mailing from here.
    StoredFormats::writeUserDefaultsIntValue(QStringLiteral("selectedMailingRunNr"), 3);
}

// Run 3 "Club" with 25 recipients in To, 10 per e-mail: three e-mails.
void insertClubMailing(const std::function<void(const QString &)> &exec)
{
    // The message holds three real line feeds in a row; the preview tests depend on them.
    exec(QStringLiteral("insert into tableMailing (nrrun, txname, txtimestamp, split, subject, message) values "
                        "(3, 'Club', '2020-01-01 10:00:00 +0000', '1/10', 'News', 'Hello\n\n\nall')"));
    insertClubRecipients(exec);
}

} // namespace

TEST_F(MailingWindowTest, RecipientsTabSplitsTwentyFiveRecipientsIntoThreeEmailsAndCopiesAPage)
{
    exec(QStringLiteral("insert into tableMailing (nrrun, txname, txtimestamp, split) values "
                        "(3, 'Club', '2020-01-01 10:00:00 +0000', '1/10')"));
    insertClubRecipients([](const QString &sql) { exec(sql); });
    open(4);
    ASSERT_TRUE(waitFor([&] { return controller->tabCurrent() == QLatin1String("tab4"); }));
    RecipientsTab *tab = controller->recipientsTab();
    EXPECT_EQ(tab->numberOfEmails(), 3);
    // This 25 is the slider's position for 10 out of 25 recipients, not the number of recipients.
    EXPECT_EQ(tab->maxSlider()->value(), 25);
    EXPECT_EQ(tab->maxText()->text(), QStringLiteral("10"));
    EXPECT_EQ(tab->pageText()->text(), QStringLiteral("1/3"));
    EXPECT_EQ(tab->table()->tableView()->rowCount(), 10);

    tab->nextPageButton()->click();
    EXPECT_EQ(tab->pageText()->text(), QStringLiteral("2/3"));
    // Copies the page on show, here m10 to m19, and not the whole list.
    tab->buttonCopyPressed();
    QStringList expected;
    for (int i = 10; i < 20; ++i)
        expected.append(QStringLiteral("m%1@x.org").arg(i, 2, 10, QLatin1Char('0')));
    EXPECT_EQ(QApplication::clipboard()->text(), expected.join(QStringLiteral(", ")));
    tab->nextPageButton()->click();
    EXPECT_EQ(tab->table()->tableView()->rowCount(), 5);

    // The slider's step 15 is stored with the split.
    tab->maxSlider()->setValue(50);
    EXPECT_EQ(tab->maxText()->text(), QStringLiteral("15"));
    EXPECT_EQ(tab->numberOfEmails(), 2);
    EXPECT_EQ(rows(QStringLiteral("select split from tableMailing where nrrun=3")), QStringList({QStringLiteral("1/15")}));
    // Switching the split off stores 0 but keeps the 15 beside it, so the maximum is not lost.
    tab->splitSwitch()->setChecked(false);
    EXPECT_EQ(tab->numberOfEmails(), 1);
    EXPECT_EQ(rows(QStringLiteral("select split from tableMailing where nrrun=3")), QStringList({QStringLiteral("0/15")}));
}

// The club mailing's window, as the review leaves it, on the message tab.
MessageTab *MailingWindowTest::openClubOnTab5()
{
    // Inserts the club rows itself, so a test calling this must not insert them as well. It
    // returns null when the recipients tab never comes up.
    insertClubMailing([](const QString &sql) { exec(sql); });
    open(4);
    if (!waitFor([&] { return controller->tabCurrent() == QLatin1String("tab4"); }))
        return nullptr;
    controller->showTab5();
    return controller->messageTab();
}

// The club mailing must be in the table already, since the last step updates its row. Without a
// full name the account keeps its default one.
bool MailingWindowTest::sendClubThroughServer(const SmtpTestServer &server, const QString &fullname)
{
    AccountStore accounts(*box);
    AccountObj account;
    if (!fullname.isEmpty())
        account.setFullname(fullname);
    account.setEmailAddress(QStringLiteral("sender@example.org"));
    account.setUsername(server.options().user);
    account.setPassword(accounts.encryptPassword(server.options().password));
    account.setHostname(QStringLiteral("localhost"));
    account.setPort(server.port());
    account.setModified(true);
    if (!accounts.saveAccount(account))
        return false;
    // Ties run 3 to the account. This has to happen before the window loads the mailing, so tests
    // call this helper first.
    exec(QStringLiteral("update tableMailing set accountType=1 where nrrun=3"));
    return true;
}

bool MailingWindowTest::openLoadedOnTab5()
{
    open(4);
    if (!waitFor([&] { return controller->tabCurrent() == QLatin1String("tab4"); }))
        return false;
    // Unlike openClubOnTab5, this inserts nothing and loads the stored mailing before changing
    // tabs, so the account set on the row is part of the record that gets sent.
    controller->loadMailingAndFill();
    controller->showTab5();
    return true;
}

TEST_F(MailingWindowTest, MessageTabStoresSubjectAndHtmlAndKeepsTheRangeInBounds)
{
    MessageTab *tab = openClubOnTab5();
    ASSERT_NE(tab, nullptr);
    // The three line feeds in a row show as one.
    EXPECT_EQ(tab->messagePreview()->text(), QStringLiteral("Hello\nall"));

    tab->subjectField()->setText(QStringLiteral("Dies ist ein Test"));
    tab->updateSubject();
    // This particular text is not taken as a subject: the row keeps "News". The next one is
    // stored, quote included.
    EXPECT_EQ(rows(QStringLiteral("select subject from tableMailing where nrrun=3")), QStringList({"News"}));
    tab->subjectField()->setText(QStringLiteral("It's news"));
    tab->updateSubject();
    EXPECT_EQ(rows(QStringLiteral("select subject from tableMailing where nrrun=3")), QStringList({"It's news"}));
    tab->htmlSwitch()->click();
    EXPECT_EQ(rows(QStringLiteral("select isHtml from tableMailing where nrrun=3")), QStringList({"1"}));

    tab->rangeRadio()->click();
    EXPECT_TRUE(tab->rangeActive());
    tab->fromField()->setText(QStringLiteral("0"));
    // The argument tells which field was edited, true for From and false for To. There are three
    // e-mails, so 0 is raised to 1 and 99 lowered to 3.
    tab->rangeFieldEdited(true);
    EXPECT_EQ(tab->fromField()->text(), QStringLiteral("1"));
    tab->toField()->setText(QStringLiteral("99"));
    tab->rangeFieldEdited(false);
    EXPECT_EQ(tab->toField()->text(), QStringLiteral("3"));
    tab->fromField()->setText(QStringLiteral("2"));
    tab->rangeFieldEdited(true);
    // E-mails 2 to 3, with both ends counted.
    EXPECT_EQ(tab->toSendEmails(), 2);
    // From above To is refused; the field shows its number again.
    tab->toField()->setText(QStringLiteral("1"));
    tab->rangeFieldEdited(false);
    EXPECT_EQ(tab->toField()->text(), QStringLiteral("3"));
    EXPECT_EQ(tab->rangeTo(), 3);
    ASSERT_NE(sheet(), nullptr);
    // Closes the alert so that it is not left open when the window is torn down.
    sheet()->done(0);
}

TEST_F(MailingWindowTest, TheSendRangeCountsTheEmailsWithoutTheRecipientsTabBeingShown)
{
    insertClubMailing([](const QString &sql) { exec(sql); });
    // Opens on the first tab and jumps straight to the message tab, so the count of 3 has to come
    // from the stored split and recipient rows.
    open(1);
    controller->showTab5();
    EXPECT_EQ(controller->messageTab()->toField()->text(), QStringLiteral("3"));
    EXPECT_EQ(controller->messageTab()->toSendEmails(), 3);
}

TEST_F(MailingWindowTest, ContinueOnTheMessageTabSendsThroughTheAccountAndLogsTheRun)
{
    // Stays in scope for the whole test, so that the connection to the test server is trusted
    // until the run has ended.
    SmtpTestServer::TrustTestCa trust;
    SmtpTestServer server;
    ASSERT_TRUE(server.isRunning());
    insertClubMailing([](const QString &sql) { exec(sql); });
    ASSERT_TRUE(sendClubThroughServer(server, QStringLiteral("Club Sender")));

    ASSERT_TRUE(openLoadedOnTab5());
    ASSERT_TRUE(controller->buttonContinue()->isEnabled());
    EXPECT_EQ(controller->buttonContinue()->text(), GlobalLoc::localized(QStringLiteral("mailing-send-emails")));
    // Nothing has been sent when this returns: the login is checked first, and the question
    // appears later from the event loop.
    controller->buttonContinuePressed();
    // The login check, then the question: OK sends all three.
    ASSERT_TRUE(waitFor([&] { return sheet() != nullptr; }));
    QMessageBox *question = sheet();
    ASSERT_EQ(question->buttons().size(), 3);
    question->defaultButton()->click();
    QPushButton *status = controller->messageTab()->sendLogButton();
    // The status begins with this text once all three e-mails are out, so it marks the end of the
    // run.
    ASSERT_TRUE(waitFor([&] { return status->text().startsWith(QStringLiteral("✔︎ 3/3")); }))
        << status->text().toStdString();
    // One message per e-mail, not one per recipient.
    EXPECT_EQ(server.messages().size(), 3);
    const QString log = SendLog::readAll(FileUtils::dataFilePath(QStringLiteral("log_mail.txt")));
    // The outcome of each e-mail is logged once the server answered it.
    EXPECT_TRUE(log.section(QLatin1Char('\n'), 0, 0).contains(QStringLiteral("Email 3: ")));
    EXPECT_TRUE(log.section(QLatin1Char('\n'), 1, 1).contains(QStringLiteral("#Email 3#")));
    // New entries go on top: e-mail 3 fills the first two lines, while the line of stars is at the
    // very end.
    EXPECT_TRUE(log.trimmed().endsWith(QString(55, QLatin1Char('*'))));
    EXPECT_FALSE(controller->messageTab()->sendProgress()->isVisible());
    EXPECT_FALSE(controller->messageTab()->rangeActive());
}

TEST_F(MailingWindowTest, ARunThatStopsEarlySaysSoAndMovesTheSendRangeOn)
{
    // The alert is searched for English words below, so the language must not depend on the
    // machine.
    Translations::install(QStringLiteral("en"));
    SmtpTestServer::TrustTestCa trust;
    SmtpTestServer::Options options;
    // The server takes the first message and drops the connection at the second.
    options.dropAt = 2;
    SmtpTestServer server(options);
    ASSERT_TRUE(server.isRunning());
    insertClubMailing([](const QString &sql) { exec(sql); });
    ASSERT_TRUE(sendClubThroughServer(server));

    ASSERT_TRUE(openLoadedOnTab5());
    controller->buttonContinuePressed();
    ASSERT_TRUE(waitFor([&] { return sheet() != nullptr; }));
    sheet()->defaultButton()->click();
    // The second e-mail is lost with the connection: the window says how
    // many went out and sends on from there next time.
    ASSERT_TRUE(waitFor([&] { return sheet() != nullptr && sheet()->informativeText().contains(QStringLiteral("1 of 3")); }));
    EXPECT_TRUE(sheet()->informativeText().contains(QStringLiteral("e-mail 2"))) << sheet()->informativeText().toStdString();
    MessageTab *tab = controller->messageTab();
    EXPECT_TRUE(tab->rangeActive());
    // E-mail 1 went out and 2 did not, so the next run covers 2 to 3 and nobody gets the first one
    // twice.
    EXPECT_EQ(tab->rangeFrom(), 2);
    EXPECT_EQ(tab->rangeTo(), 3);
    EXPECT_TRUE(tab->rangeRadio()->isChecked());
    EXPECT_EQ(tab->fromField()->text(), QStringLiteral("2"));
    EXPECT_FALSE(tab->sendProgress()->isVisible());
    EXPECT_EQ(server.messages().size(), 1);
}

namespace {

// The folder must exist already, and an existing file is overwritten. A failed open marks the test
// as failed, but the path is returned all the same.
QString writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

// Looks through all top-level windows, because an alert may belong to an editor window or to none.
// A box that is itself top-level is not among its own children, so it is tested separately.
QMessageBox *visibleAlert(const QString &informative)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        for (QMessageBox *box : w->findChildren<QMessageBox *>()) {
            if (box->isVisible() && box->informativeText().contains(informative))
                return box;
        }
        auto *box = qobject_cast<QMessageBox *>(w);
        if (box && box->isVisible() && box->informativeText().contains(informative))
            return box;
    }
    return nullptr;
}

} // namespace

TEST_F(MailingWindowTest, EditButtonsOpenOneEditorWindowAtATimeAndTheTabFollowsTheirChanges)
{
    MessageTab *tab = openClubOnTab5();
    ASSERT_NE(tab, nullptr);

    // The composer edits the tab's record; its save reaches the preview.
    tab->messageEditButton()->click();
    QPointer<MessageWindowController> composer = tab->messageWindowController();
    ASSERT_TRUE(composer);
    ASSERT_TRUE(composer->window()->isVisible());
    // The services object knows the open editor, which is how other parts can find and close it.
    EXPECT_EQ(box->messageWindow(), composer->window());
    composer->textView()->moveCursor(QTextCursor::End);
    composer->textView()->insertPlainText(QStringLiteral("\nmore"));
    composer->buttonSavePressed();
    EXPECT_EQ(tab->messagePreview()->text(), QStringLiteral("Hello   all more")) << "line feeds become spaces";
    EXPECT_EQ(rows(QStringLiteral("select message from tableMailing where nrrun=3")),
              QStringList({QStringLiteral("Hello\n\n\nall\nmore")}));
    // The controller goes later, from the event loop. The pointer turning null shows that the tab
    // does not hold on to it.
    ASSERT_TRUE(waitFor([&] { return composer.isNull(); })) << "a closed composer is let go";

    // Opening the attachments closes the composer, which saves its text.
    tab->messageEditButton()->click();
    composer = tab->messageWindowController();
    ASSERT_TRUE(composer);
    composer->textView()->moveCursor(QTextCursor::End);
    composer->textView()->insertPlainText(QStringLiteral("!"));
    // The "!" was not saved by a button. It reaches the record because opening the next editor
    // closes the composer, and closing saves.
    tab->attachEditButton()->click();
    QPointer<AttachWindowController> attach = tab->attachWindowController();
    ASSERT_TRUE(attach);
    ASSERT_TRUE(waitFor([&] { return composer.isNull(); }));
    EXPECT_EQ(controller->tableMailingObj().message(), QStringLiteral("Hello\n\n\nall\nmore!"));
    const QString attachments = GlobalLoc::localized(QStringLiteral("compose-attachments"));
    EXPECT_EQ(tab->attachmentsLabel()->text(), attachments + QStringLiteral(": -"));

    const QString source = writeFile(folder + QStringLiteral("/report.pdf"), "%PDF-1.4 report");
    // The import has just started when this returns, so the next two checks can still see the
    // buttons disabled.
    ASSERT_TRUE(attach->importFiles({source}));
    EXPECT_FALSE(tab->photoEditButton()->isEnabled()) << "edit buttons and Continue wait for the import";
    EXPECT_FALSE(controller->buttonContinue()->isEnabled());
    ASSERT_TRUE(waitFor([] { return !AttachWindowController::importRunning(); }));
    // The end of the import is reported to the tab separately, so the buttons need a wait of their
    // own.
    ASSERT_TRUE(waitFor([&] { return tab->photoEditButton()->isEnabled(); }));
    EXPECT_EQ(tab->attachmentsLabel()->text(), attachments + QStringLiteral(": 1"));
    EXPECT_TRUE(controller->buttonContinue()->isEnabled());

    // The photo window replaces the attachments window; closing it lets the
    // controller go and leaves the count.
    tab->photoEditButton()->click();
    // The tab hands out a general type. The cast works because SetUp registered this class as the
    // photo window.
    QPointer<PhotoWindowController> photos = qobject_cast<PhotoWindowController *>(tab->photoWindowController());
    ASSERT_TRUE(photos);
    ASSERT_TRUE(waitFor([&] { return attach.isNull(); }));
    EXPECT_EQ(box->attachWindow(), nullptr);
    // A real picture is drawn and saved, as a photo import needs an image it can read.
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    const QString picture = folder + QStringLiteral("/club.png");
    ASSERT_TRUE(image.save(picture));
    ASSERT_TRUE(photos->importFiles({picture}));
    ASSERT_TRUE(waitFor([] { return !PhotoWindowController::importRunning(); }));
    const QString photoCount = GlobalLoc::localized(QStringLiteral("compose-photos")) + QStringLiteral(": 1");
    // Waits for the label and not just for the import, since the tab hears of the new photo
    // afterwards.
    ASSERT_TRUE(waitFor([&] { return tab->photosLabel()->text() == photoCount; }));
    photos->window()->close();
    ASSERT_TRUE(waitFor([&] { return photos.isNull(); }));
    EXPECT_EQ(box->photoWindow(), nullptr);
    // Attachments and photos are numbered separately, so both begin with 1. The bar in the middle
    // comes from joining the two columns.
    EXPECT_EQ(rows(QStringLiteral("select attach, photos from tableMailing where nrrun=3")),
              QStringList({QStringLiteral(">1<|>1<")}));
}

TEST_F(MailingWindowTest, AnImportThatOutlivesItsWindowUpdatesTheTabAndHoldsBackSending)
{
    MessageTab *tab = openClubOnTab5();
    ASSERT_NE(tab, nullptr);
    tab->attachEditButton()->click();
    QPointer<AttachWindowController> attach = tab->attachWindowController();
    ASSERT_TRUE(attach);
    const QString source = writeFile(folder + QStringLiteral("/late.txt"), "late");
    ASSERT_TRUE(attach->importFiles({source}));
    // Continue closes the window; the import goes on and sending waits.
    controller->buttonContinuePressed();
    ASSERT_TRUE(waitFor([&] { return attach.isNull(); }));
    ASSERT_TRUE(waitFor([] { return visibleAlert(GlobalLoc::localized(QStringLiteral("mailing-import-running"))) != nullptr; }));
    visibleAlert(GlobalLoc::localized(QStringLiteral("mailing-import-running")))->done(0);
    ASSERT_TRUE(waitFor([] { return !AttachWindowController::importRunning(); }));
    // The record the run sends takes the stored choice, not the one from
    // before the import.
    ASSERT_TRUE(waitFor([&] { return controller->tableMailingObj().attach() == QStringLiteral(">1<"); }));
    EXPECT_EQ(tab->attachmentsLabel()->text(),
              GlobalLoc::localized(QStringLiteral("compose-attachments")) + QStringLiteral(": 1"));
    // Collecting from the record, as a run does, shows that the number leads to a file that can be
    // sent.
    const DispatchFiles files = DispatchFiles::collect(controller->tableMailingObj().attach(), QString());
    ASSERT_EQ(files.attachments.size(), 1);
    EXPECT_EQ(files.attachments.first().fileName, QStringLiteral("late.txt"));

    // A late report after the mailing window has gone reaches nothing freed.
    tab->attachEditButton()->click();
    ASSERT_TRUE(tab->attachWindowController()->importFiles({source}));
    // Closes the window right after the import has begun. The tab pointer is not used from here
    // on, as the tab goes with its controller.
    controller->close();
    ASSERT_TRUE(waitFor([&] { return controller.isNull(); }));
    ASSERT_TRUE(waitFor([] { return !AttachWindowController::importRunning(); }));
    // The same file again is an entry of its own.
    EXPECT_EQ(rows(QStringLiteral("select attach from tableMailing where nrrun=3")), QStringList({QStringLiteral(">1</>2<")}));
}

TEST_F(MailingWindowTest, TheRunSendsThePoolsFilesUnderTheirImportedNames)
{
    const QByteArray pdf("%PDF-1.4 programm");
    AttachPool::addEntry(1, QStringLiteral("Programm \u00e4.pdf"));
    // The folder is made before writing, because writeFile does not create it.
    QDir().mkpath(FileUtils::dataFilePath(AttachPool::folder));
    writeFile(AttachPool::copyPath(1), pdf);
    // Listed in the pool, but without a copy on disk.
    AttachPool::addEntry(2, QStringLiteral("gone.txt"));
    QDir().mkpath(FileUtils::dataFilePath(QStringLiteral("import")));
    PhotoPool::addEntry(4, QStringLiteral("Sommer.JPG"), 3);
    // An empty optional means that the picture was written; otherwise it would carry the error.
    ASSERT_EQ(PhotoPool::writeFile(PhotoPool::dataPath(4), "jpg"), std::nullopt);

    // Entry 2's copy is missing and 9 is no longer in the pool: both are
    // left out with a warning, never sent as another file.
    const DispatchFiles files = DispatchFiles::collect(QStringLiteral(">2</>1</>9<"), QStringLiteral(">4<"));
    ASSERT_EQ(files.attachments.size(), 1);
    EXPECT_EQ(files.attachments.first().fileName, QStringLiteral("Programm \u00e4.pdf"));
    QFile sent(files.attachments.first().path);
    ASSERT_TRUE(sent.open(QIODevice::ReadOnly));
    EXPECT_EQ(sent.readAll(), pdf);
    ASSERT_EQ(files.photos.size(), 1);
    EXPECT_EQ(files.photos.first().fileName, QStringLiteral("Sommer.JPG"));
    // The file is read from the pool's own path but sent under the name it had when imported.
    EXPECT_EQ(files.photos.first().path, PhotoPool::dataPath(4));
    EXPECT_EQ(files.warnings.size(), 2);
    EXPECT_TRUE(files.warnings.join(QLatin1Char(' ')).contains(QLatin1String("gone.txt")));
}

TEST_F(MailingWindowTest, TheMailProgramGetsEachAttachmentUnderItsImportedName)
{
    // Two mailings' files of the same name, each with its own bytes.
    QDir().mkpath(FileUtils::dataFilePath(AttachPool::folder));
    AttachPool::addEntry(1, QStringLiteral("Programm \u00e4.pdf"));
    writeFile(AttachPool::copyPath(1), "first");
    AttachPool::addEntry(2, QStringLiteral("Programm \u00e4.pdf"));
    writeFile(AttachPool::copyPath(2), "second");
    DispatchFiles files = DispatchFiles::collect(QStringLiteral(">1</>2<"), QString());
    ASSERT_EQ(files.attachments.size(), 2);
    // Creates the folder, copies the files there and changes the paths in the records to the
    // copies. The records are therefore read after this call.
    files.copyAttachmentsInto(folder + QStringLiteral("/compose/attach"));
    QStringList paths;
    for (const auto &[file, bytes] : {std::pair{files.attachments.at(0), QByteArray("first")},
                                      std::pair{files.attachments.at(1), QByteArray("second")}}) {
        EXPECT_EQ(QFileInfo(file.path).fileName(), QStringLiteral("Programm \u00e4.pdf")) << file.path.toStdString();
        QFile handed(file.path);
        ASSERT_TRUE(handed.open(QIODevice::ReadOnly));
        EXPECT_EQ(handed.readAll(), bytes);
        paths << file.path;
    }
    // Equal names cannot share a folder, so each copy needs a place of its own. With one shared
    // path, the second file's bytes would replace the first's.
    EXPECT_NE(paths.at(0), paths.at(1));
}
