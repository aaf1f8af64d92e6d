#include "export/PrintWindowControllerImpl.h"

#include "ExportTestSupport.h"
#include "EventLoop.h"
#include "TestEnvironment.h"
#include "core/GlobalLoc.h"
#include "core/ToolBox.h"
#include "export/BackgroundRun.h"
#include "export/ExportFieldCatalogue.h"
#include "export/PrintFontSetting.h"
#include "export/PrintToolBarController.h"
#include "foundation/Defaults.h"
#include "settings/SCTextViewCP.h"
#include "ui/Toolbar.h"
#include "ui/ToolbarItem.h"
#include "ui/TouchBarModel.h"

#include <QFrame>
#include <QLabel>
#include <QPrinter>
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
        controller.reset();
        vendaro::test::spin();
        ExportToolBoxTest::TearDown();
    }

    // Opens the window as the Print command does; the print dialog is
    // answered by printing into a PDF file (or declined).
    void open(qint64 subMode = 0, const PersonObj *single = nullptr)
    {
        controller = std::make_unique<PrintWindowControllerImpl>();
        area.printWindow = controller.get();
        box->setPrintWindowController(controller.get());
        controller->setToolBox(box.get());
        controller->setParmSubMode(subMode);
        controller->setPrintDialog([this](QPrinter &printer, QWidget *) {
            ++dialogs;
            if (pdfPath.isEmpty())
                return false;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdfPath);
            return true;
        });
        composed = std::make_unique<QSignalSpy>(controller.get(), &PrintWindowControllerImpl::compositionEnded);
        controller->window();
        if (single)
            controller->addPersonObj(*single);
        controller->showWindow();
    }

    bool waitForComposition()
    {
        return composed->count() > 0 || composed->wait(20000);
    }

    QString printedText()
    {
        QProcess process;
        process.start("pdftotext", {"-layout", pdfPath, "-"});
        process.waitForFinished(30000);
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    FakeArea area;
    std::unique_ptr<PrintWindowControllerImpl> controller;
    std::unique_ptr<QSignalSpy> composed;
    int dialogs = 0;
    QString pdfPath;
};

TEST_F(PrintWindowTest, FirstCompositionShowsThePreviewAndPrintsWhenComplete)
{
    pdfPath = vendaro::test::freshFolder("first") + "/first.pdf";
    open();
    ASSERT_TRUE(waitForComposition());
    EXPECT_TRUE(composed->first().first().toBool());
    EXPECT_EQ(controller->labelContacts()->text(), "6 " + box->textContact(6));
    EXPECT_TRUE(controller->textMessage1()->toPlainText().startsWith("Anna Berger\n"));
    EXPECT_EQ(controller->printText1(), controller->textMessage1()->toPlainText());
    EXPECT_TRUE(controller->scrollMessage()->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(dialogs, 1, 5000);
    const QString printed = printedText();
    EXPECT_TRUE(printed.contains("Anna Berger"));
    EXPECT_TRUE(printed.contains("Acme Corp"));
    // The defaults were shown, not stored.
    EXPECT_EQ(controller->printFieldsPers(), box->exportFieldCatalogue().allPrintFieldsPers(false));
    EXPECT_FALSE(Defaults::contains("printFieldsPers-0"));
}

TEST_F(PrintWindowTest, CancelledOrBlockedRunsPrintNothingAndComposeWhenTheContactsCome)
{
    // The list is being rebuilt when the window opens: nothing composes
    // until the contacts arrive, then the first run prints.
    area.blocked = true;
    open();
    vendaro::test::spin(400);
    EXPECT_EQ(composed->count(), 0);
    area.blocked = false;
    controller->handleBlockedPrint("0");
    ASSERT_TRUE(waitForComposition());
    EXPECT_TRUE(composed->first().first().toBool());
    QTRY_COMPARE_WITH_TIMEOUT(dialogs, 1, 5000);

    // A first run that the list cancels shows what it had and prints nothing.
    controller.reset();
    dialogs = 0;
    open();
    PrintWindowControllerImpl *window = controller.get();
    controller->run()->setAfterStep([window](qint64 done) {
        if (done == 2)
            QMetaObject::invokeMethod(window, [window] { window->handleBlockedPrint("1"); }, Qt::QueuedConnection);
    });
    ASSERT_TRUE(waitForComposition());
    EXPECT_FALSE(composed->first().first().toBool());
    vendaro::test::spin(200);
    EXPECT_EQ(dialogs, 0);
    EXPECT_TRUE(controller->scrollMessage()->isVisible());
}

TEST_F(PrintWindowTest, SingleContactPrintsThatContactAndItsOwnFieldLists)
{
    const PersonObj acme = listedPerson("ACME", "office");
    open(3, &acme);
    ASSERT_TRUE(waitForComposition());
    EXPECT_EQ(controller->labelContacts()->text(), "1 " + box->textContact(1));
    controller->handleBlockedPrint("1");
    EXPECT_TRUE(controller->buttonContinue()->isEnabled()) << "blocking of the list does not concern it";
    EXPECT_EQ(controller->printText1().count("Acme Corp"), 1);

    controller->buttonFieldsCompEditPressed();
    controller->controlBackWithValue("fieldsChanged", "company£§-phone-work");
    EXPECT_EQ(Defaults::string("printFieldsComp-3"), "company£§-phone-work");
    EXPECT_FALSE(Defaults::contains("printFieldsComp-0"));
    controller->controlBackWithValue("canceledFilter", "x");
    EXPECT_EQ(controller->printFieldsComp(), "company£§-phone-work");
}

TEST_F(PrintWindowTest, SettingsRoundTripsKeepTheWindowsSize)
{
    open();
    ASSERT_TRUE(waitForComposition());
    controller->window()->resize(PrintWindowControllerImpl::normalWidth, 640);
    vendaro::test::spin(20);
    const QSize before = controller->window()->size();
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
    QTRY_COMPARE_WITH_TIMEOUT(composed->count(), 2, 20000);
    EXPECT_FALSE(controller->textMessage2()->isHidden());
    EXPECT_FALSE(controller->lineVertical()->isHidden());
    controller->buttonPreferencesPressed();
    controller->popUpColumnsChanged(1);
    EXPECT_TRUE(controller->textMessage2()->isHidden());
    EXPECT_TRUE(controller->lineVertical()->isHidden());
}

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
    QTRY_COMPARE_WITH_TIMEOUT(dialogs, 1, 5000);
    SCTextViewCP *left = controller->textMessage1();
    const QString composedText = left->toPlainText();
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

    controller->undo(left);
    EXPECT_EQ(left->toPlainText(), composedText + "ab ");
    controller->redo(left);
    EXPECT_EQ(left->toPlainText(), composedText + "ab cd");
    controller->undo(left);
    EXPECT_EQ(controller->printText1(), composedText + "ab ");

    controller->buttonPrintPressed();
    EXPECT_TRUE(printedText().contains("Dora Dahl"));
    EXPECT_TRUE(printedText().trimmed().endsWith("ab"));
}

TEST_F(PrintWindowTest, EditsOfTheRightColumnPrintButCannotBeUndone)
{
    Defaults::setInteger("printColumns", 2);
    pdfPath = vendaro::test::freshFolder("right") + "/right.pdf";
    open();
    ASSERT_TRUE(waitForComposition());
    QTRY_COMPARE_WITH_TIMEOUT(dialogs, 1, 5000);
    const int steps = controller->undoStack().count();
    SCTextViewCP *right = controller->textMessage2();
    right->setFocus();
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
    controller->setFontChooser([&asked](QWidget *, const QFont &current) {
        ++asked;
        QFont font = current;
        font.setPointSize(14);
        font.setBold(true);
        return std::optional<QFont>(font);
    });
    Toolbar *toolbar = controller->printToolBarController()->toolbar();
    toolbar->insertItemWithItemIdentifier(PrintToolBarController::fontsItem, toolbar->count());
    ToolbarItem *fonts = toolbar->itemWithIdentifier(PrintToolBarController::fontsItem);
    ASSERT_NE(fonts, nullptr);
    fonts->action()();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(controller->printFont().pointSize(), 14);
    const QVariantMap stored = Defaults::object("printFont").toMap();
    EXPECT_EQ(stored.value("familyName").toString(), "DejaVu Sans");
    EXPECT_EQ(stored.value("weight").toInt(), 700);
    QTRY_COMPARE_WITH_TIMEOUT(composed->count(), 2, 20000);

    // A family the system does not have falls back to the system font.
    Defaults::setObject("printFont", QVariantMap{{"familyName", "No Such Family 123"}, {"size", 12.0}});
    EXPECT_EQ(PrintFontSetting::load().pointSizeF(), 10.0);
    EXPECT_FALSE(PrintFontSetting::isStored());
}

} // namespace
