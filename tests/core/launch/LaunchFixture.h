#pragma once

#include "app/AppDelegate.h"
#include "MockControllers.h"

#include <QList>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class ToolBox;

// A fresh settings file and data folder per test, and an application
// delegate launched on them. The mock factory makes stand-ins for every
// window the commands open; they log their calls to `log` and register their
// windows with the shared object as the real windows do.
class LaunchFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    void launch(WindowFactory factory = {}, Qt::KeyboardModifiers modifiers = {});
    void launchWithMocks(Qt::KeyboardModifiers modifiers = {});
    WindowFactory mockFactory();
    // Tears the delegate down as the end of a run would.
    void endRun();

    ToolBox &box() const { return *delegate->toolBox(); }
    // Shows a stand-in auxiliary window registered with the setter.
    QWidget *openRegisteredWindow(const std::function<void(QWidget *)> &registerWindow, const QString &title);
    static void spin(int milliseconds = 0);
    // Returns the title and message of the next toolkit alert the test has
    // not looked at yet, waiting for it; empty when none came within the
    // time. The bound is generous: under load an expected alert can take
    // seconds.
    QStringList answerNextAlert(int waitMilliseconds = 30000);

    QString settingsFile;
    QString dataFolder;
    CallLog log;
    MockArea area{log};
    std::unique_ptr<AppDelegate> delegate;
    std::vector<std::unique_ptr<QWidget>> extraWindows;

    // The stand-ins the mock factory made last.
    MockFilter *filter = nullptr;
    MockExport *exporter = nullptr;
    MockPrint *printer = nullptr;
    MockHtml *html = nullptr;
    MockListSettings *listSettings = nullptr;
    MockPreferences *preferences = nullptr;
    MockHelp *help = nullptr;
    MockMore *more = nullptr;
    int exportersMade = 0;
    int preferencesMade = 0;

private:
    void answerAlerts();

    // Every toolkit alert is answered with its first button as soon as it
    // shows, from the start of the test: an alert runs its own event loop,
    // and one that comes up during a launch's turns, before the test asks
    // for it, would otherwise block the run for good. What it said is kept
    // for answerNextAlert().
    QTimer alertAnswerer;
    QList<QStringList> answeredAlerts;
};
