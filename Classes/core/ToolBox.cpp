/*
 * Builds the shared state at launch and then drives what depends on it: contact access, state
 * colours and the chain of tutorial hints. The constructor takes the contact store, fills the key
 * sets and copies settings into fields that other code reads. Once requestContactAccess has an
 * answer, accessCompletion runs the registered steps, so these must be added before that answer
 * arrives. The tutorial functions pass control to each other through the stored hint number and
 * window, while per-hint settings decide what is shown.
 */
#include "core/ToolBox.h"

#include "contactstore/ContactFormatter.h"
#include "contactstore/ContactStore.h"
#include "core/GlobalLoc.h"
#include "core/ThemeTables.h"
#include "core/TutorialHints.h"
#include "foundation/MainThread.h"
#include "ui/AlertSheet.h"
#include "ui/UiCoordinates.h"

#include <QPointer>

namespace {

// The pass phrase from which the key of the stored SMTP passwords is made.
// It is a setting so that it is not fixed in the program; the default keeps
// passwords stored by earlier versions readable.
const char *const zipPassKey = "zipPass";
const char *const defaultZipPass = "tRwKE#7?";

// Made and reading before the tool box that takes it.
ContactStore *storeReadAhead = nullptr;

// Only a stored 1 counts as on; any other number reads as off.
bool flagSetting(const char *key)
{
    return StoredFormats::getUserDefaultsInt(QString::fromLatin1(key)) == 1;
}

QString localized(const char *key)
{
    return GlobalLoc::localized(QString::fromLatin1(key));
}

} // namespace

// Defined here because the header only forward-declares ContactStore, and delete needs the
// complete type to run its destructor.
void ToolBox::StoreDeleter::operator()(ContactStore *store) const
{
    delete store;
}

ToolBox::ToolBox()
{
    setOsAllowsSms(false);
    setIpad(true);
    setScreenshot(false);

    // Taking the store also clears the file's pointer, so it has one owner and a later box cannot
    // take it again. Without a read ahead a new store is made here.
    m_ownedStore.reset(storeReadAhead ? std::exchange(storeReadAhead, nullptr) : new ContactStore);
    // This is a plain pointer beside the owning one; accessCompletion clears it before the store
    // is released.
    setCnContactStore(m_ownedStore.get());
    buildContactKeys();

    refreshTodayDate();
    // Keeps what follows the first 20 characters of the date text; a shorter text gives an empty
    // zone.
    setTimeZone(stringCurrentDate().mid(20));

    setDesignList(getUserDefaultsInt(QStringLiteral("designList")));
    setSimulator(false);
    setFirstTimeNewVersion(false);
    setOptKeyAtStart(false);
    setTutorial(0);
    // The last hint number that initTutorial resets, counting from 1.
    setMaxTutorial(14);
    const QString storedPass = getUserDefaultsString(QString::fromLatin1(zipPassKey));
    setZipPass(storedPass.isEmpty() ? QString::fromLatin1(defaultZipPass) : storedPass);
    setSmallNetHeight(367);
    setColorBlue7(ThemeTables::colorBlue7());

    readSettingMirrors();

    setSizeValueList(getUserDefaultsInt(QStringLiteral("sizeList")));
    // A 0 means that no step is chosen yet. The default is written back, so later launches keep
    // this step even on a screen of another height.
    if (sizeValueList() == 0) {
        setSizeValueList(defaultSizeList(UiCoordinates::mainScreenFrame()));
        writeUserDefaultsIntValue(QStringLiteral("sizeList"), sizeValueList());
    }
    const qint64 ordering = getUserDefaultsInt(QStringLiteral("displayOrdering"));
    // Only 1 and 2 are taken over; a stored 3, for example, becomes 0.
    setDisplayOrdering(ordering == 1 || ordering == 2 ? ordering : 0);
    setDefaultDisplayOrdering(qint64(ContactFormatter::defaultNameOrder()));

    setRefreshOriginalDone(false);
    setMailingMode(false);

    // The toolkit keeps the desktop's own font family: the program ships no
    // font of its own to prefer over it.
    arrangeDefaultSizes();
    setAppName(QStringLiteral("Vendaro"));

    // The desktop layer ran changeColorsForTheme() before this layer existed,
    // so the state colours of the current appearance are set here.
    changeTheme();
}

ToolBox::~ToolBox() = default;

// Fills three key sets: one for the cache, one for the full contact sheet and one for mailing. The
// formatter's required keys are merged into the cache and mailing sets, because formatting a name
// needs them to have been fetched.
void ToolBox::buildContactKeys()
{
    const ContactKeys formatterKeys = ContactFormatter::descriptorForRequiredKeys();
    ContactKeys cache = ContactKey::NamePrefix | ContactKey::GivenName | ContactKey::MiddleName
                        | ContactKey::FamilyName | ContactKey::NameSuffix | ContactKey::Nickname
                        | ContactKey::OrganizationName | ContactKey::DepartmentName | ContactKey::Birthday
                        | ContactKey::PhoneNumbers | ContactKey::EmailAddresses | ContactKey::PostalAddresses
                        | formatterKeys | ContactKey::ImageData | ContactKey::ThumbnailImageData;
    // Everything the read-only contact sheet shows.
    ContactKeys full = allContactKeysMask();
    // Version 10.12, in the same number form as 101400 for 10.14. Below it the key is left out of
    // both sets.
    constexpr qint64 imageAvailabilitySince = 101200;
    if (os() >= imageAvailabilitySince) {
        cache |= ContactKey::ImageDataAvailable;
        full |= ContactKey::ImageDataAvailable;
    }
    cache |= ContactKey::Note;
    full |= ContactKey::Note;
    setAllCacheKeys(cache);
    setAllContactKeys(full);

    // This list itself names no pictures, notes, birthday or postal addresses, but adds the
    // phonetic names, the previous family name and the contact type.
    m_mailingContactKeys = ContactKey::NamePrefix | ContactKey::GivenName | ContactKey::MiddleName
                           | ContactKey::FamilyName | ContactKey::PreviousFamilyName | ContactKey::NameSuffix
                           | ContactKey::Nickname | ContactKey::PhoneticGivenName | ContactKey::PhoneticMiddleName
                           | ContactKey::PhoneticFamilyName | ContactKey::OrganizationName
                           | ContactKey::DepartmentName | ContactKey::ContactType | formatterKeys
                           | ContactKey::PhoneNumbers | ContactKey::EmailAddresses;
}

// Copies each flag into its field without writing anything back. Some keys differ from their field
// names, such as "sortLastName" for sortByLastName and "roundedPhotos" for roundPhotos, so look up
// both when renaming one.
void ToolBox::readSettingMirrors()
{
    setShowTutorial(flagSetting("tutorialFunctionality"));
    setShowPhotoInList(flagSetting("showProfilePicture"));
    setSearchExact(flagSetting("searchExact"));
    setSearchInName(flagSetting("searchInName"));
    setSearchInDepart(flagSetting("searchInDepart"));
    setSearchInTel(flagSetting("searchInTel"));
    setSearchInPostal(flagSetting("searchInPostal"));
    setSearchInNotes(flagSetting("searchInNotes"));
    setCompanyInList(flagSetting("companyInList"));
    setButtonDesc(flagSetting("buttonDescription"));
    setSortByLastName(flagSetting("sortLastName"));
    setBottomBarVisible(flagSetting("bottomBarVisible"));
    setActiveCcBcc(flagSetting("activeCcBcc"));
    setScrollBarOnTheRight(flagSetting("scrollBarOnRight"));
    setRoundPhotos(flagSetting("roundedPhotos"));
}

// A height of 900 gives 6, 1000 still gives 6 and 1080 gives 7.
qint64 ToolBox::defaultSizeList(const QRectF &mainScreenFrame)
{
    return mainScreenFrame.isEmpty() || mainScreenFrame.height() <= 1000 ? 6 : 7;
}

// Contact store access ----------------------------------------------------------

void ToolBox::setContactServices(Owned<ContactServices> services, Owned<ToolBoxContactHost> host)
{
    // The services refer to the host: the old services go first.
    m_contactServices = std::move(services);
    m_contactHost = std::move(host);
}

// Like the setters below, this deletes the object held before with the deleter that came with it,
// so pointers obtained earlier from the getter end here.
void ToolBox::setBirthdayBox(Owned<BirthdayBox> birthdayBox)
{
    m_birthdayBox = std::move(birthdayBox);
}

void ToolBox::setOwnedGroupsWindowController(Owned<GroupsWindowController> controller)
{
    m_ownedGroupsWindowController = std::move(controller);
}

void ToolBox::setMailingBox(Owned<MailingBox> mailingBox)
{
    m_mailingBox = std::move(mailingBox);
}

void ToolBox::setExportFieldCatalogue(Owned<ExportFieldCatalogue> catalogue)
{
    m_exportFieldCatalogue = std::move(catalogue);
}

void ToolBox::readContactsAhead()
{
    // A second call before a tool box has taken the store does nothing, so no store is lost and no
    // second read starts.
    if (storeReadAhead)
        return;
    storeReadAhead = new ContactStore;
    storeReadAhead->readAhead();
}

// The answer goes straight to accessCompletion, or first through the preparation when access is
// granted and one is set.
void ToolBox::requestContactAccess()
{
    // After a denial the store has been released, so a further request ends here.
    if (!m_ownedStore)
        return;
    // Construction and assembly do not wait for the answer.
    QPointer<ToolBox> self(this);
    m_ownedStore->requestAccessForContacts([self](bool granted) {
        if (!self)
            return;
        // The preparation finishes by calling back with the granted result. The return keeps the
        // steps from running a second time; if the callback never comes, the granted and ready
        // steps do not run.
        if (granted && self->m_accessPreparation) {
            self->m_accessPreparation([self] {
                if (self)
                    self->accessCompletion(true);
            });
            return;
        }
        self->accessCompletion(granted);
    });
}

void ToolBox::addAccessDeniedStep(std::function<void()> step)
{
    m_accessDeniedSteps.append(std::move(step));
}

// Steps are kept, not run, here; one added after accessCompletion has gone through the list is not
// made up for.
void ToolBox::addAccessGrantedStep(std::function<void()> step)
{
    m_accessGrantedSteps.append(std::move(step));
}

void ToolBox::addAddressBookReadyStep(std::function<void()> step)
{
    m_addressBookReadySteps.append(std::move(step));
}

void ToolBox::setInstallationRun(std::function<void()> run)
{
    m_installationRun = std::move(run);
}

void ToolBox::setOnlyDeviceAddressbookTest(std::function<bool()> test)
{
    m_onlyDeviceAddressbookTest = std::move(test);
}

bool ToolBox::onlyDeviceAddressbookAsInput() const
{
    // Without a test the answer is false, and the test is asked anew on each call.
    return m_onlyDeviceAddressbookTest && m_onlyDeviceAddressbookTest();
}

// Runs the steps for the answer, each finished before the next starts, and sets addressBookReady
// in both cases. The flag therefore means that the question is settled, not that contacts may be
// read.
void ToolBox::accessCompletion(bool granted)
{
    if (granted) {
        for (const auto &step : std::as_const(m_accessGrantedSteps))
            runOnMainAndWait(step);
        setAddressBookReady(true);
        for (const auto &step : std::as_const(m_addressBookReadySteps))
            runOnMainAndWait(step);
    } else {
        // Cleared before the denied steps, so that they and other readers no longer find a store
        // that is about to go.
        setCnContactStore(nullptr);
        for (const auto &step : std::as_const(m_accessDeniedSteps))
            runOnMainAndWait(step);
        // The answer arrives inside the store's own event: release it after.
        if (ContactStore *store = m_ownedStore.release())
            store->deleteLater();
        setAddressBookReady(true);
        // The launch says so. With an empty cache the first refresh tells
        // (it shows the same alert when the list has no entries); with
        // contacts cached earlier the list would show them without a word.
        if (entriesInTable(QStringLiteral("tableCache2")) > 0)
            alertToSysPrefContactsWindow(nsWindow());
    }
    // Runs after a denial as well as after a grant, provided a run has been set.
    if ((doInstall() || doUpdate()) && m_installationRun)
        runOnMain(m_installationRun);
}

// Texts and colours ---------------------------------------------------------------

QString ToolBox::exportContactKey(qint64 count, const QString &language)
{
    // One takes the singular key in every language; outside Russian all other counts, 0 included,
    // take "export-contacts".
    if (count == 1)
        return QStringLiteral("export-contact");
    if (language == QLatin1String("ru")) {
        const qint64 lastDigit = count % 10;
        const qint64 lastTwo = count % 100;
        // 21 and 101 take the singular key, while 11 and 111 fall through to the last form.
        if (lastDigit == 1 && lastTwo != 11)
            return QStringLiteral("export-contact");
        // 3 and 22 take this form; 12 to 14, like 5 or 20, take "export-contacts2".
        if (lastDigit >= 2 && lastDigit <= 4 && (lastTwo < 12 || lastTwo > 14))
            return QStringLiteral("export-contacts");
        return QStringLiteral("export-contacts2");
    }
    return QStringLiteral("export-contacts");
}

QString ToolBox::textContact(qint64 count) const
{
    return GlobalLoc::localized(exportContactKey(count, language()));
}

// Reads darkMode(), so that must hold the new appearance before this is called.
void ToolBox::changeTheme()
{
    const ThemeTables::StateColors colors = ThemeTables::stateColors(darkMode());
    setColorOKnorm(colors.colorOKnorm);
    setColorOKnormUI(colors.colorOKnormUI);
    setColorNOKnorm(colors.colorNOKnorm);
    setColorNOKnormUI(colors.colorNOKnormUI);
}

// Menus -------------------------------------------------------------------------------

void ToolBox::menuPrintEnable(bool enable)
{
    if (m_printMenuSwitch)
        m_printMenuSwitch(menuBarOf(mainWindowOfList()), enable);
}

// Tutorial hints ------------------------------------------------------------------------

void ToolBox::initTutorial(qint64 mode)
{
    // A hint needs both its session and its wanted setting at 1 to show, and each call resets only
    // one of the two.
    for (qint64 hint = 1; hint <= maxTutorial(); ++hint)
        writeUserDefaultsIntValue(mode == 1 ? TutorialHints::sessionKey(hint) : TutorialHints::wantedKey(hint), 1);
}

void ToolBox::tutorialNum(qint64 number)
{
    tutorial(number, nsWindow());
}

void ToolBox::tutorial(qint64 number, QWidget *window)
{
    // Number and window are stored first, because followingTutorial reads both to choose and place
    // the next hint.
    setTutorial(number);
    setTutorialWindow(window);
    if (!showTutorial())
        return;

    QString text;
    if (getUserDefaultsInt(TutorialHints::wantedKey(number)) == 1
        && getUserDefaultsInt(TutorialHints::sessionKey(number)) == 1) {
        TutorialHints::Context context;
        context.osAllowsSms = osAllowsSms();
        context.mailingType = mailingType();
        context.language = language();
        context.mailingCounterError = mailingCounterError();
        context.onlyDeviceAddressbookAsInput = onlyDeviceAddressbookAsInput();
        text = TutorialHints::hintText(number, context);
    }
    // A hint that is not due, or has no text in this context, is skipped and the chain moves on at
    // once.
    if (text.isEmpty()) {
        followingTutorial();
        return;
    }

    // Cleared before the sheet opens, so the hint does not come again until initTutorial(1) sets
    // it.
    writeUserDefaultsIntValue(TutorialHints::sessionKey(number), 0);
    // A tip informs; it warns of nothing.
    AlertSheet::Content content;
    content.style = AlertSheet::Style::Informational;
    content.messageText = localized("tutorial-title");
    content.informativeText = text;
    content.buttons = {localized("OK"), localized("tutorial-know")};
    QPointer<ToolBox> self(this);
    AlertSheet::beginSheetModalForWindow(window, content, [self](int pressed) {
        if (!self)
            return;
        // The position of the "tutorial-know" button in the list above, counted from 0.
        constexpr int doNotShowAgain = 1;
        if (pressed == doNotShowAgain)
            self->writeUserDefaultsIntValue(TutorialHints::wantedKey(self->tutorial()), 0);
        self->followingTutorial();
    });
}

// Two chains exist: 1 leads to 6, and 3 to 7. Neither 6 nor 7 has a successor, so the calls
// between this and tutorial() end, and the number returns to 0.
void ToolBox::followingTutorial()
{
    if (tutorial() == 1)
        tutorial(6, tutorialWindow());
    else if (tutorial() == 3)
        tutorial(7, tutorialWindow());
    else
        setTutorial(0);
}

QString ToolBox::groupTroubleshootingText()
{
    return TutorialHints::groupTroubleshootingText();
}
