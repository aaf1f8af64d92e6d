/*
 * Drives the real export window from opening to the saved file, with a fake contact list and a
 * replaceable save dialog. The fixture ties services object, list and window together; the list
 * hands over its persons once its blocking ends, and only then can an export start. A run writes a
 * temporary file in the background, then asks for a place and saves there, so the tests tell
 * failures before the dialog from those after it. Profiles are checked both in the window and in
 * the database, and message boxes are found as children of the window.
 */
#include "export/ExportWindowControllerImpl.h"

#include "ExportTestSupport.h"
#include "XlsReadBack.h"
#include "EventLoop.h"
#include "TestEnvironment.h"
#include "core/GlobalLoc.h"
#include "core/ToolBox.h"
#include "export/ExportFieldCatalogue.h"
#include "export/ExportFiles.h"
#include "export/ExportProfileTable.h"
#include "export/BackgroundRun.h"
#include "export/ProfileListWidget.h"
#include "export/TableControllerExport.h"
#include "foundation/DataPaths.h"
#include "foundation/Defaults.h"
#include "list/AreaViewController.h"
#include "SmallDisk.h"
#include "ui/AlertSheet.h"
#include "ui/TouchBarModel.h"
#include "ui/UiCoordinates.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

namespace {

QString L(const char *key)
{
    return GlobalLoc::localized(QString::fromLatin1(key));
}

class ExportWindowTest : public ExportToolBoxTest
{
protected:
    void SetUp() override
    {
        ExportToolBoxTest::SetUp();
        area.persons = fixturePersons();
        // The fake list outlives the services object's use of it, because TearDown of the base
        // resets the box while area is still a member.
        box->setAreaViewController(&area);
    }
    void TearDown() override
    {
        // The window uses the box and the list, so it has to go before the box does. The spin in
        // between lets events that are still queued run out.
        controller.reset();
        vendaro::test::spin();
        ExportToolBoxTest::TearDown();
    }

    // Also opens the window a second time within a test: the new controller replaces the old one,
    // while database and settings remain, which shows what was stored.
    void open(qint64 mailingType = 0)
    {
        box->setMailingMode(mailingType > 0);
        box->setMailingType(mailingType);
        controller = std::make_unique<ExportWindowControllerImpl>();
        // List and window have to know each other before showWindow, since the window asks the
        // list for its blocking and its persons on its own.
        area.exportWindow = controller.get();
        box->setExportWindowController(controller.get());
        controller->setToolBox(box.get());
        controller->window();
        controller->callNormal();
        controller->showWindow();
        vendaro::test::spin(20);
    }

    // Plays one complete rebuild of the contact list. The "1" makes the window drop its persons,
    // and the "0" makes it fetch area.persons again, so changes to that list take effect only
    // after this call.
    void feedContacts()
    {
        controller->handleBlockedExport("1");
        controller->handleBlockedExport("0");
    }

    QMessageBox *sheet() const
    {
        // An answered box can remain a child of the window for a while, so only a visible one
        // counts. Without one the result is null, which tests use to check that no message came
        // up.
        for (QMessageBox *box : controller->window()->findChildren<QMessageBox *>()) {
            if (box->isVisible())
                return box;
        }
        return nullptr;
    }

    // Reads the rows the window holds, in their shown order; whether they were stored needs a look
    // through ExportProfileTable.
    QStringList names() const
    {
        QStringList out;
        for (const ExportObj &profile : controller->tableControllerExport()->arrayTable())
            out.append(profile.fileName());
        return out;
    }

    ProfileListWidget *list() const { return controller->tableControllerExport()->tableViewFileName(); }

    FakeArea area;
    std::unique_ptr<ExportWindowControllerImpl> controller;
};

TEST_F(ExportWindowTest, FirstOpeningMakesOneSelectedProfilePerMode)
{
    open();
    EXPECT_EQ(names(), QStringList{L("export-contacts")});
    EXPECT_EQ(list()->currentRow(), 0);
    // The profile made at first opening is ready for use, whereas one added with the button starts
    // with its name being edited.
    EXPECT_FALSE(controller->tableControllerExport()->isEditing());
    EXPECT_EQ(controller->exportObj().nrExport(), 1);
    EXPECT_EQ(controller->exportObj().fields(), box->exportFieldCatalogue().allExportFields(false));
    EXPECT_EQ(controller->exportObj().addressFields(), "formatted");
    EXPECT_EQ(controller->exportObj().csvDates(), "YYYY-MM-DD");
    EXPECT_EQ(controller->window()->windowTitle(), L("export-title"));

    controller->close();
    // The mailing mode has no profile yet, so opening it makes one of its own, and the contact
    // profile does not show up in this list.
    open(2);
    EXPECT_EQ(names(), QStringList{L("mailing-title")});
    EXPECT_EQ(controller->exportObj().nrExport(), 2) << "numbers are unique over all modes";
    EXPECT_TRUE(controller->exportObj().fields().startsWith("export-mailing-email"));
}

TEST_F(ExportWindowTest, AddRenameAndDeleteProfiles)
{
    open();
    controller->tableControllerExport()->buttonAdd()->click();
    vendaro::test::spin(20);
    EXPECT_EQ(names(), (QStringList{L("name"), L("export-contacts")}));
    EXPECT_TRUE(controller->tableControllerExport()->isEditing());
    // One above the highest number in the table, which is 1 from the first opening.
    EXPECT_EQ(controller->tableControllerExport()->arrayTable().first().nrExport(), 2);

    // Blanks only: stored as "Vendaro", the row keeps its place.
    QLineEdit *editor = list()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->setText("   ");
    QTest::keyClick(editor, Qt::Key_Return);
    vendaro::test::spin(20);
    EXPECT_FALSE(controller->tableControllerExport()->isEditing());
    EXPECT_EQ(names(), (QStringList{"Vendaro", L("export-contacts")}));
    // Read through a new table object, so the name comes from the database and not from the row in
    // the window.
    EXPECT_EQ(ExportProfileTable(*box).loadProfile(2)->fileName(), "Vendaro");

    // Delete the selected profile after confirming.
    controller->tableControllerExport()->selectRow(0);
    controller->tableControllerExport()->buttonRemove()->click();
    QMessageBox *confirm = sheet();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->text(), L("really delete"));
    // Button 0 confirms the deletion.
    AlertSheet::pressButton(confirm, 0);
    vendaro::test::spin(20);
    EXPECT_EQ(names(), QStringList{L("export-contacts")});
    // The remaining profile is not selected in place of the deleted one. With nothing selected the
    // stored selection is -1, the current profile has number 0 and the controls for it are
    // disabled.
    EXPECT_EQ(list()->selectedItems().size(), 0);
    EXPECT_EQ(Defaults::integer(TableControllerExport::selectionKey(0)), -1);
    EXPECT_EQ(controller->exportObj().nrExport(), 0);
    EXPECT_FALSE(controller->popUpFileType()->isEnabled());

    controller->close();
    open();
    EXPECT_EQ(list()->selectedItems().size(), 0) << "a stored -1 selects nothing";
}

TEST_F(ExportWindowTest, CancelEndsNameEditingFirstThenCloses)
{
    open();
    controller->tableControllerExport()->topRowSetEditing();
    ASSERT_TRUE(controller->tableControllerExport()->isEditing());
    // While a name is being edited, the first cancel is used up by the editor and the window stays
    // open; only the second one reaches the window.
    controller->cancel();
    EXPECT_FALSE(controller->tableControllerExport()->isEditing());
    EXPECT_TRUE(controller->window()->isVisible());
    controller->cancel();
    vendaro::test::spin(20);
    EXPECT_FALSE(controller->window()->isVisible());
}

TEST_F(ExportWindowTest, FileTypeOutputFormatAndAddressControls)
{
    open();
    // Format 2 is chosen under Excel first, so that there is something to come back to. CSV knows
    // only format 0, which is why the control is switched there and disabled.
    controller->popUpOutputFormatChanged(2);
    controller->popUpFileTypeChanged(1);
    EXPECT_EQ(controller->exportObj().outputFormat(), 0);
    EXPECT_FALSE(controller->popUpOutputFormat()->isEnabled());
    EXPECT_EQ(controller->popUpOutputFormat()->currentText(), L("export-separate"));
    controller->popUpFileTypeChanged(0);
    EXPECT_EQ(controller->exportObj().outputFormat(), 2) << "the Excel format shown last comes back";
    // The restored format is written to the database as well, not just shown.
    EXPECT_EQ(ExportProfileTable(*box).loadProfile(1)->outputFormat(), 2);

    // Compact: no address controls, the field list fills the room.
    EXPECT_TRUE(controller->textViewAdresses()->isHidden());
    // Without the address controls the field list is 246 high, with them 162; the 84 between the
    // two is the room they take.
    EXPECT_EQ(UiCoordinates::frameInParent(controller->textViewFields()).height(), 246);
    controller->popUpOutputFormatChanged(0);
    EXPECT_FALSE(controller->textViewAdresses()->isHidden());
    EXPECT_EQ(UiCoordinates::frameInParent(controller->textViewFields()).height(), 162);

    // The output format is 0 now, which would show the address controls, but the chosen fields
    // contain no address, and that alone hides them. The label counts the keys, two here.
    controller->controlBackWithValue("fieldsChanged", "compname£§-notes");
    EXPECT_TRUE(controller->textViewAdresses()->isHidden());
    EXPECT_EQ(controller->labelFields()->text(), L("export-fields") + ": (2)");
    EXPECT_EQ(ExportProfileTable(*box).loadProfile(1)->fields(), "compname£§-notes");

    controller->controlBackWithValue("fieldsChanged", "");
    EXPECT_EQ(controller->textViewFields()->toPlainText(), L("export-none"));
    EXPECT_EQ(controller->textViewFields()->palette().color(QPalette::Text), QColor(220, 0, 0));
    // With contacts at hand, the empty field list is the only reason left for the disabled button.
    feedContacts();
    EXPECT_FALSE(controller->buttonContinue()->isEnabled());

    // An address part list of an older version.
    ASSERT_TRUE(ExportProfileTable(*box).updateAddressFields(1, "formatted£§-Region£§-Street"));
    // The list was changed in the table behind the window's back, so the profile has to be
    // selected again before the window reads it; the old part is dropped on that way.
    controller->didChangeSelectionExport("2");
    EXPECT_EQ(controller->exportObj().addressFields(), "formatted£§-Street");
}

TEST_F(ExportWindowTest, ContactsFollowTheListsBlocking)
{
    // Set before opening, because the window asks for the blocking while it opens and would
    // otherwise get its persons right away.
    area.blocked = true;
    open();
    EXPECT_FALSE(controller->holdsContacts());
    EXPECT_FALSE(controller->buttonContinue()->isEnabled());
    area.blocked = false;
    feedContacts();
    EXPECT_EQ(controller->labelContacts()->text(), "6 " + box->textContact(6));
    EXPECT_TRUE(controller->buttonContinue()->isEnabled());
    const TouchBarModel &bar = controller->touchBar();
    EXPECT_EQ(bar.stripIdentifiers(), (QStringList{"exportTbFields", "exportTbAddresses", "exportTbExport"}));

    // A new rebuild takes everything back, since the persons held so far may no longer match the
    // list.
    controller->handleBlockedExport("1");
    EXPECT_FALSE(controller->holdsContacts());
    EXPECT_TRUE(controller->labelContacts()->text().isEmpty());
    EXPECT_FALSE(controller->buttonContinue()->isEnabled());
}

class ExportRunWindowTest : public ExportWindowTest
{
protected:
    void SetUp() override
    {
        ExportWindowTest::SetUp();
        saveFolder = vendaro::test::freshFolder("saved");
    }

    // Runs the export and answers the save dialog with the path (empty:
    // cancel); returns the folder the dialog was opened in.
    QString runExport(const QString &answer)
    {
        // Tells a dialog that never opened from one that opened without a folder, which gives an
        // empty text.
        QString openedIn = "<not asked>";
        // The chooser stays set after the return but refers to variables of this call. A test that
        // makes the dialog open again later has to set a chooser of its own first.
        controller->setSaveLocationChooser([&](QWidget *, const ExportWindowControllerImpl::SaveRequest &request) {
            openedIn = request.folder;
            proposed = request.proposedName;
            filter = request.filter;
            return answer;
        });
        // Has to listen before the click, so that the end of the run cannot be missed.
        QSignalSpy ended(controller.get(), &ExportWindowControllerImpl::exportEnded);
        controller->buttonContinue()->click();
        // These checks hold because the end of the run is handled only when the event loop turns
        // again, which happens in wait() below.
        EXPECT_TRUE(controller->isExecutingThread());
        EXPECT_FALSE(controller->popUpFileType()->isEnabled());
        EXPECT_TRUE(controller->touchBar().stripIdentifiers().isEmpty());
        // Waits up to 20 seconds. A cancelled or failed run has to send the signal too, or the
        // tests for those would fail here.
        EXPECT_TRUE(ended.wait(20000));
        return openedIn;
    }

    QString saveFolder;
    QString proposed;
    QString filter;
};

TEST_F(ExportRunWindowTest, ContinueWritesTheFileWhereChosenAndRemembersTheFolder)
{
    open();
    feedContacts();
    const QString target = saveFolder + "/contacts.xls";
    // The dialog was asked, but without a folder, as nothing has been saved so far.
    EXPECT_EQ(runExport(target), "");
    EXPECT_EQ(proposed, L("export-contacts") + ".xls");
    EXPECT_EQ(filter, "Excel (*.xls)");
    EXPECT_FALSE(controller->isExecutingThread());
    // Names the temporary file of the run; the place the user chose is kept separately under
    // "lastExportFilePath".
    EXPECT_EQ(Defaults::string("lastExportFile"), "export/temp.data");
    const XlsReadBack read = XlsReadBack::read(target);
    ASSERT_TRUE(read.ok()) << read.error().toStdString();
    // Row 0 comes before the first contact, so ANNA is in row 1, with the first chosen field in
    // column 0.
    EXPECT_EQ(read.text(1, 0), "Anna Berger");
    EXPECT_EQ(controller->progressBar()->value(), controller->progressBar()->maximum());

    // Saving again over the file replaces it; the dialog opens where the last
    // export was saved.
    controller->controlBackWithValue("fieldsChanged", "company");
    EXPECT_EQ(runExport(target), saveFolder);
    // With company as the only field it moves to column 0, which shows that the earlier file was
    // replaced and not added to.
    EXPECT_EQ(XlsReadBack::read(target).text(1, 0), "Berger & Söhne, GmbH");
}

TEST_F(ExportRunWindowTest, CancelInTheSecondPassLeavesEverythingAsItWas)
{
    open();
    feedContacts();
    const QString target = saveFolder + "/old.csv";
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old contents");
    old.close();
    // A value no run would write, so a change by the cancelled run would show.
    Defaults::setString("lastExportFile", "earlier");
    controller->popUpFileTypeChanged(1);

    // The list starts a rebuild while the records are being written.
    ExportWindowControllerImpl *window = controller.get();
    controller->runner()->setAfterStep([window](qint64 done) {
        // Makes step 8 out of the six contacts: one step, then one for each contact in the first
        // pass, then the first of the second pass. Another number of persons needs another sum.
        if (done == 1 + 6 + 1)
            QMetaObject::invokeMethod(window, [window] { window->handleBlockedExport("1"); }, Qt::QueuedConnection);
    });
    // The rebuild ends the run before anything is offered for saving, so the dialog stays closed
    // and the old file is not touched.
    EXPECT_EQ(runExport(target), "<not asked>");
    EXPECT_EQ(Defaults::string("lastExportFile"), "earlier");
    QFile check(target);
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), "old contents");
    // The half-written temporary file is removed as well.
    EXPECT_FALSE(QFile::exists(ExportFiles::temporaryPath()));
}

TEST_F(ExportRunWindowTest, FailuresAreShownAndNothingIsOffered)
{
    open();
    feedContacts();
    // The temporary file cannot be written: a folder stands in its place.
    QDir().mkpath(ExportFiles::temporaryPath());
    EXPECT_EQ(runExport(saveFolder + "/x.xls"), "<not asked>");
    QMessageBox *error = sheet();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->icon(), QMessageBox::Critical);
    EXPECT_TRUE(error->informativeText().startsWith("write to Excel file failed\n"));
    EXPECT_TRUE(error->informativeText().contains(ExportFiles::temporaryPath())) << "names the file";
    EXPECT_TRUE(error->informativeText().contains("directory")) << error->informativeText().toStdString();
    EXPECT_EQ(Defaults::string("lastExportFile"), "");
    AlertSheet::pressButton(error, 0);
    // The folder has to make way, or the runs below could not write their temporary file either.
    QDir(ExportFiles::temporaryPath()).removeRecursively();

    // The chosen file cannot be written: the error is shown and the folder of
    // the last good save is still the one offered.
    const QString good = saveFolder + "/good.csv";
    controller->popUpFileTypeChanged(1);
    runExport(good);
    EXPECT_TRUE(QFile::exists(good));
    // Here the temporary file is written and the dialog answered; it is the last step, saving to
    // the chosen place, that fails.
    runExport(saveFolder + "/missing-folder/x.csv");
    QMessageBox *saveError = sheet();
    ASSERT_NE(saveError, nullptr);
    EXPECT_EQ(saveError->icon(), QMessageBox::Critical);
    // The file, its folder and the system's reason.
    EXPECT_TRUE(saveError->informativeText().contains("x.csv"));
    EXPECT_TRUE(saveError->informativeText().contains(saveFolder + "/missing-folder"));
    EXPECT_TRUE(saveError->informativeText().contains("No such file or directory"))
        << saveError->informativeText().toStdString();
    AlertSheet::pressButton(saveError, 0);
    EXPECT_EQ(Defaults::string("lastExportFilePath"), good);
    // Saving does not create missing folders, so a mistyped path leaves nothing behind.
    EXPECT_FALSE(QFileInfo::exists(saveFolder + "/missing-folder"));
    // Back to Excel, because the limit tested next is that of a workbook.
    controller->popUpFileTypeChanged(0);

    // A workbook cannot hold 65,536 contacts: refused before anything runs.
    area.persons = QList<PersonObj>(65536, listedPerson("ANNA", "home"));
    // Makes the window fetch the new persons, as it still holds the six from before.
    controller->handleBlockedExport("1");
    controller->handleBlockedExport("0");
    // Clicked directly, since runExport expects a run to start and waits for its end, and here
    // none may begin.
    controller->buttonContinue()->click();
    EXPECT_FALSE(controller->isExecutingThread());
    ASSERT_NE(sheet(), nullptr);
    // A sheet of an .xls file has 65,536 rows and the first contact stands in row 1, which leaves
    // 65,535 for contacts. The number is grouped as en_US writes it.
    EXPECT_TRUE(sheet()->informativeText().contains("65,535")) << sheet()->informativeText().toStdString();
}

// A save over an earlier export on a full disk used to leave an empty file
// and no word: the old file stays whole and the alert says what and where.
TEST_F(ExportRunWindowTest, AFullDiskKeepsTheEarlierFileAndSaysWhy)
{
    vendaro::test::SmallDisk disk(saveFolder + "/disk", 256);
    if (!disk.mounted())
        GTEST_SKIP() << "mounting a tmpfs needs root";
    // Only the target is on the small disk. The temporary file is in the data folder and can be
    // written, so the failure comes while saving.
    const QString target = disk.folder() + "/contacts.csv";
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old;contents\n");
    old.close();
    disk.fill();

    open();
    feedContacts();
    controller->popUpFileTypeChanged(1);
    runExport(target);
    QMessageBox *error = sheet();
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->informativeText().contains(target)) << error->informativeText().toStdString();
    // Compared with the system's own text for a full disk, so the check does not depend on its
    // wording.
    EXPECT_TRUE(error->informativeText().contains(QString::fromLocal8Bit(strerror(ENOSPC))));
    AlertSheet::pressButton(error, 0);
    QFile check(target);
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), "old;contents\n");
    EXPECT_EQ(Defaults::string("lastExportFilePath"), "") << "a failed save is not remembered";

    disk.makeRoom();
    runExport(target);
    ASSERT_EQ(sheet(), nullptr);
    // The file has to be closed and opened again: open() fails on a QFile that is still open, and
    // the old handle could go on showing the earlier contents.
    check.close();
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_TRUE(check.readAll().contains("Berger"));
}


TEST_F(ExportRunWindowTest, ContactsGoneFromTheStoreAreCountedOnceTheFileIsSaved)
{
    open();
    // Added before the contacts are fed, so the window counts seven persons although the store
    // knows only six of them.
    area.persons.append(listedPerson("GONE", "home"));
    feedContacts();
    // Cancelling the save dialog saved nothing: no note about the file.
    runExport("");
    vendaro::test::spin(20);
    EXPECT_EQ(sheet(), nullptr);

    runExport(saveFolder + "/with-gone.xls");
    QMessageBox *note = sheet();
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(), L("export-finished"));
    // The contact that is gone does not stop the export. The file is saved with the others, and
    // the note gives the number left out, one here.
    EXPECT_EQ(note->informativeText(), L("export-missing").arg(1));
    EXPECT_EQ(note->icon(), QMessageBox::Warning);
}

// A name that says the other file type is questioned before anything is
// written; a name without extension gets the file type's.
TEST_F(ExportRunWindowTest, ExtensionsFollowTheFileType)
{
    open();
    feedContacts();
    controller->popUpFileTypeChanged(ExportObj::fileTypeCsvComma);
    const QString workbook = saveFolder + "/sep.xls";
    QFile old(workbook);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("a workbook");
    old.close();

    // The dialog answers with an existing ".xls" file while the type is CSV. The run itself has
    // ended by then, and the question about the name waits in the window with its buttons 0 for
    // Change Name, 1 for Save Anyway and 2 for Cancel.
    runExport(workbook);
    EXPECT_EQ(filter, "CSV (*.csv)");
    EXPECT_EQ(proposed, L("export-contacts") + ".csv");
    QMessageBox *warning = sheet();
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->icon(), QMessageBox::Warning);
    EXPECT_EQ(warning->text(), L("export-csv-as-xls").arg(QString::fromUtf8("\u201Csep.xls\u201D")));
    // Cancel writes nothing.
    AlertSheet::pressButton(warning, 2);
    vendaro::test::spin(20);
    QFile kept(workbook);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "a workbook");

    // Change Name opens the dialog again in that folder with the CSV name.
    runExport(workbook);
    QString reopenedIn;
    // Replaces the chooser that runExport left behind, because pressing Change Name opens the
    // dialog after that call has returned. This one accepts whatever name is proposed.
    controller->setSaveLocationChooser([&](QWidget *, const ExportWindowControllerImpl::SaveRequest &request) {
        reopenedIn = request.folder;
        proposed = request.proposedName;
        return request.folder + "/" + request.proposedName;
    });
    AlertSheet::pressButton(sheet(), 0);
    vendaro::test::spin(20);
    EXPECT_EQ(reopenedIn, saveFolder);
    // Only the extension is exchanged; the name the user typed is kept.
    EXPECT_EQ(proposed, "sep.csv");
    EXPECT_TRUE(QFile::exists(saveFolder + "/sep.csv"));

    // Save Anyway does what the user said; a bare name gets ".csv".
    runExport(workbook);
    // The same file is named again, and this time its old contents have to go, although the name
    // still says workbook.
    AlertSheet::pressButton(sheet(), 1);
    vendaro::test::spin(20);
    QFile replaced(workbook);
    ASSERT_TRUE(replaced.open(QIODevice::ReadOnly));
    const QByteArray csv = replaced.readAll();
    EXPECT_NE(csv, "a workbook");
    // The comma right after the name shows that the contents are CSV, whatever the extension says.
    EXPECT_TRUE(csv.contains("Anna Berger,")) << csv.toStdString();
    runExport(saveFolder + "/bare");
    // A name without extension contradicts nothing, so it is completed without a question.
    EXPECT_EQ(sheet(), nullptr);
    EXPECT_TRUE(QFile::exists(saveFolder + "/bare.csv"));

    // And the other way round: a workbook under a ".csv" name.
    controller->popUpFileTypeChanged(ExportObj::fileTypeExcel);
    runExport(saveFolder + "/book.csv");
    ASSERT_NE(sheet(), nullptr);
    EXPECT_EQ(sheet()->text(), L("export-xls-as-csv").arg(QString::fromUtf8("\u201Cbook.csv\u201D")));
    AlertSheet::pressButton(sheet(), 2);
    // Cancel leaves no file at all, not even an empty one, under the refused name.
    EXPECT_FALSE(QFile::exists(saveFolder + "/book.csv"));
}

} // namespace
