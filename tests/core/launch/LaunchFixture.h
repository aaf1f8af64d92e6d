#pragma once

#include "app/AppDelegate.h"
#include "MockControllers.h"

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
    // Answers the next toolkit alert with its first button; returns its title
    // and message, empty when none came within the time.
    // The bound is generous: under load an expected alert can take seconds,
    // and one answered too late would block the run in its own loop.
    static QStringList answerNextAlert(int waitMilliseconds = 30000);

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
};
