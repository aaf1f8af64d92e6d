/*
 * Checks the general and list preference panes without a preferences window around them. The
 * helper pane() builds a pane on the shared toolbox and lets it appear; the tests then change a
 * control and look at the stored setting, the mirrored value in the toolbox and the calls recorded
 * in area. These have to agree, because a choice must take effect at once and also survive a
 * restart.
 */
#include "SettingsFixture.h"

#include "contacts/ContactNames.h"
#include "core/TutorialHints.h"
#include "foundation/Defaults.h"
#include "settings/GeneralPreferencesViewController.h"
#include "settings/ListPreferencesViewController.h"
#include "controls/SCButtonAction.h"
#include "controls/SCButtonCheck.h"
#include "ui/UiAppearance.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QSettings>

namespace {

class PanesTest : public SettingsFixture
{
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        makeToolBox();
    }

    // What reached the settings file on disk: every write is synchronised.
    static QVariant onDisk(const QString &key)
    {
        return QSettings(Defaults::filePath(), QSettings::IniFormat).value(key);
    }

    // The toolbox has to be set before viewWillAppear(), which fills the controls from it. Calls
    // made while appearing are dropped. The test owns the result as a local, so the pane is gone
    // before TearDown() runs.
    template <class Pane>
    std::unique_ptr<Pane> pane()
    {
        auto made = std::make_unique<Pane>();
        made->setToolBox(box.get());
        made->viewWillAppear();
        area.calls.clear();
        return made;
    }
};

// Writes the same value to the wanted and the session key of each hint. Hints are numbered from 1,
// and maxHint itself is included. In the tests 0 stands for a hint already shown and 1 for one
// still to come.
void setAllHints(qint64 maxHint, qint64 value)
{
    for (qint64 hint = 1; hint <= maxHint; ++hint) {
        Defaults::setInteger(TutorialHints::wantedKey(hint), value);
        Defaults::setInteger(TutorialHints::sessionKey(hint), value);
    }
}

} // namespace

TEST_F(PanesTest, GeneralPaneLaysOutItsRowsAndHeight)
{
    auto general = pane<GeneralPreferencesViewController>();
    EXPECT_DOUBLE_EQ(general->usedHeight(), 214);
    EXPECT_EQ(general->view()->size(), QSize(535, 214));
    EXPECT_EQ(general->popUpAppearance()->pos(), QPoint(222, 21));
    EXPECT_EQ(general->popUpAppearance()->count(), 3);
    EXPECT_EQ(general->popUpDesign()->count(), 3);
    EXPECT_EQ(general->buttonTutorial()->pos(), QPoint(217, 173));
}

TEST_F(PanesTest, AppearanceChoiceIsStoredAndApplied)
{
    auto general = pane<GeneralPreferencesViewController>();
    general->popUpAppearanceChanged(2);
    EXPECT_EQ(onDisk("UiAppearance").toInt(), 2);
    EXPECT_TRUE(box->darkMode());
    EXPECT_TRUE(UiAppearance::instance()->isDark());
    general->popUpAppearanceChanged(1);
    EXPECT_EQ(onDisk("UiAppearance").toInt(), 1);
    EXPECT_FALSE(box->darkMode());
    // Index 0 follows the system, so the expected mode is asked for at run time. Index 1 is always
    // light and index 2 always dark.
    general->popUpAppearanceChanged(0);
    EXPECT_EQ(box->darkMode(), UiAppearance::instance()->systemIsDark());
    EXPECT_EQ(area.calls, (QStringList{"loadTableViewOnMain", "loadTableViewOnMain", "loadTableViewOnMain"}));
}

TEST_F(PanesTest, EveryGeneralChoiceWritesItsSettingMirrorAndListCall)
{
    auto general = pane<GeneralPreferencesViewController>();
    general->popUpDesignChanged(2);
    EXPECT_EQ(onDisk("designList").toInt(), 2);
    EXPECT_EQ(box->designList(), 2);
    EXPECT_EQ(area.calls, QStringList{"loadTableViewOnMain"});

    area.calls.clear();
    general->radioScrollBar()->button(1)->click();
    EXPECT_EQ(onDisk("scrollBarOnRight").toInt(), 1);
    EXPECT_TRUE(box->scrollBarOnTheRight());
    // The order counts here: the scroller is updated before the list is arranged.
    EXPECT_EQ(area.calls, (QStringList{"updateScroller", "arrange"}));
    general->radioScrollBar()->button(0)->click();
    EXPECT_EQ(onDisk("scrollBarOnRight").toInt(), 0);
    EXPECT_FALSE(box->scrollBarOnTheRight());

    // Sets a known start, so that the first click leads to 1 whatever was stored before.
    general->switchTutorial()->setState(0);
    general->switchTutorial()->click();
    EXPECT_EQ(onDisk("tutorialFunctionality").toInt(), 1);
    EXPECT_TRUE(box->showTutorial());
    general->switchTutorial()->click();
    EXPECT_EQ(onDisk("tutorialFunctionality").toInt(), 0);
    EXPECT_FALSE(box->showTutorial());
}

TEST_F(PanesTest, ResetButtonOnlyWhenHintsAreOnAndOneWasShown)
{
    auto general = pane<GeneralPreferencesViewController>();
    SCButtonAction *reset = general->buttonTutorial();
    const qint64 maxHint = box->maxTutorial();

    // All hints count as shown, yet the button stays off because the tutorial is switched off.
    setAllHints(maxHint, 0);
    box->setShowTutorial(false);
    general->handleButtonTutorial();
    EXPECT_FALSE(reset->isEnabled());

    box->setShowTutorial(true);
    // Now the tutorial is on but no hint has been shown, so there is nothing to reset.
    setAllHints(maxHint, 1);
    general->handleButtonTutorial();
    EXPECT_FALSE(reset->isEnabled());

    // One shown hint is enough. Taking the last one also proves that the search for shown hints
    // reaches maxHint.
    Defaults::setInteger(TutorialHints::wantedKey(maxHint), 0);
    general->handleButtonTutorial();
    EXPECT_TRUE(reset->isEnabled());

    // The reset puts both keys of each hint back to 1. With that the condition for the button is
    // gone, and it disables itself.
    reset->click();
    for (qint64 hint = 1; hint <= maxHint; ++hint) {
        EXPECT_EQ(onDisk(TutorialHints::wantedKey(hint)).toInt(), 1) << hint;
        EXPECT_EQ(onDisk(TutorialHints::sessionKey(hint)).toInt(), 1) << hint;
    }
    EXPECT_FALSE(reset->isEnabled());
}

TEST_F(PanesTest, EveryListChoiceWritesItsSettingMirrorAndListCall)
{
    auto list = pane<ListPreferencesViewController>();
    EXPECT_DOUBLE_EQ(list->usedHeight(), 133);
    EXPECT_EQ(list->view()->size(), QSize(535, 133));

    list->switchRounded()->setState(0);
    list->switchRounded()->click();
    EXPECT_EQ(onDisk("roundedPhotos").toInt(), 1);
    EXPECT_TRUE(box->roundPhotos());

    list->switchCompany()->setState(1);
    list->switchCompany()->click();
    EXPECT_EQ(onDisk("companyInList").toInt(), 0);
    EXPECT_FALSE(box->companyInList());

    list->radioSortBy()->button(1)->click();
    EXPECT_EQ(onDisk("sortLastName").toInt(), 1);
    EXPECT_TRUE(box->sortByLastName());
    // One call for each of the three choices, in the order of the clicks: a redraw, a new search
    // and a full load. Presetting the switches with setState() adds none.
    EXPECT_EQ(area.calls, (QStringList{"loadTableViewOnMain", "handleSearch:0", "handleLoadLaunch"}));
}

TEST_F(PanesTest, DisplayOrderTagsAndTheSystemOrder)
{
    auto list = pane<ListPreferencesViewController>();
    // The choice stays out of sight: the pane has no room for it.
    EXPECT_FALSE(list->radioDisplay()->button(10)->isVisibleTo(list->view()));

    struct Case
    {
        int tag;
        qint64 stored;
    };
    // The tags do not match the stored numbers: 10 stores 1, 11 stores 2 and 12 stores 0, the
    // system order.
    for (const Case &c : {Case{10, 1}, Case{11, 2}, Case{12, 0}}) {
        // The -1 marks the value as untouched. Only tag 12 may replace it with the order asked
        // from ContactNames; after 10 and 11 it must still be -1.
        box->setDefaultDisplayOrdering(-1);
        list->radioDisplayChanged(c.tag);
        EXPECT_EQ(onDisk("displayOrdering").toInt(), c.stored) << c.tag;
        EXPECT_EQ(box->displayOrdering(), c.stored) << c.tag;
        EXPECT_EQ(box->defaultDisplayOrdering(), c.stored == 0 ? ContactNames::getDisplayNameOrder() : -1) << c.tag;
    }
    EXPECT_EQ(area.calls.count("handleRefreshContacts"), 3);
}
