/*
 * Checks which box an alert opens, on which window, with which texts and buttons, and what comes
 * back when a button is pressed. Boxes tied to a window are looked up there with openBox; the
 * others are answered through answerToolkitAlert, which hands the box to a checking function.
 * Alerts may be asked for from a worker thread or be scheduled, so several tests let events run
 * with settle before they look. SetUp makes the tool box first, since every test speaks to it.
 */
#include "ui/AlertSheet.h"
#include "kit/KitAlertDelegate.h"
#include "ToolBoxFixture.h"

#include <QAbstractButton>
#include <QMessageBox>

#include <thread>

namespace {

class AlertsTest : public ToolBoxFixture
{
protected:
    void SetUp() override
    {
        ToolBoxFixture::SetUp();
        makeToolBox();
    }
};

QStringList buttonTitles(const QMessageBox *box)
{
    // In the order the alert was given them: by their index.
    QStringList titles(box->buttons().size());
    // buttons() promises no order, so each title goes to the index the alert gave it. The titles
    // must differ: two equal ones would share an index and leave another entry empty.
    for (const QAbstractButton *button : box->buttons())
        titles[AlertSheet::indexOfButtonTitled(box, button->text())] = button->text();
    return titles;
}

class RecordingDelegate : public KitAlertDelegate
{
public:
    int answers() const override { return DidDismissWithButtonIndex; }
    void alertViewDidDismissWithButtonIndex(KitView *, qint64 buttonIndex) override { pressed = buttonIndex; }
    // -1 is no button index, so a callback that did not come can be told from a press on button 0.
    qint64 pressed = -1;
};

} // namespace

TEST_F(AlertsTest, SheetGoesToTheMainWindowWhenItsWindowIsNotOpen)
{
    QWidget closed;
    // No window and a window that was not shown have to end the same way, with the sheet on the
    // main window.
    for (QWidget *window : {static_cast<QWidget *>(nullptr), &closed}) {
        box->alertTitleMessageWindow(QStringLiteral("Saved"), QStringLiteral("All done"), window);
        QMessageBox *sheet = openBox(mainWindow.get());
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
        EXPECT_EQ(sheet->text(), "Saved");
        EXPECT_EQ(sheet->informativeText(), "All done");
        EXPECT_EQ(buttonTitles(sheet), QStringList{"OK"});
        // Answered and settled before the next round, so that openBox then finds the new sheet and
        // not this one.
        sheet->buttons().first()->click();
        settle();
    }

    QWidget other;
    other.show();
    box->alertTitleMessageWindow(QString(), QString(), &other);
    QMessageBox *sheet = openBox(&other);
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->text().isEmpty());
    // A window that is open keeps its own sheet, and the main window must not get one as well.
    EXPECT_EQ(openBox(mainWindow.get()), nullptr);
}

TEST_F(AlertsTest, AlertOnMainNeedsTwoOrThreeTexts)
{
    box->alertOnMain({QStringLiteral("only one")});
    box->alertOnMain({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")});
    // Gives a box that was merely queued the chance to appear; without it the count of 0 would
    // prove little.
    settle();
    EXPECT_EQ(countVisibleTopLevelBoxes(), 0);

    // From a worker: handed to the main thread; an empty button text is "OK".
    std::thread worker([this] { box->alertOnMain({QStringLiteral("Title"), QStringLiteral("Message")}); });
    // The main thread is blocked here, so an alertOnMain that waited for the box to be answered
    // would never let the worker end.
    worker.join();
    EXPECT_TRUE(answerToolkitAlert([](QMessageBox *alert) {
        EXPECT_EQ(alert->windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(alert->text(), "Title");
        EXPECT_EQ(alert->informativeText(), "Message");
        // Leaves the lambda and not the test, which is enough to keep first() off an empty list.
        ASSERT_EQ(alert->buttons().size(), 1);
        EXPECT_EQ(alert->buttons().first()->text(), "OK");
    }));

    box->alertOnMain({QStringLiteral("Title"), QStringLiteral("Message"), QStringLiteral("Understood")});
    EXPECT_TRUE(answerToolkitAlert(
        [](QMessageBox *alert) { EXPECT_EQ(alert->buttons().first()->text(), "Understood"); }));
}

TEST_F(AlertsTest, ToolkitAlertReportsTheButtonToItsDelegate)
{
    RecordingDelegate delegate;
    // The empty third text still counts as a button: there are two, it takes index 0 and "Delete"
    // index 1, the value the delegate must receive.
    box->alertTitle(QStringLiteral("Delete?"), QStringLiteral("Really"), QString(), QStringLiteral("Delete"),
                    &delegate);
    EXPECT_TRUE(answerToolkitAlert([](QMessageBox *alert) { EXPECT_EQ(alert->buttons().size(), 2); },
                                   QStringLiteral("Delete")));
    EXPECT_EQ(delegate.pressed, 1);
}

TEST_F(AlertsTest, ProcessMessageTellsSuccessOrTheErrorCode)
{
    box->processMessage(0);
    EXPECT_TRUE(answerToolkitAlert([](QMessageBox *alert) {
        EXPECT_TRUE(alert->text().isEmpty());
        EXPECT_EQ(alert->informativeText(), "Successful");
    }));

    box->processMessage(19);
    EXPECT_TRUE(answerToolkitAlert([](QMessageBox *alert) {
        EXPECT_EQ(alert->text(), "Failed!");
        EXPECT_EQ(alert->informativeText(), "Error = 19");
    }));
}

TEST_F(AlertsTest, AccessAlertFromAnyThreadOffersTheContactsFolder)
{
    std::thread worker([this] { box->alertToSysPrefContactsWindow(mainWindow.get()); });
    worker.join();
    EXPECT_EQ(openBox(mainWindow.get()), nullptr); // scheduled, not shown yet
    settle();
    QMessageBox *sheet = openBox(mainWindow.get());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->icon(), QMessageBox::Warning);
    EXPECT_EQ(sheet->text(), "tabbar-contacts");
    // Without the "Global" key for the newer name, the older name and the
    // unchanged request text stay.
    EXPECT_EQ(box->nameSystemPref(), "mac-system-pref");
    EXPECT_EQ(box->textGrantContacts(), "root-grant-contacts");
    EXPECT_EQ(sheet->informativeText(), box->textGrantContacts());
    EXPECT_EQ(buttonTitles(sheet), QStringList({"mac-system-pref", "OK"}));
    // A window shows one sheet at a time: the next comes once this is answered.
    AlertSheet::pressButton(sheet, 1);
    settle();

    box->alertToSysPrefCalendarsWindow(mainWindow.get());
    settle();
    QMessageBox *calendars = openBox(mainWindow.get());
    ASSERT_TRUE(calendars);
    EXPECT_EQ(calendars->text(), "calendar-title");
    EXPECT_EQ(buttonTitles(calendars), QStringList{"OK"});
}

TEST_F(AlertsTest, DamagedInstallationAlertSpeaksGermanOrEnglish)
{
    box->corruptMessage();
    EXPECT_TRUE(answerToolkitAlert([](QMessageBox *alert) { EXPECT_EQ(alert->text(), "App corrupt!"); }));

    // The same tool box changes its language between two calls, so the text has to be chosen at
    // each call and not once when the box is made.
    box->setLanguage(QStringLiteral("de"));
    box->corruptMessage();
    EXPECT_TRUE(answerToolkitAlert([](QMessageBox *alert) {
        EXPECT_EQ(alert->text(), "App korrupt!");
        EXPECT_EQ(alert->buttons().first()->text(), "OK");
    }));
}
