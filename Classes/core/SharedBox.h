#pragma once

#include "core/AppLog.h"
#include "core/BoxFields.h"
#include "contactstore/ContactKey.h"
#include "core/Database.h"
#include "core/DateUtils.h"
#include "core/FileTypes.h"
#include "core/FileUtils.h"
#include "kit/KitColor.h"
#include "core/StoredFormats.h"
#include "core/TextUtils.h"

#include <QCalendar>
#include <QDateTime>
#include <QFont>
#include <QObject>
#include <QStringList>

#include <functional>

class AppCommands;
class AreaViewController;
class ContactStore;
class KitAlertDelegate;
class ListArea;
class MainViewController;

// The layer of the shared services object that the program shares with its
// touch-device edition: versions and language, today's date, the contact
// store state, the one database connection, the settings and colours that
// lists and cells read, and the run flags. Its stateless services come from
// the classes it derives from, so `toolBox->versionInteger3FromString(...)`
// and `StoredFormats::versionInteger3FromString(...)` are the same call.
//
// One object per run: the application creates the most derived layer,
// ToolBox, once at launch, on the main thread.
class SharedBox : public QObject,
                  public Database,
                  public StoredFormats,
                  public TextUtils,
                  public DateUtils,
                  public FileUtils,
                  public FileTypes,
                  public AppLog
{
    Q_OBJECT
public:
    SharedBox();
    ~SharedBox() override;

    // Count words in the layer's wording; the application layer replaces it
    // with the export wording, and calls through any layer reach that one.
    virtual QString textContact(qint64 count) const;
    // Renews currentDate, todayDateGmt and stringCurrentDate.
    virtual void refreshTodayDate();

    // The shown text of a contact field label: the translated name of a
    // standard label, a label of the user's own unchanged.
    static QString textLabel(const QString &label);

    // n of 255 as a fraction.
    static double floatColor(qint64 n) { return double(n) / 255.0; }

    // A toolkit alert shown at once: the button text (the localised "OK" when
    // empty) as its cancel button, an optional second button, and the
    // delegate that hears which button was pressed.
    void alertTitle(const QString &title, const QString &message, const QString &button);
    void alertTitle(const QString &title, const QString &message, const QString &button,
                    const QString &otherButton, KitAlertDelegate *delegate);
    // Two texts (title, message) or three (with the button); any other
    // number shows nothing. Workers hand it to the main thread.
    void alertOnMain(const QStringList &texts);
    // What shows those alerts: the program's toolkit alert panel, which the
    // program's assembly hands over (app/ToolBoxFactory). The cancel button
    // comes first, at index 0.
    using AlertPresenter = std::function<void(const QString &title, const QString &message, KitAlertDelegate *delegate,
                                              const QString &cancelButton, const QStringList &otherButtons)>;
    void setAlertPresenter(AlertPresenter presenter) { m_alertPresenter = std::move(presenter); }

    // The one contact store of the run; none once access was denied.
    ContactStore *cnContactStore() const { return m_cnContactStore.load(std::memory_order_acquire); }

Q_SIGNALS:
    // The appearance in force switched between light and dark.
    void appearanceChanged(bool dark);

protected:
    void setCnContactStore(ContactStore *store) { m_cnContactStore.store(store, std::memory_order_release); }

    mutable std::mutex m_fieldMutex;

private:
    std::atomic<ContactStore *> m_cnContactStore{nullptr};
    AlertPresenter m_alertPresenter;

    // Environment and versions.
    VD_ATOMIC_FIELD(qint64, os, setOs, 0)
    VD_GUARDED_FIELD(QString, stringOs, setStringOs)
    VD_GUARDED_FIELD(QString, versionString, setVersionString)
    VD_ATOMIC_FIELD(qint64, versionInteger, setVersionInteger, 0)
    VD_GUARDED_FIELD(QString, language, setLanguage)
    VD_GUARDED_FIELD(QString, currentRegion, setCurrentRegion)
    VD_ATOMIC_FIELD(bool, rightToLeft, setRightToLeft, false)
    VD_ATOMIC_FIELD(bool, retina, setRetina, false)
    VD_GUARDED_FIELD(QString, deviceCode, setDeviceCode)
    VD_ATOMIC_FIELD(bool, ipad, setIpad, true)
    VD_ATOMIC_FIELD(bool, mac, setMac, true)
    VD_ATOMIC_FIELD(bool, simulator, setSimulator, false)
    VD_ATOMIC_FIELD(bool, screenshot, setScreenshot, false)
    VD_GUARDED_FIELD(QString, appName, setAppName)

    // Dates.
    VD_GUARDED_FIELD(QCalendar, calGregorian, setCalGregorian)
    VD_GUARDED_FIELD(QDateTime, currentDate, setCurrentDate)
    VD_GUARDED_FIELD(QDateTime, todayDateGmt, setTodayDateGmt)
    VD_GUARDED_FIELD(QString, stringCurrentDate, setStringCurrentDate)

    // References handed over after construction; the object owns none of them.
    VD_ATOMIC_FIELD(AppCommands *, appCommands, setAppCommands, nullptr)
    VD_ATOMIC_FIELD(QWidget *, nsWindow, setNsWindow, nullptr)
    VD_ATOMIC_FIELD(MainViewController *, mainViewController, setMainViewController, nullptr)

    // The contact list's panel. The list and the application use it whole;
    // the other features only through what they ask of it (ListArea), so
    // that they need not know the list. One setter hands over both views of
    // the panel; it is a template so that the conversion is made where the
    // panel's class is known.
public:
    AreaViewController *areaViewController() const { return m_areaViewController.load(std::memory_order_acquire); }
    ListArea *listArea() const { return m_listArea.load(std::memory_order_acquire); }
    template <class Area>
    void setAreaViewController(Area *area)
    {
        m_areaViewController.store(area, std::memory_order_release);
        m_listArea.store(area, std::memory_order_release);
    }
    void setAreaViewController(std::nullptr_t)
    {
        m_areaViewController.store(nullptr, std::memory_order_release);
        m_listArea.store(nullptr, std::memory_order_release);
    }

private:
    std::atomic<AreaViewController *> m_areaViewController{nullptr};
    std::atomic<ListArea *> m_listArea{nullptr};

    // Settings that lists and cells read.
    VD_ATOMIC_FIELD(qint64, designToday, setDesignToday, 0)
    VD_ATOMIC_FIELD(bool, roundPhotos, setRoundPhotos, false)
    VD_ATOMIC_FIELD(bool, exchangeGrouping, setExchangeGrouping, false)
    VD_ATOMIC_FIELD(qint64, sizeValueList, setSizeValueList, 0)
    VD_ATOMIC_FIELD(double, defPosX, setDefPosX, 15)

    // Fonts and colours of the current appearance (values: ThemeTables).
    VD_ATOMIC_FIELD(bool, darkMode, setDarkMode, false)
    VD_GUARDED_FIELD(QFont, fontDefault, setFontDefault)
    VD_GUARDED_FIELD(QFont, fontContent, setFontContent)
    VD_GUARDED_FIELD(KitColor, colorBackground, setColorBackground)
    VD_GUARDED_FIELD(KitColor, colorLabel, setColorLabel)
    VD_GUARDED_FIELD(KitColor, titleColor, setTitleColor)
    VD_GUARDED_FIELD(KitColor, highlightedTitleColor, setHighlightedTitleColor)
    VD_GUARDED_FIELD(KitColor, textColorUiDefault, setTextColorUiDefault)

    // Contact store access. The containers, groups and the time of the
    // program's own last store write belong to the contact-data services.
    VD_ATOMIC_FIELD(bool, addressBookReady, setAddressBookReady, false)
    VD_GUARDED_FIELD(ContactKeys, allCacheKeys, setAllCacheKeys)
    VD_GUARDED_FIELD(ContactKeys, allContactKeys, setAllContactKeys)

    // Read by some code but set by none: they keep these values.
    VD_ATOMIC_FIELD(bool, supportCase, setSupportCase, false)
    VD_ATOMIC_FIELD(bool, wmExtDate, setWmExtDate, false)
    VD_ATOMIC_FIELD(bool, testLabelBackground, setTestLabelBackground, false)
    VD_ATOMIC_FIELD(double, leftPanelWidth, setLeftPanelWidth, 0)
    VD_ATOMIC_FIELD(qint64, sortOrdering, setSortOrdering, 0)
    VD_ATOMIC_FIELD(qint64, cntIndiContacts, setCntIndiContacts, 0)
    VD_GUARDED_FIELD(QDateTime, firstInstallDate, setFirstInstallDate)
};
