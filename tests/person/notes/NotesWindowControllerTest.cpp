/*
 * Drives the notes editor in a shown window and checks what it sends back to its opener. The
 * fixture builds a main window and a ToolBox for each test, open() puts a new controller on them,
 * and RecordingOpener plays the card: it notes the word it gets, reads the text and closes the
 * editor. A test acts on the buttons, the text or the window and then reads opener.words and
 * opener.notes. The last test instead follows place and size through the stored settings.
 */
#include "../support/PersonTestSupport.h"

#include "app/ToolBoxFactory.h"
#include "core/ToolBox.h"
#include "core/Translations.h"
#include "foundation/Defaults.h"
#include "kit/KitHostView.h"
#include "person/NotesWindowController.h"
#include "person/NotesWindowDelegate.h"
#include "controls/SCTextViewCP.h"
#include "ui/GeometryText.h"
#include "EventLoop.h"
#include "MainWindowHost.h"
#include "TestEnvironment.h"

#include <QMainWindow>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class RecordingOpener : public NotesWindowDelegate
{
public:
    // Reads the text before closing, and closes while the editor is still inside its own call to
    // this method, so the editor has to stand being closed from here.
    void controlBack(const QString &word) override
    {
        words.append(word);
        if (editor)
            notes.append(editor->retNotes());
        // The card closes the editor after either word.
        if (editor)
            editor->close();
    }
    QStringList words;
    QStringList notes;
    // Not owned; open() sets it anew for the controller it makes.
    NotesWindowController *editor = nullptr;
};

class NotesWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        static int counter = 0;
        // The counter gives every test a settings file of its own, so a place or size stored by
        // one test can't reach the next.
        Defaults::useFile(vendaro::test::freshFolder(QStringLiteral("notes-%1").arg(++counter)) + "/settings.ini");
        Translations::install(QStringLiteral("en"));
        mainWindow = vendaro::test::showMainWindow(QRect(60, 40, 900, 600), hostView);
        box = ToolBoxFactory::make();
        box->setNsWindow(mainWindow.get());
        box->setKitView(hostView);
        box->setLeftWidth(300);
    }
    void TearDown() override
    {
        // Users go before what they use: the editor was given the box, and the box the main
        // window, as raw pointers.
        editor.reset();
        box.reset();
        mainWindow.reset();
        vendaro::test::spin();
    }

    // The assignment destroys the previous controller, so a reference from an earlier call must
    // not be used after the next one. Box, mode, text and delegate are set before the window
    // shows.
    NotesWindowController &open(const QString &notes, qint64 mode = 2)
    {
        editor = std::make_unique<NotesWindowController>();
        opener.editor = editor.get();
        editor->setToolBox(box.get());
        editor->setParmMode(mode);
        editor->setParmNotes(notes);
        editor->setParmDelegate(&opener);
        editor->showWindow();
        editor->windowSizeAndPos();
        vendaro::test::spin(20);
        return *editor;
    }

    std::unique_ptr<QMainWindow> mainWindow;
    KitHostView *hostView = nullptr;
    std::unique_ptr<ToolBox> box;
    std::unique_ptr<NotesWindowController> editor;
    RecordingOpener opener;
};

TEST_F(NotesWindowTest, SaveWaitsForAChangeAndReturnsTheTrimmedText)
{
    NotesWindowController &notes = open(QString());
    EXPECT_EQ(box->notesWindow(), notes.window());
    EXPECT_FALSE(notes.saveButton()->isEnabled());
    QTest::keyClicks(notes.textView(), QStringLiteral("x"));
    EXPECT_TRUE(notes.saveButton()->isEnabled());
    // Save follows the difference from the opening text, not the typing: with the x gone the note
    // is empty again and the button goes off.
    QTest::keyClick(notes.textView(), Qt::Key_Backspace);
    EXPECT_FALSE(notes.saveButton()->isEnabled());

    // Trimming takes spaces and tabs at both ends but stops at a line break, so the outer breaks
    // stay. The tags come back as typed, as plain text.
    notes.textView()->setPlainText(QStringLiteral(" \t\nHello <b>x</b>\n\t "));
    notes.saveButton()->click();
    EXPECT_EQ(opener.words, QStringList({QStringLiteral("changeNotes")}));
    EXPECT_EQ(opener.notes, QStringList({QStringLiteral("\nHello <b>x</b>\n")}));
    EXPECT_EQ(box->notesWindow(), nullptr);
}

TEST_F(NotesWindowTest, CancelKeepsTheNoteOfTheOpening)
{
    NotesWindowController &notes = open(QStringLiteral("old"));
    notes.textView()->setPlainText(QStringLiteral("new"));
    notes.cancelButton()->click();
    EXPECT_EQ(opener.words, QStringList({QStringLiteral("cancelNotes")}));
    EXPECT_EQ(notes.retNotes(), QStringLiteral("old"));
}

TEST_F(NotesWindowTest, CloseBoxSavesPendingTextAndEscapeKeepsIt)
{
    NotesWindowController &notes = open(QStringLiteral("old"));
    notes.textView()->setPlainText(QStringLiteral("changed"));
    // Escape with a change pending leaves the window open and sends nothing.
    notes.cancel();
    EXPECT_TRUE(notes.window()->isVisible());
    EXPECT_TRUE(opener.words.isEmpty());

    // The opener answers changeNotes by closing the editor again from inside this close; one
    // recorded word shows that the nested close sends no second one.
    notes.window()->close();
    EXPECT_EQ(opener.words, QStringList({QStringLiteral("changeNotes")}));
    EXPECT_EQ(opener.notes, QStringList({QStringLiteral("changed")}));
    EXPECT_FALSE(notes.window()->isVisible());
    EXPECT_EQ(box->notesWindow(), nullptr);

    // Without a change the close box and Escape send nothing.
    NotesWindowController &again = open(QStringLiteral("old"));
    again.cancel();
    EXPECT_FALSE(again.window()->isVisible());
    // The opener lives through both openings, so a total of one means the second added nothing.
    EXPECT_EQ(opener.words.size(), 1);
}

TEST_F(NotesWindowTest, NewPersonSavesWithDoneAndArabicAlignsRight)
{
    // Set before open(), so that the editor finds the language when it is set up.
    box->setLanguage(QStringLiteral("ar"));
    NotesWindowController &notes = open(QString(), 1);
    EXPECT_EQ(notes.saveButton()->text(), QStringLiteral("Done"));
    EXPECT_EQ(notes.saveButton()->toolTip(), QStringLiteral("Done"));
    EXPECT_EQ(notes.textView()->document()->defaultTextOption().alignment(), Qt::AlignRight);
}

TEST_F(NotesWindowTest, PlaceAndSizeAreSharedWithTheComposerAndKeptExactly)
{
    const QString pointKey = ToolBox::placeKey(NotesWindowController::pointKey);
    const QString sizeKey = ToolBox::placeKey(NotesWindowController::sizeKey);
    NotesWindowController &first = open(QString());
    // No stored place: the designed offset is stored at once, also where the
    // window stands moved onto the small test screen.
    EXPECT_EQ(Defaults::string(pointKey), GeometryText::stringFromPoint(QPointF(480, 85)));
    first.window()->resize(520, 333);
    vendaro::test::spin(20);
    first.close();

    NotesWindowController &second = open(QString());
    EXPECT_EQ(second.window()->size(), QSize(520, 333));
    second.close();
    // Opening and closing without a resize must leave the stored size alone; a size that drifted
    // with each round would show here.
    NotesWindowController &third = open(QString());
    EXPECT_EQ(third.window()->size(), QSize(520, 333));
    third.close();

    // The composer stores the same keys; the editor opens where it left off.
    Defaults::setString(sizeKey, QStringLiteral("{610, 280}"));
    NotesWindowController &fourth = open(QString());
    EXPECT_EQ(fourth.window()->size(), QSize(610, 280));
}

} // namespace
