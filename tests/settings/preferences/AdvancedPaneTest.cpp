/*
 * Checks the advanced preferences pane from outside: its address-book rows, the output choice, the
 * test e-mail field and the message shown without contact access. A test adds address books and
 * presets settings before the toolbox is made, then openPane(), or the same steps by hand, builds
 * the pane. After that it works a control and compares the stored settings, the contact model and
 * the list calls recorded in area. Rows are looked up by container id, so the tests do not depend
 * on the order in which the pane lists them.
 */
#include "SettingsFixture.h"

#include "contacts/ContactServices.h"
#include "contacts/ContainerSupport.h"
#include "contacts/ContainersAndGroups.h"
#include "foundation/Defaults.h"
#include "settings/AdvancedPreferencesViewController.h"
#include "settings/PrefSourceObj.h"
#include "controls/SCButtonCheck.h"
#include "controls/SCColorWell.h"
#include "controls/SCTextFieldCP.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

namespace {

// Stands between the container ids in the one string that holds the hidden sources. The expected
// strings below are built with it, so it must equal the mark the pane uses.
const QString separator = QStringLiteral("£§-");

class AdvancedPaneTest : public SettingsFixture
{
protected:
    void TearDown() override
    {
        // The pane was given box as a plain pointer. As a member of this class it would otherwise
        // live until the destructor, which runs after the base TearDown().
        advanced.reset();
        SettingsFixture::TearDown();
    }

    // Address books first, then the shared object and the pane as the
    // preferences window shows it; the background count is awaited.
    void openPane()
    {
        makeToolBox();
        waitForAddressBooks();
        advanced = std::make_unique<AdvancedPreferencesViewController>();
        advanced->setToolBox(box.get());
        // wait() returns true only for a signal that arrives while it runs. A count that finished
        // inside viewDidAppear() would therefore end in a timeout after five seconds.
        QSignalSpy counted(advanced.get(), &AdvancedPreferencesViewController::countFinished);
        advanced->viewWillAppear();
        advanced->viewDidAppear();
        advanced->view()->show();
        ASSERT_TRUE(counted.wait(5000));
        // Drops the calls caused by opening, because later tests compare the whole list and not
        // just its last entry.
        area.calls.clear();
    }

    // Returns a borrowed pointer that stays owned by the pane's list, or null when no row has this
    // container id. Do not keep it across a rebuild of the rows.
    PrefSourceObj *row(const QString &containerId) const
    {
        for (const auto &source : advanced->arraySources()) {
            if (source->containerId == containerId)
                return source.get();
        }
        return nullptr;
    }
    // Gives the position of the row in arraySources(), the number colorWellChanged() takes to find
    // its row, or -1 when the id is not listed.
    qsizetype tagOf(const QString &containerId) const
    {
        const auto &rows = advanced->arraySources();
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i]->containerId == containerId)
                return qsizetype(i);
        }
        return -1;
    }
    // Reads the ini file by its raw key and goes around the Defaults getters. A missing key gives
    // an invalid QVariant, which toString() turns into an empty text.
    static QVariant onDisk(const QString &key)
    {
        return QSettings(Defaults::filePath(), QSettings::IniFormat).value(key);
    }

    std::unique_ptr<AdvancedPreferencesViewController> advanced;
};

} // namespace

TEST(AdvancedPaneTitles, CountFollowsTheWholeName)
{
    EXPECT_EQ(AdvancedPreferencesViewController::titleWithCount("Work / Exchange Server", 12),
              "Work / Exchange Server (12)");
    // A count of zero is written out as well, not left away.
    EXPECT_EQ(AdvancedPreferencesViewController::titleWithCount("Home", 0), "Home (0)");
}

TEST(AdvancedPaneHiddenSources, WholeEntriesOnlyAndOtherEntriesKeepTheirOrder)
{
    using Pane = AdvancedPreferencesViewController;
    // The list reads work-old, work, private with the separator between them. Showing "work" must
    // take out just the middle entry and one separator, although "work-old" begins with the same
    // letters.
    const QString hidden = QStringList{"work-old", "work", "private"}.join(separator);
    EXPECT_EQ(Pane::hiddenSourcesShowing(hidden, "work"), QStringList({"work-old", "private"}).join(separator));
    EXPECT_EQ(Pane::hiddenSourcesShowing("work-old", "work"), "work-old");
    EXPECT_EQ(Pane::hiddenSourcesHiding("work-old", "work"), "work-old" + separator + "work");
    // The first hidden id stands alone, with no separator in front of it.
    EXPECT_EQ(Pane::hiddenSourcesHiding("", "work"), "work");
    // Hiding an id that is already listed returns the list as it was, so no id gets in twice.
    EXPECT_EQ(Pane::hiddenSourcesHiding(hidden, "work"), hidden);
}

TEST_F(AdvancedPaneTest, OneSourceCannotBeHiddenAndHasNoColour)
{
    addAddressBook("home", "Home", 2);
    openPane();
    ASSERT_EQ(advanced->arraySources().size(), 1u);
    PrefSourceObj *home = row("home");
    // With a single source the switch stays on and locked, since hiding it would leave no contacts
    // to show.
    EXPECT_EQ(home->switchSource->state(), 1);
    EXPECT_FALSE(home->switchSource->isEnabled());
    // The colour controls do not exist here, in contrast to a hidden source with neighbours, whose
    // controls exist but are hidden. Code that goes through the rows has to expect null.
    EXPECT_TRUE(home->switchColor.isNull());
    EXPECT_TRUE(home->colorWellSource.isNull());
    EXPECT_EQ(home->nameExtended, "Home (2)");
}

TEST_F(AdvancedPaneTest, HidingAndShowingWorkLeavesWorkOldAlone)
{
    addAddressBook("work", "Work / Exchange Server", 12);
    addAddressBook("work-old", "Work old", 1);
    // "work-old" is hidden; a substring test would hide "work" as well.
    Defaults::setString("settingsHiddenSources", "work-old");
    openPane();
    PrefSourceObj *work = row("work");
    ASSERT_TRUE(work);
    EXPECT_EQ(work->switchSource->state(), 1);
    EXPECT_EQ(row("work-old")->switchSource->state(), 0);
    EXPECT_TRUE(row("work-old")->switchColor->isHidden());
    EXPECT_EQ(work->nameExtended, "Work / Exchange Server (12)");

    // The switch goes from 1 to 0. The id is added behind the existing entry, both colour controls
    // disappear and the list is loaded once.
    work->switchSource->click();
    EXPECT_EQ(onDisk("settingsHiddenSources").toString(), "work-old" + separator + "work");
    EXPECT_TRUE(work->switchColor->isHidden());
    EXPECT_TRUE(work->colorWellSource->isHidden());
    EXPECT_EQ(area.calls, QStringList{"handleLoadLaunch"});
    EXPECT_FALSE(box->refreshContainersInLoad());

    // Switching on again takes out only "work" and leaves "work-old" hidden. The refresh flag is
    // now set, while after hiding it was not.
    work->switchSource->click();
    EXPECT_EQ(onDisk("settingsHiddenSources").toString(), "work-old");
    EXPECT_FALSE(work->switchColor->isHidden());
    EXPECT_TRUE(box->refreshContainersInLoad());
}

TEST_F(AdvancedPaneTest, MailingModeDisablesEveryShowSwitch)
{
    addAddressBook("a", "A", 1);
    addAddressBook("b", "B", 1);
    makeToolBox();
    // Two address books rule out the lock for a single source as the cause of the disabled
    // switches. The mode is set before buildAddressBookInput() creates the rows.
    box->setMailingMode(true);
    waitForAddressBooks();
    advanced = std::make_unique<AdvancedPreferencesViewController>();
    advanced->setToolBox(box.get());
    advanced->buildAddressBookInput();
    ASSERT_EQ(advanced->arraySources().size(), 2u);
    for (const auto &source : advanced->arraySources())
        EXPECT_FALSE(source->switchSource->isEnabled());
}

TEST_F(AdvancedPaneTest, ColourSwitchAndWellWriteWhatTheModelReads)
{
    addAddressBook("a", "A", 1);
    addAddressBook("b", "B", 1);
    openPane();
    ContainersAndGroups &containers = box->contactServices().containers();
    // The counter is compared with its value at this point, because building the pane may already
    // have moved it.
    const qint64 before = containers.counterShowColors();
    PrefSourceObj *a = row("a");
    ASSERT_FALSE(a->colorWellSource->isEnabled());

    // The colour starts switched off, as the disabled well shows. One click stores 1, enables the
    // well, raises the counter by one and reaches the model.
    a->switchColor->click();
    EXPECT_EQ(onDisk("sourceColorActive-a").toInt(), 1);
    EXPECT_TRUE(a->colorWellSource->isEnabled());
    EXPECT_EQ(containers.counterShowColors(), before + 1);
    EXPECT_TRUE(containers.model()->containerWithId("a")->showColor());

    a->colorWellSource->setColor(QColor::fromRgbF(0.1f, 0.2f, 0.3f, 0.9f));
    // The test reports the change itself and passes the row's tag, after giving the well its
    // colour.
    advanced->colorWellChanged(tagOf("a"));
    const QVariantList stored = Defaults::object("sourceColor-a").toList();
    ASSERT_EQ(stored.size(), 4);
    // QColor keeps each channel in 16 bits, so 0.1 comes back as about 0.100008. The expected
    // value takes the same way through QColor and float, which allows an exact comparison; the
    // model is checked against plain decimals and needs a tolerance.
    EXPECT_DOUBLE_EQ(stored[0].toDouble(), double(float(QColor::fromRgbF(0.1f, 0.2f, 0.3f).redF())));
    EXPECT_NEAR(containers.model()->containerWithId("a")->colorBlue(), 0.3, 1e-3);
    EXPECT_EQ(area.calls, (QStringList{"handleReloadTableView", "handleReloadTableView"}));

    // A rebuilt model reads the stored colour back.
    containers.containersWithGroups("0");
    EXPECT_NEAR(containers.model()->containerWithId("a")->colorGreen(), 0.2, 1e-3);
    EXPECT_TRUE(containers.model()->containerWithId("a")->showColor());
}

TEST_F(AdvancedPaneTest, CountOfAModelRebuiltMeanwhileIsDropped)
{
    addAddressBook("a", "A", 3);
    addAddressBook("b", "B", 1);
    openPane();
    ASSERT_TRUE(advanced->knowsNumberOfContacts());

    // Rows built again before a count: titles without counts.
    box->contactServices().containers().containersWithGroups("0");
    // A fresh pane on the rebuilt model has no count yet, so its row is titled "A" and not "A
    // (3)".
    advanced.reset(new AdvancedPreferencesViewController);
    advanced->setToolBox(box.get());
    advanced->buildAddressBookInput();
    EXPECT_EQ(row("a")->nameExtended, "A");
    QSignalSpy counted(advanced.get(), &AdvancedPreferencesViewController::countFinished);
    // The count runs in the background and its result is awaited only below. The rebuild in
    // between makes the result belong to an older model: the signal still comes, but the pane must
    // not take over the numbers.
    advanced->determineNumberOfContacts();
    // The model changes while the worker counts.
    box->contactServices().containers().containersWithGroups("0");
    ASSERT_TRUE(counted.wait(5000));
    EXPECT_FALSE(advanced->knowsNumberOfContacts());
    EXPECT_EQ(row("a")->switchSource->toolTip(), "A");
}

TEST_F(AdvancedPaneTest, ReopeningSoonKeepsTheRowsAndTheirCounts)
{
    addAddressBook("a", "A", 3);
    addAddressBook("b", "B", 1);
    openPane();
    // The address serves as identity: if it is still the same after reopening, the row was kept
    // and not built anew.
    const PrefSourceObj *first = advanced->arraySources().front().get();
    advanced->viewWillDisappear();
    advanced->viewWillAppear();
    EXPECT_EQ(advanced->arraySources().front().get(), first);
    // No count is awaited after reopening, so the number must come from the kept row.
    EXPECT_EQ(row("a")->nameExtended, "A (3)");
}

TEST_F(AdvancedPaneTest, OutputChoiceSkipsTheFacebookSourceAndStoresTheChosenOne)
{
    addAddressBook("a", "A", 1);
    addAddressBook("b", "B", 1);
    addAddressBook("c", "C", 1);
    makeToolBox();
    waitForAddressBooks();
    // The id is set before viewWillAppear() fills the pop-up. Of the three books "a", "b" and "c"
    // two entries remain, and index 1 means "c". An index in the pop-up is therefore not a
    // position among the address books.
    box->contactServices().containerSupport().setFacebookAddressbookId("b");
    advanced = std::make_unique<AdvancedPreferencesViewController>();
    advanced->setToolBox(box.get());
    advanced->viewWillAppear();
    QComboBox *output = advanced->popUpOutput();
    ASSERT_EQ(output->count(), 2);
    EXPECT_EQ(output->itemText(1), "C");
    EXPECT_TRUE(output->isEnabled());
    advanced->popUpOutputChanged(1);
    EXPECT_EQ(onDisk("containerId").toString(), "c");
    EXPECT_EQ(box->contactServices().containerSupport().usedContainerId(), "c");
    EXPECT_EQ(advanced->popUpOutput()->currentText(), "C");
}

TEST_F(AdvancedPaneTest, TestAddressIsEditedOnlyInEditModeAndNeverStoredEmpty)
{
    addAddressBook("a", "A", 1);
    Defaults::setString("test-email-address", "old@example.org");
    openPane();
    SCTextFieldCP *field = advanced->textTestEmail();
    EXPECT_EQ(field->text(), "old@example.org");
    EXPECT_FALSE(field->isEnabled());
    advanced->edit();
    EXPECT_TRUE(field->isEnabled());
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    EXPECT_TRUE(advanced->modifiedEmail());
    // Leaving edit mode with an empty field puts the fallback address into both the setting and
    // the field.
    advanced->done();
    EXPECT_FALSE(field->isEnabled());
    EXPECT_EQ(onDisk("test-email-address").toString(), "test@example.org");
    EXPECT_EQ(field->text(), "test@example.org");

    advanced->edit();
    field->setText("");
    QTest::keyClicks(field, "  me@example.net\t");
    // Leaving the pane during editing must store the text too, without done() being called. The
    // leading blanks and the tab are not part of the stored address.
    advanced->viewWillDisappear();
    EXPECT_EQ(onDisk("test-email-address").toString(), "me@example.net");
    EXPECT_FALSE(field->isEnabled());
}

TEST_F(AdvancedPaneTest, WithoutAccessThePaneExplainsAndOffersTheFolder)
{
    // A root that is not a folder cannot be read as address books.
    QFile notAFolder(contactsRoot + "/plain-file");
    ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
    notAFolder.close();
    // The path is set before the toolbox is made, so that the contact store is already missing
    // when the pane gets its toolbox.
    qputenv("VENDARO_CONTACTS", notAFolder.fileName().toUtf8());
    makeToolBox();
    waitForAddressBooks();
    ASSERT_EQ(box->cnContactStore(), nullptr);
    advanced = std::make_unique<AdvancedPreferencesViewController>();
    advanced->setToolBox(box.get());
    advanced->viewWillAppear();
    QWidget *view = advanced->view();
    // The pane is never shown here, so isVisible() would be false for every widget. isVisibleTo()
    // tells whether the widget would appear together with the view.
    EXPECT_TRUE(advanced->labelNoAddressbook()->isVisibleTo(view));
    EXPECT_EQ(advanced->labelNoAddressbook()->text(), box->textGrantContacts());
    EXPECT_TRUE(advanced->buttonSysPref()->isVisibleTo(view));
    EXPECT_FALSE(advanced->popUpOutput()->isVisibleTo(view));
    EXPECT_TRUE(advanced->arraySources().empty());
    EXPECT_GT(advanced->usedHeight(), 94);
}
