/*
 * Drives the print window the way a user does: it opens the window over a fake contact list, waits
 * until the text is composed, then clicks, types or changes settings and compares the preview with
 * the text of the printed PDF. The print dialog and the font chooser are replaced by callbacks, so
 * no modal dialog holds a test. Composition ends with a signal that a spy counts, and its results
 * may be read only after that. The defaults are shared state and have to be set before the window
 * opens.
 */
#include "export/PrintWindowControllerImpl.h"

#include "ExportTestSupport.h"
#include "EventLoop.h"
#include "TestEnvironment.h"
#include "core/GlobalLoc.h"
#include "core/MacBox.h"
#include "core/ToolBox.h"
#include "export/BackgroundRun.h"
#include "export/ExportFieldCatalogue.h"
#include "export/PrintFontSetting.h"
#include "export/PrintPagesView.h"
#include "export/PrintToolBarController.h"
#include "foundation/Defaults.h"
#include "controls/SCTextViewCP.h"
#include "ui/Toolbar.h"
#include "ui/ToolbarItem.h"
#include "ui/TouchBarModel.h"

#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPageLayout>
#include <QPrinter>
#include <QScreen>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>

namespace {

QString L(const char *key)
{
    return GlobalLoc::localized(QString::fromLatin1(key));
}

class PrintWindowTest : public ExportToolBoxTest
{
protected:
    // The base class comes first because it provides the tool box used here. These defaults give a
    // test one column, format 2 and an asterisk delimiter unless it sets others before calling
    // open.
    void SetUp() override
    {
        ExportToolBoxTest::SetUp();
        area.persons = fixturePersons();
        box->setAreaViewController(&area);
        Defaults::setInteger("printFormat", 2);
        Defaults::setInteger("printColumns", 1);
        Defaults::setInteger("printDelimiter", 2);
        QFont font("DejaVu Sans");
        font.setPointSize(10);
        PrintFontSetting::store(font);
    }
    void TearDown() override
    {
        // The controller was given plain pointers to the tool box and is known to the list area,
        // so it goes before the base class cleans up. Running the event loop once lets pending
        // events finish in between.
        controller.reset();
        vendaro::test::spin();
        ExportToolBoxTest::TearDown();
    }

    // Opens the window as the Print command does; the print dialog is
    // answered by printing into a PDF file (or declined).
    void open(qint64 subMode = 0, const PersonObj *single = nullptr)
    {
        // A test that opens a second window resets the controller first. Otherwise the new window
        // would be built while the old one still exists.
        controller = std::make_unique<PrintWindowControllerImpl>();
        area.printWindow = controller.get();
        box->setPrintWindowController(controller.get());
        controller->setToolBox(box.get());
        controller->setParmSubMode(subMode);
        controller->setPrintDialog([this](QPrinter &printer, QWidget *) {
            ++dialogs;
            // An empty path stands for a user who cancels the dialog. The request is counted
            // either way.
            if (pdfPath.isEmpty())
                return false;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdfPath);
            return true;
        });
        // The spy is connected before the window is shown, so the first composition cannot be
        // missed. Each open creates a new spy, which starts counting at zero again.
        composed = std::make_unique<QSignalSpy>(controller.get(), &PrintWindowControllerImpl::compositionEnded);
        controller->window();
        // The single contact is handed over before the window is shown, so that the first
        // composition already has it.
        if (single)
            controller->addPersonObj(*single);
        controller->showWindow();
    }

    // Returns at once when a composition has already ended. For a second one the tests therefore
    // poll for a count of 2 instead of calling this again.
    bool waitForComposition()
    {
        return composed->count() > 0 || composed->wait(20000);
    }

    // Reads whatever lies at pdfPath, so it makes sense only after a print job has ended. Without
    // a file the text is empty.
    QString printedText()
    {
        QProcess process;
        process.start("pdftotext", {"-layout", pdfPath, "-"});
        process.waitForFinished(30000);
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    // Declared before the controller, so it is destroyed after it.
    FakeArea area;
    std::unique_ptr<PrintWindowControllerImpl> controller;
    std::unique_ptr<QSignalSpy> composed;
    // Counts how often the print dialog was asked for; open does not reset it.
    int dialogs = 0;
    QString pdfPath;
};

TEST_F(PrintWindowTest, FirstCompositionShowsThePreviewAndPrintsWhenAsked)
{
    pdfPath = vendaro::test::freshFolder("first") + "/first.pdf";
    open();
    ASSERT_TRUE(waitForComposition());
    EXPECT_TRUE(composed->first().first().toBool());
    // The fixture holds six contacts, and the label joins that number with the tool box's wording
    // for it.
    EXPECT_EQ(controller->labelContacts()->text(), "6 " + box->textContact(6));
    EXPECT_TRUE(controller->textMessage1()->toPlainText().startsWith("Anna Berger\n"));
    EXPECT_EQ(controller->printText1(), controller->textMessage1()->toPlainText());
    // The preview shows the pages; the text to edit waits behind its button.
    EXPECT_TRUE(controller->scrollPages()->isVisible());
    EXPECT_FALSE(controller->scrollMessage()->isVisible());
    EXPECT_EQ(controller->pagesView()->firstLines().value(0), "Anna Berger");
    // No print dialog until the user presses Print.
    vendaro::test::spin(300);
    EXPECT_EQ(dialogs, 0);
    EXPECT_FALSE(QFile::exists(pdfPath));
    // The print job ends within the click itself, so the spy must exist before the click, and its
    // count is checked without waiting.
    QSignalSpy printed(controller.get(), &PrintWindowControllerImpl::printJobEnded);
    controller->buttonContinue()->click();
    EXPECT_EQ(dialogs, 1);
    ASSERT_EQ(printed.count(), 1);
    EXPECT_TRUE(printed.first().first().toBool());
    const QString text = printedText();
    EXPECT_TRUE(text.contains("Anna Berger"));
    EXPECT_TRUE(text.contains("Acme Corp"));
    // The defaults were shown, not stored.
    EXPECT_EQ(controller->printFieldsPers(), box->exportFieldCatalogue().allPrintFieldsPers(false));
    EXPECT_FALSE(Defaults::contains("printFieldsPers-0"));
}

TEST_F(PrintWindowTest, CancelledOrBlockedRunsPrintNothingAndComposeWhenTheContactsCome)
{
    // The list is being rebuilt when the window opens: nothing composes
    // until the contacts arrive.
    area.blocked = true;
    open();
    // Gives the event loop 400 milliseconds in which a composition started by mistake would show
    // up.
    vendaro::test::spin(400);
    EXPECT_EQ(composed->count(), 0);
    area.blocked = false;
    // The argument "0" reports that the list is free again and starts the waiting composition,
    // while "1" reports a blocked list and cancels a running one.
    controller->handleBlockedPrint("0");
    ASSERT_TRUE(waitForComposition());
    EXPECT_TRUE(composed->first().first().toBool());

    // A first run that the list cancels shows what it had and prints nothing.
    controller.reset();
    dialogs = 0;
    open();
    PrintWindowControllerImpl *window = controller.get();
    // The hook is set right after opening, before the event loop runs again. It queues the cancel
    // after the second contact instead of calling it from within the step, so the window handles
    // it from its own event loop, as it would a message from the list.
    controller->run()->setAfterStep([window](qint64 done) {
        if (done == 2)
            QMetaObject::invokeMethod(window, [window] { window->handleBlockedPrint("1"); }, Qt::QueuedConnection);
    });
    ASSERT_TRUE(waitForComposition());
    // The signal's argument tells whether the run was completed, so a cancelled run still ends the
    // wait but reports false.
    EXPECT_FALSE(composed->first().first().toBool());
    vendaro::test::spin(200);
    EXPECT_EQ(dialogs, 0);
    EXPECT_TRUE(controller->scrollPages()->isVisible());
}

TEST_F(PrintWindowTest, SingleContactPrintsThatContactAndItsOwnFieldLists)
{
    const PersonObj acme = listedPerson("ACME", "office");
    // Sub mode 3 prints the one contact passed in and not the six in the list.
    open(3, &acme);
    ASSERT_TRUE(waitForComposition());
    EXPECT_EQ(controller->labelContacts()->text(), "1 " + box->textContact(1));
    controller->handleBlockedPrint("1");
    EXPECT_TRUE(controller->buttonContinue()->isEnabled()) << "blocking of the list does not concern it";
    EXPECT_EQ(controller->printText1().count("Acme Corp"), 1);

    controller->buttonFieldsCompEditPressed();
    // The value from the field editor is stored under a key that ends in the sub mode. Here that
    // is "printFieldsComp-3", so the list's own choice under "-0" stays unset.
    controller->controlBackWithValue("fieldsChanged", "company£§-phone-work");
    EXPECT_EQ(Defaults::string("printFieldsComp-3"), "company£§-phone-work");
    EXPECT_FALSE(Defaults::contains("printFieldsComp-0"));
    // A cancelled edit ignores the value passed along, so the list stored just before remains.
    controller->controlBackWithValue("canceledFilter", "x");
    EXPECT_EQ(controller->printFieldsComp(), "company£§-phone-work");
}

TEST_F(PrintWindowTest, SettingsRoundTripsKeepTheWindowsSize)
{
    open();
    ASSERT_TRUE(waitForComposition());
    controller->window()->resize(PrintWindowControllerImpl::normalWidth, 640);
    // Lets the resize take effect before the size is recorded as the reference.
    vendaro::test::spin(20);
    const QSize before = controller->window()->size();
    // Each trip is compared with the size before the first one, so a small growth per trip would
    // add up and be seen.
    for (int trip = 0; trip < 3; ++trip) {
        controller->buttonPreferencesPressed();
        EXPECT_TRUE(controller->isSettingsMode());
        EXPECT_EQ(controller->window()->windowTitle(), L("settings-title") + " (" + L("Print") + ")");
        controller->buttonDonePressed();
        EXPECT_FALSE(controller->isSettingsMode());
        EXPECT_EQ(controller->window()->size(), before) << trip;
    }
    EXPECT_EQ(composed->count(), 1) << "leaving without a change does not recompose";

    // A one-column choice hides the right column at once.
    controller->buttonPreferencesPressed();
    controller->popUpColumnsChanged(2);
    EXPECT_EQ(Defaults::integer("printColumns"), 2);
    controller->buttonDonePressed();
    // The choice is stored at once, but the text is composed again after Done. Polling is needed
    // because the spy already holds the first composition.
    QTRY_COMPARE_WITH_TIMEOUT(composed->count(), 2, 20000);
    // isHidden asks for the widget's own state. isVisible would be false here in any case, since
    // the text view lies in an area that stays hidden while the pages are shown.
    EXPECT_FALSE(controller->textMessage2()->isHidden());
    EXPECT_FALSE(controller->lineVertical()->isHidden());
    controller->buttonPreferencesPressed();
    controller->popUpColumnsChanged(1);
    // Checked while the settings are still open: going back to one column takes effect without
    // Done.
    EXPECT_TRUE(controller->textMessage2()->isHidden());
    EXPECT_TRUE(controller->lineVertical()->isHidden());
}

// The first Escape in the text makes Print the default button and leaves the window open, and the
// second one closes it. In settings mode a single Escape closes the window.
TEST_F(PrintWindowTest, EscapeMovesToPrintThenCloses)
{
    open();
    ASSERT_TRUE(waitForComposition());
    controller->textMessage1()->setFocus();
    controller->textViewBecameFirstResponder();
    EXPECT_FALSE(controller->buttonContinue()->isDefault());
    // The key itself, as the user presses it in the preview's text.
    QTest::keyClick(controller->textMessage1(), Qt::Key_Escape);
    EXPECT_TRUE(controller->buttonContinue()->isDefault());
    EXPECT_TRUE(controller->window()->isVisible());
    QTest::keyClick(controller->buttonContinue(), Qt::Key_Escape);
    vendaro::test::spin(20);
    EXPECT_FALSE(controller->window()->isVisible());

    controller.reset();
    open();
    ASSERT_TRUE(waitForComposition());
    controller->settingsMode(true);
    QTest::keyClick(controller->window(), Qt::Key_Escape);
    vendaro::test::spin(20);
    EXPECT_FALSE(controller->window()->isVisible());
}

// Typing "ab cd" registers one step, just before "c"; undo goes back there,
// redo brings back the newest edit; what prints is what the preview shows.
TEST_F(PrintWindowTest, UndoStepsFollowWordsAndPrintingFollowsTheEdits)
{
    pdfPath = vendaro::test::freshFolder("undo") + "/undo.pdf";
    open();
    ASSERT_TRUE(waitForComposition());
    // The button toggles: this click shows the text for editing, and the second one at the end of
    // the test returns to the pages.
    controller->printToolBarController()->buttonEditText()->click();
    ASSERT_TRUE(controller->isEditingText());
    EXPECT_TRUE(controller->scrollMessage()->isVisible());
    SCTextViewCP *left = controller->textMessage1();
    const QString composedText = left->toPlainText();
    // Steps may exist before any typing, so the test counts the difference.
    const int stepsBefore = controller->undoStack().count();

    left->setFocus();
    left->moveCursor(QTextCursor::End);
    QTest::keyClicks(left, "ab cd");
    EXPECT_EQ(left->toPlainText(), composedText + "ab cd");
    EXPECT_EQ(controller->printText1(), left->toPlainText());
    EXPECT_TRUE(controller->manualChanges());
    // "a" starts a word too (after the last line feed no blank), so the only
    // steps are at "c"... and none within the words.
    const int steps = controller->undoStack().count() - stepsBefore;
    EXPECT_EQ(steps, 1);

    // Undo returns to the state before "c", which keeps the blank: "ab ". Redo restores "ab cd".
    controller->undo(left);
    EXPECT_EQ(left->toPlainText(), composedText + "ab ");
    controller->redo(left);
    EXPECT_EQ(left->toPlainText(), composedText + "ab cd");
    controller->undo(left);
    // The text to print has to follow an undo as well as typing.
    EXPECT_EQ(controller->printText1(), composedText + "ab ");

    controller->buttonPrintPressed();
    EXPECT_TRUE(printedText().contains("Dora Dahl"));
    // Trimming removes the blank after "ab" and the page end, so this proves that the undone "cd"
    // was not printed.
    EXPECT_TRUE(printedText().trimmed().endsWith("ab"));
    // Back on the pages, they show the edited text too.
    controller->printToolBarController()->buttonEditText()->click();
    EXPECT_FALSE(controller->isEditingText());
    EXPECT_TRUE(controller->scrollPages()->isVisible());
    EXPECT_EQ(controller->pagesView()->firstLines().value(0), "Anna Berger");
}

TEST_F(PrintWindowTest, EditsOfTheRightColumnPrintButCannotBeUndone)
{
    Defaults::setInteger("printColumns", 2);
    pdfPath = vendaro::test::freshFolder("right") + "/right.pdf";
    open();
    ASSERT_TRUE(waitForComposition());
    // Taken after the composition, so that any further step could only come from the typing below.
    const int steps = controller->undoStack().count();
    controller->setEditingText(true);
    SCTextViewCP *right = controller->textMessage2();
    right->setFocus();
    // Typing at the start puts "Zz " before the second contact's number, which opens the right
    // column. The printed text can then be matched as one string.
    right->moveCursor(QTextCursor::Start);
    QTest::keyClicks(right, "Zz ");
    EXPECT_EQ(controller->undoStack().count(), steps);
    controller->buttonPrintPressed();
    EXPECT_TRUE(printedText().contains("Zz +49 40 999"));
}

TEST_F(PrintWindowTest, PrintFontFromTheSettingsAndTheToolbar)
{
    open();
    ASSERT_TRUE(waitForComposition());
    EXPECT_EQ(controller->printFont().family(), "DejaVu Sans");
    int asked = 0;
    // The replacement chooser changes size and weight of the font it is given and keeps the
    // family, which is why the stored family below is still the first one.
    controller->setFontChooser([&asked](QWidget *, const QFont &current) {
        ++asked;
        QFont font = current;
        font.setPointSize(14);
        font.setBold(true);
        return std::optional<QFont>(font);
    });
    Toolbar *toolbar = controller->printToolBarController()->toolbar();
    // The fonts item is put at the end of the toolbar first, so that it can be looked up and used.
    toolbar->insertItemWithItemIdentifier(PrintToolBarController::fontsItem, toolbar->count());
    ToolbarItem *fonts = toolbar->itemWithIdentifier(PrintToolBarController::fontsItem);
    ASSERT_NE(fonts, nullptr);
    // The first pair of parentheses fetches the stored action and the second one runs it.
    fonts->action()();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(controller->printFont().pointSize(), 14);
    const QVariantMap stored = Defaults::object("printFont").toMap();
    EXPECT_EQ(stored.value("familyName").toString(), "DejaVu Sans");
    EXPECT_EQ(stored.value("weight").toInt(), 700);
    QTRY_COMPARE_WITH_TIMEOUT(composed->count(), 2, 20000);

    // A family the system does not have falls back to the system font.
    Defaults::setObject("printFont", QVariantMap{{"familyName", "No Such Family 123"}, {"size", 12.0}});
    // The size goes with the family: the stored 12 points are not applied to the fallback, which
    // has 10, and the setting counts as not stored.
    EXPECT_EQ(PrintFontSetting::load().pointSizeF(), 10.0);
    EXPECT_FALSE(PrintFontSetting::isStored());
}

// The preview's pages are the printed pages: as many, breaking before the
// same lines, on paper of the printer's size.
TEST_F(PrintWindowTest, PreviewPagesBreakWhereThePrintBreaks)
{
    Defaults::setInteger("printColumns", 2);
    QList<PersonObj> many;
    // Forty times the six fixture contacts give 240, enough for more than two pages in two
    // columns.
    for (int i = 0; i < 40; ++i)
        many.append(fixturePersons());
    area.persons = many;
    pdfPath = vendaro::test::freshFolder("pages") + "/pages.pdf";
    open();
    ASSERT_TRUE(waitForComposition());
    controller->buttonPrintPressed();
    const QStringList printedPages = printedText().split('\f');
    const PrintPagesView *pages = controller->pagesView();
    ASSERT_GT(pages->pageCount(), 2);
    // Each page's text ends with a form feed, so splitting leaves one empty piece at the end:
    // three pages give four pieces.
    ASSERT_EQ(printedPages.size() - 1, pages->pageCount());
    const QStringList firstLines = pages->firstLines();
    for (qsizetype page = 0; page < pages->pageCount(); ++page) {
        // Finds the first line of the page that is not blank, since the extracted text may begin
        // with empty lines.
        QString printedFirst;
        for (const QString &line : printedPages.at(page).split('\n')) {
            if (!line.trimmed().isEmpty()) {
                // The PDF's text shows the font's ligatures.
                printedFirst = line.trimmed().replace(QChar(0xFB01), "fi").replace(QChar(0xFB02), "fl");
                break;
            }
        }
        // A comparison of the beginning, because the printed line also holds the text of the right
        // column after that of the left.
        EXPECT_TRUE(printedFirst.startsWith(firstLines.at(page).trimmed()))
            << page << ": " << printedFirst.toStdString() << " / " << firstLines.at(page).toStdString();
    }
    EXPECT_EQ(pages->paperRect().size().toSize(),
              QPrinter().pageLayout().fullRect(QPageLayout::Point).size().toSize());
    // Sheets one below the other, each as wide as the scaled paper.
    EXPECT_EQ(pages->sheetRect(1).width(), qRound(pages->paperRect().width() * pages->scale()));
    // The bottom of a QRect is its last row, so a greater top means that the sheets do not
    // overlap.
    EXPECT_GT(pages->sheetRect(1).top(), pages->sheetRect(0).bottom());
}

// The window opens inside the screen, at the designed place where that
// fits, and no place moved onto the screen is stored as the user's.
TEST_F(PrintWindowTest, WindowOpensOnScreen)
{
    open();
    ASSERT_TRUE(waitForComposition());
    vendaro::test::spin(50);
    // The available geometry leaves out space the desktop reserves, such as a task bar. This local
    // name hides the fixture's list area within the test.
    const QRect area = controller->window()->screen()->availableGeometry();
    const QRect frame = controller->window()->frameGeometry();
    EXPECT_GE(frame.left(), area.left());
    EXPECT_GE(frame.top(), area.top());
    // A window wider than the screen cannot keep both edges inside, so then the left edge alone is
    // checked.
    if (frame.width() <= area.width()) {
        EXPECT_LE(frame.right(), area.right());
    }
    EXPECT_LE(frame.bottom(), area.bottom());
    // The stored place is still the designed one, wherever the frame ended up on this screen.
    EXPECT_EQ(Defaults::string(MacBox::placeKey("print-window-point")), "{60, 85}");
}

} // namespace
