// The windows of the preferences subsystem opened through the program's own
// commands, with stand-ins for the other subsystems' windows.

#include "LaunchFixture.h"

#include "core/ToolBox.h"
#include "foundation/Defaults.h"
#include "settings/ListSettingsWindowControllerImpl.h"
#include "settings/PreferencesPane.h"
#include "settings/PreferencesWindowControllerImpl.h"
#include "app/SettingsWindowMakers.h"
#include "ui/Toolbar.h"

#include <QPushButton>

namespace {

class SettingsCommandsTest : public LaunchFixture
{
protected:
    void SetUp() override
    {
        LaunchFixture::SetUp();
        WindowFactory factory = mockFactory();
        SettingsWindowMakers::addTo(factory);
        launch(std::move(factory));
        box().setAreaViewController(&area);
        // Drops what the launch itself has logged, so each test starts with an empty log.
        log.calls.clear();
    }
    PreferencesWindowControllerImpl *preferencesWindow() const
    {
        return dynamic_cast<PreferencesWindowControllerImpl *>(delegate->commands().preferencesWindowController());
    }
};

} // namespace

TEST_F(SettingsCommandsTest, PreferencesOpenWithThePanesOfThisBuild)
{
    delegate->openPreferences();
    PreferencesWindowControllerImpl *preferences = preferencesWindow();
    ASSERT_TRUE(preferences);
    EXPECT_TRUE(MacBox::windowIsOpen(box().prefWindow()));
    // This build has three panes and none for accounts, unlike the window test with its four
    // fakes.
    EXPECT_EQ(preferences->toolbar()->itemIdentifiers(),
              (QStringList{"GeneralPreferences", "ListPreferences", "AdvancedPreferences"}));
    EXPECT_EQ(preferences->selectedViewController()->identifier(), "GeneralPreferences");
}

TEST_F(SettingsCommandsTest, MoreSettingsOpensTheGeneralPaneAndClosesTheDisplayWindow)
{
    // The stored choice names another pane on purpose. Ending on the general pane shows that the
    // button overrides it.
    Defaults::setString("Pref-Selected-Identifier", "ListPreferences");
    delegate->buttonListSettingsPressed();
    auto *display = dynamic_cast<ListSettingsWindowControllerImpl *>(delegate->commands().listSettingsWindowController());
    ASSERT_TRUE(display);
    QWidget *displayWindow = display->window();
    ASSERT_TRUE(MacBox::windowIsOpen(displayWindow));

    display->buttonMoreSettings()->click();
    // Lets the event loop run, so that work put off by the click is finished before the windows
    // are checked.
    spin();
    EXPECT_FALSE(MacBox::windowIsOpen(displayWindow));
    ASSERT_TRUE(preferencesWindow());
    EXPECT_EQ(preferencesWindow()->selectedViewController()->identifier(), "GeneralPreferences");
    EXPECT_TRUE(MacBox::windowIsOpen(box().prefWindow()));
}
