/*
 * Drives the chain of tutorial hints and checks the sheets it shows and the settings it leaves.
 * Each hint has a lasting key, cleared by the second button, and a session key, cleared once the
 * hint has been shown. Answering a sheet, or skipping one already shown, leads on to the follower;
 * in these tests hint 3 leads to hint 7. The string tables are not loaded, so the expected texts
 * are the keys themselves.
 */
#include "ui/AlertSheet.h"
#include "foundation/Defaults.h"
#include "TestEnvironment.h"
#include "ToolBoxFixture.h"
#include "core/TutorialHints.h"

#include <QMessageBox>

namespace {

class TutorialTest : public ToolBoxFixture
{
protected:
    // The mirror behind showTutorial() is filled during construction, so this has to be stored
    // before SetUp() calls makeToolBox().
    void prepareSettings() override { Defaults::setInteger(QStringLiteral("tutorialFunctionality"), 1); }

    void SetUp() override
    {
        ToolBoxFixture::SetUp();
        makeToolBox();
        // The two calls arm different keys: 0 the lasting ones, 1 those of the session. Both are
        // needed for a hint to appear.
        box->initTutorial(0);
        box->initTutorial(1);
    }

    // Answers the hint sheet on the main window: 0 "OK", 1 "tutorial-know".
    void answerHint(int button)
    {
        QMessageBox *sheet = openBox(mainWindow.get());
        // A fatal assertion in a helper leaves just the helper; the calling test goes on and its
        // later expectations report the rest.
        ASSERT_TRUE(sheet);
        AlertSheet::pressButton(sheet, button);
        // The follower opens as a result of the answer, so events must run before a test looks for
        // the next sheet.
        settle();
    }

    static qint64 setting(const QString &key) { return Defaults::integer(key); }
};

} // namespace

TEST_F(TutorialTest, HintsSwitchedOffShowNothingAndKeepTheNumber)
{
    box->setShowTutorial(false);
    box->tutorial(3, mainWindow.get());
    settle();
    EXPECT_EQ(openBox(mainWindow.get()), nullptr);
    EXPECT_EQ(box->tutorial(), 3);
    // Still 1, because a hint that was not displayed must not count as shown in this run.
    EXPECT_EQ(setting("tutorial3session"), 1);
}

TEST_F(TutorialTest, HintIsASheetOnItsWindowAndOkKeepsItForTheNextRun)
{
    box->tutorial(3, mainWindow.get());
    QMessageBox *sheet = openBox(mainWindow.get());
    ASSERT_TRUE(sheet);
    // Window modality blocks the hint's own window and leaves other windows usable.
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet->icon(), QMessageBox::Information) << "a tip warns of nothing";
    EXPECT_EQ(sheet->text(), "tutorial-title");
    EXPECT_EQ(sheet->informativeText(), "tutorial-select");
    EXPECT_EQ(AlertSheet::indexOfButtonTitled(sheet, "OK"), 0);
    EXPECT_EQ(AlertSheet::indexOfButtonTitled(sheet, "tutorial-know"), 1);
    // Cleared as soon as the sheet is up, before it is answered.
    EXPECT_EQ(setting("tutorial3session"), 0);
    EXPECT_EQ(box->tutorial(), 3);

    answerHint(0);
    // OK keeps the lasting key at 1, so the hint may return in the next run although this session
    // is done with it.
    EXPECT_EQ(setting("tutorial3"), 1);
    // Hint 7 follows; with no error recipients it has no text and ends the chain.
    EXPECT_EQ(openBox(mainWindow.get()), nullptr);
    // The number names the hint in progress and returns to 0 when the chain ends.
    EXPECT_EQ(box->tutorial(), 0);
}

TEST_F(TutorialTest, SecondButtonStopsTheHintForGood)
{
    // An error count above zero gives hint 7 its text; without it the chain would end after hint
    // 3.
    box->setMailingCounterError(2);
    box->tutorial(3, mainWindow.get());
    answerHint(1);
    // The second button clears the lasting key, so arming the session again would not bring the
    // hint back.
    EXPECT_EQ(setting("tutorial3"), 0);

    // Hint 7 followed on the same window.
    QMessageBox *errors = openBox(mainWindow.get());
    ASSERT_TRUE(errors);
    EXPECT_EQ(errors->informativeText(), "tutorial-errors");
    EXPECT_EQ(box->tutorial(), 7);
    answerHint(1);
    EXPECT_EQ(setting("tutorial7"), 0);
    EXPECT_EQ(box->tutorial(), 0);
}

TEST_F(TutorialTest, HintShownOnceARunStillLeadsToItsFollower)
{
    box->setMailingCounterError(1);
    box->tutorial(3, mainWindow.get());
    answerHint(0); // hint 3
    answerHint(0); // hint 7
    EXPECT_EQ(openBox(mainWindow.get()), nullptr);

    // Both hints have been shown by now and their session keys are 0. Arming hint 7 alone means
    // that asking for hint 3 must skip its sheet and still go on to 7.
    Defaults::setInteger(QStringLiteral("tutorial7session"), 1);
    box->tutorial(3, mainWindow.get());
    QMessageBox *sheet = openBox(mainWindow.get());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->informativeText(), "tutorial-errors");
    answerHint(0);
    EXPECT_EQ(box->tutorial(), 0);
}

TEST_F(TutorialTest, UntranslatedCloseMailHintShowsNothing)
{
    box->tutorial(13, mainWindow.get());
    settle();
    EXPECT_EQ(openBox(mainWindow.get()), nullptr);
    EXPECT_EQ(box->tutorial(), 0);
    // A hint without text leaves its session key armed and resets the number, so an empty sheet is
    // never shown.
    EXPECT_EQ(setting("tutorial13session"), 1);
}

TEST_F(TutorialTest, InitWritesExactlyTheKeysOfEveryHint)
{
    // SetUp() has already written keys to the first file; a second, empty one makes an exact
    // comparison of the key list possible.
    Defaults::useFile(vendaro::test::freshFolder(QStringLiteral("tutorial-init")) + "/settings.ini");
    box->initTutorial(1);
    QStringList expected;
    for (int hint = 1; hint <= 14; ++hint)
        expected << QStringLiteral("tutorial%1session").arg(hint);
    QStringList keys = Defaults::allKeys();
    // Both lists are sorted as text, where tutorial10session comes before tutorial1session, so
    // number order would not match.
    keys.sort();
    expected.sort();
    EXPECT_EQ(keys, expected);

    box->initTutorial(0);
    for (int hint = 1; hint <= 14; ++hint)
        EXPECT_EQ(setting(QStringLiteral("tutorial%1").arg(hint)), 1) << hint;
    // The upper end is 14: one more would write a key that belongs to no hint.
    EXPECT_FALSE(Defaults::contains(QStringLiteral("tutorial15")));
}

TEST(TutorialHints, TextsOfTheCatalogue)
{
    // The string tables are not loaded: every text is its key.
    TutorialHints::Context context;
    EXPECT_EQ(TutorialHints::hintText(4, context), "tutorial-mailing-list");
    context.osAllowsSms = true;
    EXPECT_EQ(TutorialHints::hintText(4, context), "tutorial-mailing-list-sms");
    // Some hints are joined from several table entries; the spaces and the empty line between them
    // are part of the result.
    EXPECT_EQ(TutorialHints::hintText(12, context), "export-title export-xls-csv\n\ntutorial-export");
    EXPECT_EQ(TutorialHints::hintText(11, context), "tutorial-addressbook");
    EXPECT_EQ(TutorialHints::hintText(10, context), "tutorial-addressbook");
    // Hints 10 and 11 share a text, but 10 falls away when the device's address book is the sole
    // input.
    context.onlyDeviceAddressbookAsInput = true;
    EXPECT_TRUE(TutorialHints::hintText(10, context).isEmpty());
    EXPECT_EQ(TutorialHints::hintText(8, context), "help-z-connect1 tutorial-connect");
    EXPECT_TRUE(TutorialHints::hintText(7, context).isEmpty());
    context.mailingCounterError = 1;
    EXPECT_EQ(TutorialHints::hintText(7, context), "tutorial-errors");
    // Numbers without a hint, including those past the end, give an empty text, which callers take
    // as nothing to show.
    for (qint64 none : {0, 1, 2, 14, 15})
        EXPECT_TRUE(TutorialHints::hintText(none, context).isEmpty()) << none;
    EXPECT_EQ(ToolBox::groupTroubleshootingText(), "\nhelp-t-ts:\nhelp-z-ts2");
}
