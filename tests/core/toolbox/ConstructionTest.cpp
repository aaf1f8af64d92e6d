/*
 * Builds the shared object under varied settings, screen sizes and contact access, then checks
 * what it reports. A setting has to be written before makeToolBox(), because its mirrors are
 * filled while the object is being built; tests that try several values therefore reset the box
 * between rounds. Contact access is answered later through the event loop, so those tests register
 * their steps right after construction and then let events run. The static helpers for list size,
 * OS number, window state and plural keys are checked directly with fixed inputs.
 */
#include "contacts/ContactServices.h"
#include "contactstore/ContactStore.h"
#include "foundation/Defaults.h"
#include "kit/KitFont.h"
#include "contactstore/StoreLabels.h"
#include "TestEnvironment.h"
#include "ToolBoxFixture.h"
#include "EventLoop.h"

#include <QFile>
#include <QRegularExpression>
#include <QTimeZone>

namespace {

class ConstructionTest : public ToolBoxFixture
{
};

// Mirrors that count only an exact 1.
struct FlagMirror
{
    // The settings key to write and the getter that must reflect it. The member pointer lets one
    // loop check getters with different names.
    const char *key;
    bool (ToolBox::*mirror)() const;
};

// A wrong pairing here fails for the stored value 1: with all the flags set alike, a swapped pair
// of getters would go unnoticed.
const FlagMirror flagMirrors[] = {
    {"tutorialFunctionality", &ToolBox::showTutorial}, {"showProfilePicture", &ToolBox::showPhotoInList},
    {"searchExact", &ToolBox::searchExact},           {"searchInName", &ToolBox::searchInName},
    {"searchInDepart", &ToolBox::searchInDepart},     {"searchInTel", &ToolBox::searchInTel},
    {"searchInPostal", &ToolBox::searchInPostal},     {"searchInNotes", &ToolBox::searchInNotes},
    {"companyInList", &ToolBox::companyInList},       {"buttonDescription", &ToolBox::buttonDesc},
    {"sortLastName", &ToolBox::sortByLastName},       {"bottomBarVisible", &ToolBox::bottomBarVisible},
    {"activeCcBcc", &ToolBox::activeCcBcc},           {"scrollBarOnRight", &ToolBox::scrollBarOnTheRight},
    {"roundedPhotos", &ToolBox::roundPhotos},         {"exchangeGrouping", &ToolBox::exchangeGrouping},
};

} // namespace

TEST_F(ConstructionTest, FlagMirrorsAreTrueOnlyForOne)
{
    // 2 and -1 are included because a plain non-zero test would accept them; the mirrors must
    // compare with 1.
    for (qint64 stored : {qint64(1), qint64(2), qint64(0), qint64(-1)}) {
        for (const FlagMirror &flag : flagMirrors)
            Defaults::setInteger(QString::fromLatin1(flag.key), stored);
        makeToolBox();
        for (const FlagMirror &flag : flagMirrors)
            EXPECT_EQ((box.get()->*flag.mirror)(), stored == 1) << flag.key << " stored as " << stored;
        // Destroyed before the next round, since makeToolBox() builds the new object before its
        // assignment releases an old one.
        box.reset();
    }
    // A missing key reads as off.
    for (const FlagMirror &flag : flagMirrors)
        Defaults::remove(QString::fromLatin1(flag.key));
    // The last round left -1 under the keys, so they are removed first and a new object has to
    // read the gap.
    makeToolBox();
    for (const FlagMirror &flag : flagMirrors)
        EXPECT_FALSE((box.get()->*flag.mirror)()) << flag.key;
}

// Values 1 and 2 are kept as explicit choices. Anything else, such as 12 or -1, is turned into 0,
// and defaultDisplayOrdering() must then still supply a usable 1 or 2.
TEST_F(ConstructionTest, DisplayOrderingOutsideOneAndTwoFollowsTheSystem)
{
    for (auto [stored, expected] : {std::pair<qint64, qint64>{1, 1}, {2, 2}, {12, 0}, {-1, 0}, {0, 0}}) {
        Defaults::setInteger(QStringLiteral("displayOrdering"), stored);
        makeToolBox();
        EXPECT_EQ(box->displayOrdering(), expected) << stored;
        EXPECT_TRUE(box->defaultDisplayOrdering() == 1 || box->defaultDisplayOrdering() == 2);
        box.reset();
    }
}

TEST_F(ConstructionTest, MissingListSizeIsChosenByScreenHeightAndStored)
{
    // Height decides: 900 and 1000 give 6, while 1200 gives 7. The exact limit between 1000 and
    // 1200 is not pinned here. A null rectangle, as when no screen is known, falls back to 6.
    EXPECT_EQ(ToolBox::defaultSizeList(QRectF(0, 0, 1440, 900)), 6);
    EXPECT_EQ(ToolBox::defaultSizeList(QRectF(0, 0, 1600, 1000)), 6);
    EXPECT_EQ(ToolBox::defaultSizeList(QRectF(0, 0, 1920, 1200)), 7);
    EXPECT_EQ(ToolBox::defaultSizeList(QRectF()), 6);

    makeToolBox(); // the test screen is 800 × 600
    EXPECT_EQ(box->sizeValueList(), 6);
    // The chosen size is also written back, so the next start finds a stored value and does not
    // choose again.
    EXPECT_EQ(Defaults::integer(QStringLiteral("sizeList")), 6);
    EXPECT_DOUBLE_EQ(KitFont::pointSize(box->fontDefault()), 17);
    box.reset();

    // A stored size wins over the screen height and is left as it was: 3 stays 3 although this
    // screen would give 6.
    Defaults::setInteger(QStringLiteral("sizeList"), 3);
    makeToolBox();
    EXPECT_EQ(box->sizeValueList(), 3);
    EXPECT_EQ(Defaults::integer(QStringLiteral("sizeList")), 3);
}

TEST_F(ConstructionTest, EnvironmentAndConstants)
{
    makeToolBox();
    // Two decimal digits each are kept for minor and patch: 10 × 10000 + 14 × 100 + 6 = 101406.
    // Numbers built this way compare in version order.
    EXPECT_EQ(MacBox::osIntegerFromParts(13, 0, 0), 130000);
    EXPECT_EQ(MacBox::osIntegerFromParts(10, 14, 6), 101406);
    EXPECT_EQ(box->os(), 130000);
    EXPECT_FALSE(box->stringOs().isEmpty());
    EXPECT_EQ(box->versionString(), QStringLiteral(VENDARO_VERSION));
    // Both sides go through the same version text, so raising the version needs no change to this
    // test.
    EXPECT_EQ(box->versionInteger(), box->versionInteger3FromString(QStringLiteral(VENDARO_VERSION)));
    EXPECT_EQ(box->appName(), "Vendaro");
    EXPECT_TRUE(box->ipad());
    EXPECT_TRUE(box->mac());
    EXPECT_FALSE(box->development());
    EXPECT_FALSE(box->osAllowsSms());
    EXPECT_EQ(box->maxTutorial(), 14);
    EXPECT_EQ(box->tutorial(), 0);
    EXPECT_DOUBLE_EQ(box->smallNetHeight(), 367);
    EXPECT_DOUBLE_EQ(box->defPosX(), 15);
    // The code depends on the display the test runs on, so the expectation follows retina()
    // instead of fixing one value.
    EXPECT_EQ(box->deviceCode(), box->retina() ? "4" : "7");
    EXPECT_EQ(box->zipPass(), "tRwKE#7?");
    // The key sets differ on purpose: notes are absent from the mailing set but present in the
    // cache set. Code that reads a note must not rely on contacts fetched with the mailing keys.
    EXPECT_TRUE(box->mailingContactKeys().testFlag(ContactKey::PhoneNumbers));
    EXPECT_FALSE(box->mailingContactKeys().testFlag(ContactKey::Note));
    EXPECT_TRUE(box->allCacheKeys().testFlag(ContactKey::Note));
    EXPECT_TRUE(box->allContactKeys().testFlag(ContactKey::SocialProfiles));
}

// Text that is no store label comes back unchanged, while a store constant must be turned into
// something readable, so it may be neither empty nor the raw constant.
TEST_F(ConstructionTest, LabelsShowTheirNamesAndOwnLabelsStay)
{
    makeToolBox();
    EXPECT_EQ(box->textLabel(QStringLiteral("Summer house")), "Summer house");
    EXPECT_FALSE(box->textLabel(StoreLabels::Mobile).isEmpty());
    EXPECT_NE(box->textLabel(StoreLabels::Mobile), StoreLabels::Mobile);
}

// The setting is written before construction and replaces the built-in phrase that applies when
// the key is missing.
TEST_F(ConstructionTest, PassPhraseComesFromItsSetting)
{
    Defaults::setString(QStringLiteral("zipPass"), QStringLiteral("another phrase"));
    makeToolBox();
    EXPECT_EQ(box->zipPass(), "another phrase");
}

TEST_F(ConstructionTest, TodayIsRenewedInStoredFormat)
{
    makeToolBox();
    static const QRegularExpression stored(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d [+-]\\d{4}$"));
    EXPECT_TRUE(stored.match(box->stringCurrentDate()).hasMatch()) << box->stringCurrentDate().toStdString();
    // Date, space, time and space take 10 + 1 + 8 + 1 = 20 characters, so the zone offset starts
    // at index 20. A change to the stored format would break this cut.
    EXPECT_EQ(box->timeZone(), box->stringCurrentDate().mid(20));

    box->refreshTodayDate();
    const QDateTime today = box->todayDateGmt();
    // The calendar day of currentDate() is carried over to midnight UTC, not converted. Converting
    // could move it to the neighbouring day when the local offset crosses midnight.
    EXPECT_EQ(today.offsetFromUtc(), 0);
    EXPECT_EQ(today.time(), QTime(0, 0));
    EXPECT_EQ(today.date(), box->currentDate().date());
}

// Each step records the ready flag as it runs, so the list proves both the order and the moment:
// access steps run while the flag is still 0, ready steps once it is 1, and the installation comes
// last.
TEST_F(ConstructionTest, GrantedAccessRunsTheContactStepsInOrder)
{
    makeToolBox();
    QStringList steps;
    box->addAccessGrantedStep([&] { steps << QStringLiteral("containers ready=%1").arg(box->addressBookReady()); });
    box->addAddressBookReadyStep([&] { steps << QStringLiteral("toolbar ready=%1").arg(box->addressBookReady()); });
    box->setInstallationRun([&] { steps << QStringLiteral("installation"); });
    // Marks an installation as pending; the denied-access test leaves this out and its
    // installation callback does not run.
    box->setDoInstall(true);
    EXPECT_FALSE(box->addressBookReady());

    // The store reads the cards on a thread of its own before it answers.
    EXPECT_TRUE(vendaro::test::waitUntil([&] { return box->addressBookReady(); }));
    // The wait ends as soon as the flag is set, so further event rounds let the steps behind it
    // finish before the list is compared.
    settle();
    EXPECT_NE(box->cnContactStore(), nullptr);
    EXPECT_EQ(steps, QStringList({"containers ready=0", "toolbar ready=1", "installation"}));
}

TEST_F(ConstructionTest, DeniedAccessLeavesNoStoreButIsReady)
{
    // A contacts root that is a plain file can be neither read as a folder nor created.
    const QString blocked = vendaro::test::freshFolder(QStringLiteral("denied")) + "/not-a-folder";
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QByteArray previous = qgetenv("VENDARO_CONTACTS");
    // Set before makeToolBox(), so that the object meets the blocked path from its start.
    qputenv("VENDARO_CONTACTS", blocked.toUtf8());

    makeToolBox();
    bool grantedStepRan = false;
    box->addAccessGrantedStep([&] { grantedStepRan = true; });
    bool installationRan = false;
    box->setInstallationRun([&] { installationRan = true; });
    settle();
    qputenv("VENDARO_CONTACTS", previous);

    EXPECT_EQ(box->cnContactStore(), nullptr);
    EXPECT_EQ(box->contactServices().cnContactStore(), nullptr) << "the services let go of the store too";
    // Ready means that the question of access is settled, not that contacts exist. Callers must
    // still check cnContactStore() for null.
    EXPECT_TRUE(box->addressBookReady());
    EXPECT_FALSE(grantedStepRan);
    EXPECT_FALSE(installationRan); // no installation or update pending
}

TEST_F(ConstructionTest, WindowIsOpenWhenShownOrMinimised)
{
    // Null counts as closed, so callers can pass a window that was never created. A minimised
    // window stays open because Qt still treats it as visible; hide() is what closes it.
    EXPECT_FALSE(MacBox::windowIsOpen(nullptr));
    QWidget window;
    EXPECT_FALSE(MacBox::windowIsOpen(&window));
    window.show();
    EXPECT_TRUE(MacBox::windowIsOpen(&window));
    window.showMinimized();
    EXPECT_TRUE(MacBox::windowIsOpen(&window));
    window.hide();
    EXPECT_FALSE(MacBox::windowIsOpen(&window));

    // A registered window that was closed and deleted reads as not open.
    makeToolBox();
    auto *mailing = new QWidget;
    mailing->show();
    box->setMailingWindow(mailing);
    EXPECT_TRUE(MacBox::windowIsOpen(box->mailingWindow()));
    delete mailing;
    // The box is asked again after the delete, so it must have dropped the pointer by itself; a
    // kept raw pointer would dangle here.
    EXPECT_FALSE(MacBox::windowIsOpen(box->mailingWindow()));
}

TEST_F(ConstructionTest, ContactCountsUseTheExportWordingThroughEveryLayer)
{
    struct Case
    {
        qint64 count;
        const char *language;
        const char *key;
    };
    // Russian goes by the last digits: 21 and 101 end in 1 and take the singular key, 24 and 102
    // take the second form, and 25 and 0 the third. The teens are the exception: 111 ends in 1,
    // but its last two digits are 11, so it takes the third form. English uses the singular for 1
    // alone, so 21 and 0 are plural.
    const Case cases[] = {
        {1, "en", "export-contact"},    {2, "en", "export-contacts"},   {21, "en", "export-contacts"},
        {1, "ru", "export-contact"},    {21, "ru", "export-contact"},   {101, "ru", "export-contact"},
        {2, "ru", "export-contacts"},   {24, "ru", "export-contacts"},  {102, "ru", "export-contacts"},
        {11, "ru", "export-contacts2"}, {14, "ru", "export-contacts2"}, {25, "ru", "export-contacts2"},
        {111, "ru", "export-contacts2"}, {0, "ru", "export-contacts2"}, {0, "en", "export-contacts"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ToolBox::exportContactKey(c.count, QString::fromLatin1(c.language)), c.key)
            << c.count << " " << c.language;

    makeToolBox();
    // The string tables are not loaded here, so a lookup answers its key.
    const SharedBox *shared = box.get();
    // Called through the base type, the count must still get the export wording; the plain
    // TextUtils call keeps its own key, which shows that the two wordings stay apart.
    EXPECT_EQ(shared->textContact(1), "export-contact");
    EXPECT_EQ(TextUtils::textContact(1), "cnt-contact");
}
