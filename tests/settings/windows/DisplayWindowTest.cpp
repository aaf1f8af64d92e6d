/*
 * Checks the small display window with its photo switch, appearance pop-up and button for more
 * settings. The fixture opens a real window for each test and clears the recorded calls. The tests
 * then measure the layout, or change a control and compare the stored setting, the toolbox and the
 * calls to the list.
 */
#include "SettingsFixture.h"

#include "foundation/Defaults.h"
#include "settings/ListSettingsWindowControllerImpl.h"
#include "controls/SCButtonSwitch.h"
#include "ui/UiAppearance.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>

namespace {

class DisplayWindowTest : public SettingsFixture
{
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        // Stored before the toolbox is made, so that the window opens with the photo switch on.
        // The tests below count on this start.
        Defaults::setInteger("showProfilePicture", 1);
        makeToolBox();
        controller = std::make_unique<ListSettingsWindowControllerImpl>();
        controller->setToolBox(box.get());
        controller->window();
        controller->showWindow();
        settle();
        area.calls.clear();
    }
    void TearDown() override
    {
        // The controller holds a plain pointer to the toolbox and must go before the base class
        // cleans up.
        controller.reset();
        SettingsFixture::TearDown();
    }
    static QVariant onDisk(const QString &key)
    {
        return QSettings(Defaults::filePath(), QSettings::IniFormat).value(key);
    }

    std::unique_ptr<ListSettingsWindowControllerImpl> controller;
};

} // namespace

TEST_F(DisplayWindowTest, RowsButtonAndWindowHeight)
{
    QWidget *window = controller->window();
    EXPECT_EQ(box->listSettingsWindow(), window);
    EXPECT_EQ(window->width(), 350);
    EXPECT_EQ(controller->switchPhoto()->pos(), QPoint(145, 22));
    EXPECT_TRUE(controller->switchPhoto()->isOn());
    EXPECT_EQ(controller->popUpAppearance()->pos(), QPoint(145, 48));
    EXPECT_EQ(controller->buttonMoreSettings()->y(), 90);
    // The height follows from the button: its row at 90 plus 70 below that, 160 with the frame.
    EXPECT_EQ(window->frameGeometry().height(), 90 + 70);
    const int x = controller->buttonMoreSettings()->x();
    EXPECT_EQ(x, (350 - controller->buttonMoreSettings()->width()) / 2);

    // A label that takes two lines moves the pop-up and the button down.
    controller->labelAppearance()->setText("Appearance of every window of the program:");
    // dependencies() lays out the rows again and returns the row of the button. The pop-up moves
    // from 48 to 54, and the button goes to the height of the text plus 67, for example 99 for a
    // text 32 high.
    const double buttonRow = controller->dependencies();
    const double textHeight = MacBox::sizeOfLabel(controller->labelAppearance()).height();
    ASSERT_GT(textHeight, 30);
    EXPECT_EQ(controller->popUpAppearance()->y(), 54);
    EXPECT_DOUBLE_EQ(buttonRow, textHeight + 67);
}

TEST_F(DisplayWindowTest, PhotoSwitchStoresAndTheListRedraws)
{
    // The switch starts on, so the first click stores 0 and the second 1. Setting, toolbox and
    // switch must agree after the click, and the list is reloaded once.
    controller->switchPhoto()->click();
    EXPECT_EQ(onDisk("showProfilePicture").toInt(), 0);
    EXPECT_FALSE(box->showPhotoInList());
    EXPECT_FALSE(controller->switchPhoto()->isOn());
    EXPECT_EQ(area.calls, QStringList{"handleReloadTableView"});
    controller->switchPhoto()->click();
    EXPECT_EQ(onDisk("showProfilePicture").toInt(), 1);
    EXPECT_TRUE(controller->switchPhoto()->isOn());
}

TEST_F(DisplayWindowTest, AppearanceChoiceIsTheGeneralPanes)
{
    EXPECT_EQ(controller->popUpAppearance()->count(), 3);
    controller->popUpAppearanceChanged(2);
    // The key is the one the general pane writes, so both places show the same choice. Index 2
    // means dark here too, and the list is loaded once.
    EXPECT_EQ(onDisk("UiAppearance").toInt(), 2);
    EXPECT_TRUE(box->darkMode());
    EXPECT_EQ(area.calls, QStringList{"loadTableViewOnMain"});
}
