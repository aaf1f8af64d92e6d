// Commands of menus, toolbar, tray and other windows, against stand-ins for
// the windows of the later subsystems.

#include "EventLoop.h"
#include "LaunchFixture.h"
#include "WaitFor.h"

#include "foundation/Defaults.h"
#include "contacts/PersonObj.h"
#include "controls/SSWindow.h"
#include "core/ToolBox.h"
#include "core/Translations.h"
#include "mailing/TableMailingObj.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QSignalSpy>
#include <QUrlQuery>

// Starts each fixture test from a launched delegate whose windows are mocks that write their calls
// to one shared log. The tests mostly compare that log as an exact list, so swapping two steps of
// a command fails them even when the same windows end up open.
class CommandRoutingTest : public LaunchFixture
{
protected:
    // The base sets up the settings file and the data folder that the launch works with, so it has
    // to run first. launchWithMocks() ends by clearing the log, which leaves a test only the calls
    // of its own commands.
    void SetUp() override
    {
        LaunchFixture::SetUp();
        launchWithMocks();
    }

    // What the commands closed or asked to close.
    QStringList closings() const
    {
        // Goes by the end of the logged name and keeps the log's order: "print.close" and
        // "notes.windowShouldClose" are taken, "print.showWindow" is not.
        QStringList out;
        for (const QString &call : log.calls) {
            if (call.endsWith(QLatin1String(".close")) || call.endsWith(QLatin1String(".windowShouldClose")))
                out.append(call);
        }
        return out;
    }
};

TEST_F(CommandRoutingTest, AddGroupSwitchesOnGroupEditingThenOpensTheGroupsDialog)
{
    // The mode is switched within the call itself, while the dialog waits for the event loop. That
    // is why the mode is checked before spin() and the dialog's calls after it.
    delegate->addGroup();
    EXPECT_TRUE(box().addGroupMode());
    // The dialog is built after the current event.
    EXPECT_TRUE(log.of(QStringLiteral("filter.")).isEmpty());
    spin();
    // The contact list is told of the groups selection after the dialog is set up and before it is
    // shown.
    EXPECT_EQ(log.calls, (QStringList{"filter.setToolBox", "filter.setParmFilter:2", "filter.window",
                                      "filter.callForGroups", "area.groupsSelected:2", "filter.showWindow"}));
    EXPECT_TRUE(MacBox::windowIsOpen(box().filterWindow()));
}

TEST_F(CommandRoutingTest, OnlyAssignClosesTheOpenSelectionListFirst)
{
    // This command opens its dialog within the call, as the check that follows without a spin()
    // shows. The groups and assign commands need a turn of the loop.
    delegate->buttonFilterPressed();
    ASSERT_TRUE(MacBox::windowIsOpen(box().filterWindow()));

    log.calls.clear();
    // The dialog is still open here. Groups switches it to mode 2 in place, so no "filter.close"
    // may be logged.
    delegate->buttonGroupsPressed();
    spin();
    EXPECT_TRUE(log.of(QStringLiteral("filter.close")).isEmpty());
    EXPECT_EQ(log.of(QStringLiteral("filter.setParmFilter")), QStringList{"filter.setParmFilter:2"});

    log.calls.clear();
    delegate->buttonFilterPressed();
    // "filter.setToolBox" is missing because the controller exists already; it is logged only when
    // the dialog is first made.
    EXPECT_EQ(log.calls, (QStringList{"filter.setParmFilter:6", "filter.window", "filter.callForFilter",
                                      "area.filterSelected:2", "filter.showWindow"}));

    log.calls.clear();
    delegate->buttonAssignPressed();
    // The close happens at once and the reopening on a later turn, so before spin() the log holds
    // the close alone.
    EXPECT_EQ(log.calls, QStringList{"filter.close"});
    spin();
    // The log was not cleared after the previous check, so the close is still its first entry.
    EXPECT_EQ(log.calls, (QStringList{"filter.close", "filter.setParmFilter:4", "filter.window",
                                      "filter.callForAssign", "filter.showWindow"}));
    // The one dialog controller serves every mode.
    EXPECT_EQ(log.of(QStringLiteral("filter.setToolBox")).size(), 0);
}

TEST_F(CommandRoutingTest, CompetingWindowsCloseBeforeTheDialogOpens)
{
    // Windows of subsystems that register only their window close themselves.
    QWidget *mailing = openRegisteredWindow([this](QWidget *w) { box().setMailingWindow(w); }, "mailing");
    // Each window goes into its own slot of the tool box, which is how a command finds it without
    // any controller.
    QWidget *groups = openRegisteredWindow([this](QWidget *w) { box().setGroupsWindow(w); }, "groups");
    QWidget *message = openRegisteredWindow([this](QWidget *w) { box().setMessageWindow(w); }, "message");
    delegate->buttonExportPressed();
    spin();
    ASSERT_TRUE(MacBox::windowIsOpen(box().exportWindow()));
    // The export window opened after them and closed them too.
    EXPECT_FALSE(mailing->isVisible());
    EXPECT_FALSE(groups->isVisible());
    // Closing only hid these two windows, since the fixture still owns them. They are shown again
    // so that the filter command has something to close.
    groups->show();
    mailing->show();

    log.calls.clear();
    delegate->buttonFilterPressed();
    EXPECT_FALSE(mailing->isVisible());
    EXPECT_FALSE(groups->isVisible());
    // The export window has a controller, so its closing appears in the log under the mock's name;
    // the plain widgets above can only be checked by their visibility.
    EXPECT_EQ(log.of(QStringLiteral("export1.")), QStringList{"export1.close"});
    // Not a competitor of the dialog.
    EXPECT_TRUE(message->isVisible());
}

TEST_F(CommandRoutingTest, ContactFieldsNeedExactlyTwoElements)
{
    // An open dialog makes the refusal visible: had the command gone ahead, it would have closed
    // this dialog first.
    delegate->buttonFilterPressed();
    log.calls.clear();

    // One element is too few, so nothing is logged. The spin() makes sure that nothing was put off
    // to a later turn either.
    delegate->openFilterForContactFields({QStringLiteral("givenName£§-familyName")});
    spin();
    EXPECT_TRUE(log.calls.isEmpty());
    EXPECT_TRUE(MacBox::windowIsOpen(box().filterWindow()));

    // With two elements the open dialog is closed and opened again within the call, and the first
    // element reaches callForContactFields unchanged.
    delegate->openFilterForContactFields({QStringLiteral("givenName£§-familyName"), 12});
    EXPECT_EQ(log.calls, (QStringList{"filter.close", "filter.setParmFilter:12", "filter.window",
                                      "filter.callForContactFields:givenName£§-familyName", "filter.showWindow"}));

    log.calls.clear();
    // The export addresses take a list of one element, the length that the contact fields refused
    // above.
    delegate->openFilterForExportAddresses({QStringLiteral("street£§-city")});
    EXPECT_EQ(log.calls, (QStringList{"filter.close", "filter.setParmFilter:10", "filter.window",
                                      "filter.callForExportAddresses:street£§-city", "filter.showWindow"}));
}

TEST_F(CommandRoutingTest, MailingDialogsCloseTheMailingsAuxiliaryWindows)
{
    // Attach and photo belong to the mailing's auxiliary windows and must be gone once a mailing
    // dialog opens.
    QWidget *attach = openRegisteredWindow([this](QWidget *w) { box().setAttachWindow(w); }, "attach");
    QWidget *photo = openRegisteredWindow([this](QWidget *w) { box().setPhotoWindow(w); }, "photo");
    delegate->buttonFilterPressed();
    log.calls.clear();

    const TableMailingObj mailing;
    delegate->openFilterForMailingGroups(mailing);
    EXPECT_FALSE(attach->isVisible());
    EXPECT_FALSE(photo->isVisible());
    // The dialog was open already, and the mailing groups take it over without closing it: the
    // list has no "filter.close".
    EXPECT_EQ(log.of(QStringLiteral("filter.")),
              (QStringList{"filter.setParmFilter:3", "filter.window", "filter.callForMailingGroups",
                           "filter.showWindow"}));

    log.calls.clear();
    delegate->openFilterForMailingAoN(mailing);
    // Here the same open dialog is closed before it is set to mode 5, unlike for the mailing
    // groups.
    EXPECT_EQ(log.of(QStringLiteral("filter.")),
              (QStringList{"filter.close", "filter.setParmFilter:5", "filter.window", "filter.callForMailingAoN",
                           "filter.showWindow"}));
}

TEST_F(CommandRoutingTest, PrintOpensForOnePersonOnlyWithAPerson)
{
    // The toolbar's button passes no person: the shown list is printed.
    delegate->showPrintWindowController();
    // Outside the mailing mode and without a person the sub mode is 0. There is no "print.close"
    // yet because no print window was open.
    EXPECT_EQ(log.calls, (QStringList{"print.setToolBox", "print.setParmSubMode:0", "print.window",
                                      "print.showWindow"}));
    EXPECT_EQ(box().printWindowController(), printer);

    log.calls.clear();
    // Only the mode changes between the two calls, so it alone turns the sub mode from 0 to 1. The
    // second call also closes the first print window and sets up a new controller.
    box().setMailingMode(true);
    delegate->showPrintWindowController();
    EXPECT_EQ(log.calls, (QStringList{"print.close", "print.setToolBox", "print.setParmSubMode:1", "print.window",
                                      "print.showWindow"}));

    log.calls.clear();
    const PersonObj person;
    // The mailing mode is still on, yet the sub mode is 3: a person takes precedence over the
    // mode. The person is added before the window is shown.
    delegate->showPrintWindowController(&person);
    EXPECT_EQ(log.calls, (QStringList{"print.close", "print.setToolBox", "print.setParmSubMode:3", "print.window",
                                      "print.addPersonObj", "print.showWindow"}));
}

TEST_F(CommandRoutingTest, SecondExportReplacesTheFirstWindow)
{
    delegate->buttonExportPressed();
    spin();
    // The factory overwrites exporter with each window it makes, so the pointer to the first is
    // kept apart.
    MockExport *first = exporter;
    ASSERT_NE(first, nullptr);
    delegate->buttonExportPressed();
    spin();
    // The number in the names tells the two windows apart: "export1.close" has to come before the
    // first call to export2, so the two are never open together.
    EXPECT_EQ(log.calls, (QStringList{"export1.setToolBox", "export1.window", "export1.callNormal",
                                      "export1.showWindow", "export1.close", "export2.setToolBox", "export2.window",
                                      "export2.callNormal", "export2.showWindow"}));
    // The tool box and the command router each keep a pointer to the export controller, and both
    // have to follow the change to the second window.
    EXPECT_EQ(box().exportWindowController(), exporter);
    EXPECT_EQ(delegate->commands().exportWindowController(), exporter);
    // Counts real windows as well as log entries. Each comparison adds 0 or 1, and hidden windows
    // do not count, so a closed one awaiting deletion does no harm.
    int openExportWindows = 0;
    for (QWidget *window : QApplication::topLevelWidgets())
        openExportWindows += window->isVisible() && window->windowTitle().startsWith(QLatin1String("export"));
    EXPECT_EQ(openExportWindows, 1);
}

TEST_F(CommandRoutingTest, HtmlTestWindowStaysOutOfThePrintSlot)
{
    delegate->showPrintWindowController();
    // Kept to compare the slot afterwards. The HTML window closes the print window but must not
    // take its place in the tool box.
    PrintWindowController *print = box().printWindowController();
    log.calls.clear();
    delegate->showHtmlWindowController();
    EXPECT_EQ(log.calls, (QStringList{"print.close", "html.setToolBox", "html.window", "html.showWindow"}));
    EXPECT_EQ(box().printWindowController(), print);
}

TEST_F(CommandRoutingTest, PreferencesAreBuiltOnceFromTheirPanes)
{
    // The pane to select is read from the settings when the window opens, so it is stored
    // beforehand and turns up below as "prefs.select:AccountPreferences".
    Defaults::setString(QStringLiteral("Pref-Selected-Identifier"), QStringLiteral("AccountPreferences"));
    delegate->buttonListSettingsPressed();
    ASSERT_TRUE(MacBox::windowIsOpen(box().listSettingsWindow()));
    log.calls.clear();

    delegate->openPreferences();
    // The panes get their tool box before the window controller is made from them, and the stored
    // pane is selected before the window is shown.
    EXPECT_EQ(log.calls,
              (QStringList{"listSettings.close", "pane.setToolBox:GeneralPreferences", "pane.setToolBox:ListPreferences",
                           "pane.setToolBox:AdvancedPreferences", "pane.setToolBox:AccountPreferences",
                           "prefs.init:GeneralPreferences,ListPreferences,AdvancedPreferences,AccountPreferences:General",
                           "prefs.setToolBox", "prefs.window", "prefs.select:AccountPreferences", "prefs.showWindow",
                           "prefs.window"}));
    EXPECT_EQ(box().prefWindow(), preferences->mockWindow());

    log.calls.clear();
    delegate->openPreferences();
    // The second opening makes no new controller; its first call is windowSizeAndPos on the
    // existing one. value(0) gives an empty string for an empty log, so the check fails instead of
    // crashing.
    EXPECT_EQ(preferencesMade, 1);
    EXPECT_EQ(log.of(QStringLiteral("prefs.")).value(0), QStringLiteral("prefs.windowSizeAndPos"));

    log.calls.clear();
    delegate->closePreferences();
    EXPECT_EQ(log.calls, QStringList{"prefs.close"});
}

// A build whose mailing subsystem brings no Accounts pane still opens the
// preferences window, with the panes that exist.
using PreferencesPanesTest = LaunchFixture;

TEST_F(PreferencesPanesTest, WindowOpensWithoutTheAccountsPane)
{
    WindowFactory factory = mockFactory();
    // The capture copies the mock's pane maker before the assignment replaces it. Without the copy
    // the new function would have nothing to pass the other three kinds on to.
    factory.preferencesPane = [made = factory.preferencesPane](PreferencesPane::Kind kind) {
        return kind == PreferencesPane::Kind::Account ? nullptr : made(kind);
    };
    launch(std::move(factory));
    log.calls.clear();
    delegate->openPreferences();
    // The missing pane is left out of the list and the other three keep their order. No pane was
    // stored in this test, so "prefs.select:" names none.
    EXPECT_EQ(log.of(QStringLiteral("prefs.")),
              (QStringList{"prefs.init:GeneralPreferences,ListPreferences,AdvancedPreferences:General",
                           "prefs.setToolBox", "prefs.window", "prefs.select:", "prefs.showWindow", "prefs.window"}));
    EXPECT_TRUE(MacBox::windowIsOpen(box().prefWindow()));
}

TEST_F(CommandRoutingTest, CloseKeyWindowClosesOnlyThePreferences)
{
    delegate->showPrintWindowController();
    delegate->openPreferences();
    // closeAllWindows(10) works on the active window, so the preferences are made active and the
    // check after it stops the test if that did not take effect.
    QApplication::setActiveWindow(preferences->mockWindow());
    ASSERT_EQ(QApplication::activeWindow(), preferences->mockWindow());
    log.calls.clear();

    delegate->closeAllWindows(10);
    EXPECT_EQ(closings(), QStringList{"prefs.close"});
    EXPECT_TRUE(printer->mockWindow()->isVisible());
    EXPECT_TRUE(delegate->nsWindow()->isVisible());

    log.calls.clear();
    // A number other than the two commands' 10 and 11 closes nothing.
    delegate->closeAllWindows(7);
    EXPECT_TRUE(closings().isEmpty());
}

TEST_F(CommandRoutingTest, CloseAllAsksControllersThatAnswerAndClosesTheRest)
{
    delegate->showPrintWindowController();
    delegate->openPreferences();
    QWidget *notes = openRegisteredWindow([this](QWidget *w) { box().setNotesWindow(w); }, "notes");
    // The last argument decides whether the controller answers windowShouldClose. Notes does and
    // is only asked; photo does not, so its window is closed directly.
    MockAttachedController notesController(log, QStringLiteral("notes"), notes, true);
    QWidget *photo = openRegisteredWindow([this](QWidget *w) { box().setPhotoWindow(w); }, "photo");
    MockAttachedController photoController(log, QStringLiteral("photo"), photo, false);
    // The spy is set before the command so that it catches a request sent during the call.
    QSignalSpy quitting(delegate.get(), &AppDelegate::terminationRequested);
    log.calls.clear();

    delegate->closeAllWindows(11);
    QStringList calls = closings();
    // The order in which the windows are closed is not part of the rule, so the names are sorted
    // before they are compared.
    calls.sort();
    EXPECT_EQ(calls, (QStringList{"notes.windowShouldClose", "photo.close", "prefs.close", "print.close"}));
    // The notes controller kept its window; the main window closed, and with
    // no tray to bring it back the program ends.
    EXPECT_TRUE(notes->isVisible());
    EXPECT_FALSE(delegate->nsWindow()->isVisible());
    EXPECT_EQ(quitting.count(), 1);
}

TEST_F(CommandRoutingTest, CancelEndsOnlyTheMailingReviewOrTheAssignment)
{
    // With neither mode on there is nothing to end, and the list must not hear of it.
    delegate->cancelPressed();
    EXPECT_TRUE(log.calls.isEmpty());
    // The modes are switched on one at a time, so each call can owe its "area.done" to one mode
    // only. Two entries mean that both modes work.
    box().setAssignMode(true);
    delegate->cancelPressed();
    box().setAssignMode(false);
    box().setMailingMode(true);
    delegate->cancelPressed();
    EXPECT_EQ(log.calls, (QStringList{"area.done", "area.done"}));
}

TEST_F(CommandRoutingTest, ListCommandsGoToTheContactList)
{
    delegate->add();
    delegate->buttonMailingPressed();
    delegate->print();
    // These commands reach the area within the call, with no spin() in between, and each results
    // in exactly one call.
    EXPECT_EQ(log.calls, (QStringList{"area.add", "area.buttonMailingAreaPressed", "area.handlePrintFromMenu"}));
    EXPECT_TRUE(delegate->nsWindow()->isVisible());
}

TEST_F(CommandRoutingTest, HelpAndAboutAreMadeOnceAndShownAgain)
{
    delegate->showHelp();
    delegate->showMoreScreen();
    // Closing the help leaves its controller in place. Showing it again sets the tool box once
    // more before the window appears.
    help->close();
    delegate->showHelp();
    EXPECT_EQ(log.calls, (QStringList{"help.setToolBox", "help.showWindow", "more.setToolBox", "more.showWindow",
                                      "help.close", "help.setToolBox", "help.showWindow"}));
    EXPECT_EQ(delegate->commands().helpWindowController(), help);
}

TEST_F(CommandRoutingTest, CommandsWithoutTheirWindowOnlyClose)
{
    // SetUp() has launched with mocks already. That run has to end before one with the default
    // factory can start.
    endRun();
    launch();
    // launch() does not attach the mock area as launchWithMocks() does. Without it the last check
    // could not notice a call to groupsSelected.
    box().setAreaViewController(&area);
    QWidget *mailing = openRegisteredWindow([this](QWidget *w) { box().setMailingWindow(w); }, "mailing");
    // Taken after the mailing window opened, so that window is part of the count. It stays part of
    // it once closed, because the fixture keeps the widget and hidden windows are counted too.
    const int windowsBefore = QApplication::topLevelWidgets().size();

    delegate->buttonGroupsPressed();
    delegate->buttonExportPressed();
    delegate->showPrintWindowController();
    delegate->openPreferences();
    delegate->showHelp();
    delegate->buttonListSettingsPressed();
    // What the commands made and closed again is deleted at a later turn of
    // the loop.
    vendaro::test::waitFor([&] { return !mailing->isVisible() && QApplication::topLevelWidgets().size() == windowsBefore; });
    EXPECT_FALSE(mailing->isVisible());
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windowsBefore);
    EXPECT_EQ(delegate->commands().filterWindowController(), nullptr);
    EXPECT_EQ(box().exportWindowController(), nullptr);
    // Without a dialog the contact list must not be told of a groups selection either.
    EXPECT_TRUE(log.of(QStringLiteral("area.groupsSelected")).isEmpty());
}

TEST_F(CommandRoutingTest, DatabaseVerificationShowsTheReportWithTheAddressBooks)
{
    // The store answers the access request on a later turn.
    ASSERT_TRUE(vendaro::test::waitUntil([this] { return box().addressBookReady(); }));
    spin();
    delegate->doDatabaseVerification();
    spin();
    QMessageBox *sheet = nullptr;
    // The report is a sheet, a child of the main window. answerAlerts() passes over message boxes
    // with a parent, so it is still open here.
    for (QMessageBox *box : delegate->nsWindow()->findChildren<QMessageBox *>()) {
        if (box->isVisible())
            sheet = box;
    }
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->text(), QStringLiteral("Database"));
    const QString report = sheet->informativeText();
    EXPECT_TRUE(report.startsWith(QStringLiteral("SQL integrity check result is OK\n\nInstall date: "))) << report.toStdString();
    // The store made its one address book at the first start; it is empty.
    EXPECT_TRUE(report.contains(QStringLiteral("\nContacts: 0 in/out\n-  -  -  -  -"))) << report.toStdString();
    QStringList buttons;
    for (const QAbstractButton *button : sheet->buttons())
        buttons.append(button->text());
    // Sorted because the order of the buttons is not under test.
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{"Email", "OK"}));
}

TEST(CommandRoutingFeedback, FeedbackMailCarriesProductVersionLanguageSystemAndReport)
{
    // This test runs without the fixture, so it installs the English texts itself.
    Translations::install(QStringLiteral("en"));
    const QUrl url = CommandRouter::feedbackUrl(QStringLiteral("support@vendaro.app"), QStringLiteral("5.2.0"),
                                                QStringLiteral("en"), QStringLiteral("12"),
                                                QStringLiteral("Install date: today&more"));
    EXPECT_EQ(url.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(url.path(), QStringLiteral("support@vendaro.app"));
    // The values are read fully decoded, so they compare as plain text. The language follows the
    // version directly: "5.2.0" and "en" give "v5.2.0en".
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
              QStringLiteral("Vendaro Feedback (v5.2.0en, Linux 12)"));
    // The report's "&" cannot start another field of the link.
    EXPECT_EQ(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
              QStringLiteral("\n\n\nInstall date: today&more"));
    // An unescaped "&" in "today&more" would split the body and make a third item; two items show
    // that it was escaped.
    EXPECT_EQ(query.queryItems().size(), 2);
}
