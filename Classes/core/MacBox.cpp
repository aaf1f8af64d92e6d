/*
 * Fills the desktop state on top of SharedBox and serves requests from it: the constructor sets
 * version, layout direction, colours and screen values, and later methods read those fields back.
 * Theme decisions run through determineTheme, at construction and again when UiAppearance signals
 * a change; it stores the dark flag first and derives the colours from it. Menu and placement
 * calls pick a window and pass it to helper classes. The main window and host view start as null
 * pointers and are handed over after construction.
 */
#include "core/MacBox.h"

#include "ui/AlertSheet.h"
#include "contactstore/ContactStore.h"
#include "core/GlobalLoc.h"
#include "kit/KitAppearance.h"
#include "kit/KitFont.h"
#include "kit/KitHostView.h"
#include "kit/KitImage.h"
#include "kit/KitScreen.h"
#include "kit/KitView.h"
#include "foundation/MainThread.h"
#include "foundation/OsVersion.h"
#include "core/ThemeTables.h"
#include "ui/UiAppearance.h"
#include "ui/UiCoordinates.h"
#include "ui/ViewAnchor.h"
#include "ui/WindowPlacement.h"
#include "ui/Workspace.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>

namespace {

QString localized(const char *key)
{
    return GlobalLoc::localized(QString::fromLatin1(key));
}

} // namespace

MacBox::MacBox()
{
    const OsVersion::Parts gate = OsVersion::gateParts();
    // This comes first because determineTheme and determineAccentColor below use os(), which is 0
    // until it is set.
    setOs(osIntegerFromParts(gate.major, gate.minor, gate.patch));
    // People read the real release; the gates compare the integer.
    setStringOs(OsVersion::versionText());
    addToLog(QStringLiteral("----------------------------------\nvers=%1, build=%2, os=%3")
                 .arg(versionString(), QStringLiteral(VENDARO_VERSION))
                 .arg(os()));

    setRightToLeft(QGuiApplication::layoutDirection() == Qt::RightToLeft);
    setMac(true);
    setOptKeyAtStart(false);

    determineTheme();
    // darkMode starts as false, so a light decision makes determineTheme return before it loads
    // colours; this call loads them in that case.
    if (!darkMode())
        changeColorsForTheme();
    connect(UiAppearance::instance(), &UiAppearance::systemAppearanceChanged, this, [this] { determineTheme(); });

    setBackgroundDarkLight(ThemeTables::backgroundDarkLight());
    setBackgroundUiDark(ThemeTables::backgroundUiDark());
    setBackgroundUiDarkLight(ThemeTables::backgroundUiDarkLight());

    setRetina(KitScreen::scale() > 1);
    setDeviceCode(retina() ? QStringLiteral("4") : QStringLiteral("7"));
    setExchangeGrouping(getUserDefaultsInt(QStringLiteral("exchangeGrouping")) == 1);
}

MacBox::~MacBox() = default;

// Joins the parts as decimal text and reads that as a number: 10, 14, 0 becomes "10" + "14" +
// "00", that is 101400. The integers keep the order of the versions only while minor and patch
// stay below 100.
qint64 MacBox::osIntegerFromParts(qint64 major, qint64 minor, qint64 patch)
{
    return QString(QString::number(major) + stringFromInteger(minor, 2) + stringFromInteger(patch, 2)).toLongLong();
}

bool MacBox::windowIsOpen(const QWidget *window)
{
    // A minimised window still counts as visible; a hidden one never does,
    // whatever state it had before.
    return window && window->isVisible();
}

// Appearance ------------------------------------------------------------------

void MacBox::determineTheme()
{
    const qint64 choice = getUserDefaultsInt(QStringLiteral("UiAppearance"));
    // The widgets follow the setting at once; the decision below is about the
    // program's own colours, which change only when light and dark switch.
    UiAppearance *desktop = UiAppearance::instance();
    desktop->applyChoice(UiAppearance::choiceFromSetting(choice));
    KitAppearance::setSystemIsDark(desktop->systemIsDark());

    const bool dark = ThemeTables::decideDark(desktop->systemIsDark(), choice, os());
    if (dark == darkMode())
        return;
    // The flag goes first because changeColorsForTheme and determineAccentColor read darkMode().
    // The signal goes last, so its receivers already find the new colours and a cleared image
    // cache.
    setDarkMode(dark);
    changeColorsForTheme();
    KitImage::clearCache();
    KitAppearance::setDark(dark);
    Q_EMIT appearanceChanged(dark);
}

void MacBox::changeColorsForTheme()
{
    const ThemeTables::ThemeColors colors = ThemeTables::themeColors(darkMode());
    setColorBackground(colors.colorBackground);
    setTextColorDefault(colors.textColorDefault);
    setTextColorUiDefault(colors.textColorUiDefault);
    setColorLabel(colors.colorLabel);
    setTitleColor(colors.titleColor);
    setHighlightedTitleColor(colors.highlightedTitleColor);
    determineAccentColor();
    // Last, so that an override finds the new base colours in place. While the constructor runs,
    // the call reaches this class's empty body.
    changeTheme();
}

void MacBox::determineAccentColor()
{
    // 10.14.0 in the form osIntegerFromParts gives. 101306 (10.13.6) still takes the table's
    // colour for the current mode; 101400 itself already takes the palette's highlight.
    constexpr qint64 desktopAccentSince = 101400;
    const QColor accent = os() >= desktopAccentSince
                              ? QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight)
                              : ThemeTables::legacyAccentColor(darkMode());
    // A palette colour may be held in another model such as HSV. The alpha is fixed at 1, which
    // drops any transparency.
    const QColor rgb = accent.toRgb();
    setControlAccentColorUI(KitColor::fromComponents(rgb.redF(), rgb.greenF(), rgb.blueF(), 1));
}

// Derives fonts and heights from sizeValueList(), which has to be set beforehand. The constructor
// does not call this; until it runs, the two heights start at 37 and 78.
void MacBox::arrangeDefaultSizes()
{
    const ThemeTables::DefaultSizes sizes = ThemeTables::defaultSizes(sizeValueList());
    setFontDefault(KitFont::systemFont(sizes.fontDefault));
    setFontContent(KitFont::systemFont(sizes.fontContent));
    setHeightFilterRow(sizes.heightFilterRow);
    setUsageHeightBig(sizes.usageHeightBig);
}

void MacBox::button(QAbstractButton *button, const QColor &setTitleColor)
{
    if (!button)
        return;
    QPalette palette = button->palette();
    // Without a colour group the role is set for the active, inactive and disabled states alike.
    palette.setColor(QPalette::ButtonText, setTitleColor);
    button->setPalette(palette);
}

// Alerts ----------------------------------------------------------------------

void MacBox::alertTitleMessageWindow(const QString &title, const QString &message, QWidget *window)
{
    AlertSheet::Content content;
    content.messageText = title;
    content.informativeText = message;
    content.buttons = {localized("OK")};
    AlertSheet::beginSheetModalForWindow(windowIsOpen(window) ? window : nsWindow(), content);
}

// Both access alerts end here. The content is put together on the calling thread; the mark is
// checked and set on the main thread, so two requests cannot both pass the check.
void MacBox::alertToSysPref(QWidget *window, const QString &messageKey, const QString &informativeText,
                            bool offerFolder)
{
    AlertSheet::Content content;
    content.style = AlertSheet::Style::Warning;
    content.messageText = GlobalLoc::localized(messageKey);
    content.informativeText = informativeText;
    if (offerFolder)
        content.buttons.append(nameSystemPref());
    content.buttons.append(localized("OK"));
    // OK is appended last, so Escape maps to index 1 when the folder button is offered and to
    // index 0 when OK stands alone.
    content.escapeButton = int(content.buttons.size()) - 1;
    QPointer<QWidget> target(window);
    // The launch and the first refresh may both find no access: an alert up
    // or waiting on the window is not asked for a second time, or the user
    // who answered it would meet it again at once.
    runOnMain([target, content, offerFolder, messageKey] {
        // The mark sits on the window as a dynamic property. Without a window it sits on the
        // application object, so requests without one also hold each other back.
        QObject *holder = target ? static_cast<QObject *>(target.data()) : QCoreApplication::instance();
        const QByteArray mark = "vdAlertUp-" + messageKey.toUtf8();
        if (!holder || holder->property(mark.constData()).toBool())
            return;
        holder->setProperty(mark.constData(), true);
        QPointer<QObject> owner(holder);
        AlertSheet::beginSheetModalForWindow(target.data(), content, [offerFolder, owner, mark](int pressed) {
            // An invalid QVariant removes a dynamic property, so a later failure can raise the
            // alert again. The owner may be gone by now, hence the check.
            if (owner)
                owner->setProperty(mark.constData(), QVariant());
            // Index 0 is the folder button only when that was offered; otherwise it is OK.
            if (offerFolder && pressed == 0)
                openContactsPrivacyPane();
        });
    });
}

void MacBox::alertToSysPrefContactsWindow(QWidget *window)
{
    alertToSysPref(window, QStringLiteral("tabbar-contacts"), textGrantContacts(), true);
}

void MacBox::alertToSysPrefCalendarsWindow(QWidget *window)
{
    alertToSysPref(window, QStringLiteral("calendar-title"), localized("root-grant-calendars"), false);
}

// Any code other than 0 counts as a failure, negative ones included. The empty button text makes
// alertTitle use the localised OK.
void MacBox::processMessage(qint64 code)
{
    if (code == 0)
        alertTitle(QString(), localized("Successful"), QString());
    else
        alertTitle(localized("Failed!"), QStringLiteral("%1 = %2").arg(localized("Error")).arg(code), QString());
}

void MacBox::corruptMessage()
{
    if (language() == QLatin1String("de")) {
        alertTitle(QStringLiteral("App korrupt!"),
                   QStringLiteral(
                       "Vendaro wurde anscheinend entfernt, aber nicht vollständig. Seine Datenablage ist "
                       "beschädigt, deshalb arbeitet das Programm nicht mehr richtig.\n\n"
                       "Bitte entfernen Sie Vendaro vollständig mit der Paketverwaltung (zum Beispiel "
                       "\"apt purge vendaro\"), leeren Sie danach den Papierkorb und starten Sie den Computer "
                       "neu (wenn nötig diese beiden Schritte einmal auch vor dem Entfernen), und installieren "
                       "Sie Vendaro dann neu.\n\nUnser Support hilft Ihnen gern."),
                   QString());
        return;
    }
    alertTitle(QStringLiteral("App corrupt!"),
               QStringLiteral("Vendaro seems to have been removed, but not completely. Its data storage is "
                              "damaged, so the program no longer works properly.\n\n"
                              "Please remove Vendaro completely with your package manager (for example "
                              "\"apt purge vendaro\"), then empty the trash and restart the computer (if "
                              "needed, do these two steps once before removing it as well), and install "
                              "Vendaro again.\n\nOur support is happy to help."),
               QString());
}

QString MacBox::textGrantContacts() const
{
    QString text = localized("root-grant-contacts");
    const QString settingsKey = QStringLiteral("mac-system-sett");
    // The same limit as >= 130000 in nameSystemPref; the two must change together, or the text and
    // the button would name different things.
    if (os() > 129999 && GlobalLoc::exists(settingsKey)) {
        const QString olderName = GlobalLoc::text(QStringLiteral("mac-system-pref"));
        // QString::replace with an empty search text matches at every position and would scatter
        // the newer name through the sentence.
        if (!olderName.isEmpty())
            text.replace(olderName, GlobalLoc::text(settingsKey));
    }
    return text;
}

QString MacBox::nameSystemPref() const
{
    const QString settingsKey = QStringLiteral("mac-system-sett");
    if (os() >= 130000 && GlobalLoc::exists(settingsKey))
        return GlobalLoc::text(settingsKey);
    return GlobalLoc::text(QStringLiteral("mac-system-pref"));
}

bool MacBox::openContactsPrivacyPane()
{
    // Access fails when the folder is missing or locked; its nearest existing
    // parent is where the user can put that right.
    QDir folder(ContactStore::defaultRootPath());
    while (!folder.exists() && !folder.isRoot()) {
        if (!folder.cdUp())
            break;
    }
    return Workspace::openFolder(folder.absolutePath());
}

// Menus -----------------------------------------------------------------------

QMenuBar *MacBox::menuBarOf(const QWidget *window)
{
    const auto *mainWindow = qobject_cast<const QMainWindow *>(window);
    // menuWidget() does not create a menu bar where there is none.
    return mainWindow ? qobject_cast<QMenuBar *>(mainWindow->menuWidget()) : nullptr;
}

// Both numbers are tags, not positions: 4 and 7 are viewMenuTag and bottomBarTag in MainMenuTags.
// Nothing is kept here, so a call made before nsWindow() is set is not repeated later.
void MacBox::menuSubMenuEnabled(qint64 menu, qint64 subMenu, bool enabled)
{
    MenuTags::setSubItemEnabled(menuBarOf(nsWindow()), menu, subMenu, enabled);
}

void MacBox::menuSubMenuState(qint64 menu, qint64 subMenu, MenuTags::State state)
{
    MenuTags::setSubItemState(menuBarOf(nsWindow()), menu, subMenu, state);
}

void MacBox::menuSubMenuTitle(qint64 menu, qint64 subMenu, const QString &title)
{
    MenuTags::setSubItemTitle(menuBarOf(nsWindow()), menu, subMenu, title);
}

// Placement -------------------------------------------------------------------

QWidget *MacBox::mainWindowOfList() const
{
    const KitHostView *host = kitView();
    return host ? host->window() : nullptr;
}

QPointF MacBox::positionForSize(const QSizeF &size, const QPointF &addPoint) const
{
    // The frame and the left width are read at the time of the call, so a result is out of date
    // once the main window moves.
    return WindowPlacement::positionForSize(size, addPoint, UiCoordinates::frameOfWindow(mainWindowOfList()),
                                            leftWidth());
}

QPointF MacBox::pointForFrame(const QRectF &frame) const
{
    return WindowPlacement::pointForFrame(frame, UiCoordinates::frameOfWindow(mainWindowOfList()), leftWidth());
}

double MacBox::heightOfMenuBar()
{
    return UiCoordinates::heightOfMenuBar();
}

double MacBox::heightOfDock()
{
    return UiCoordinates::heightOfDock();
}

QString MacBox::placeKey(const QString &fixedKey)
{
    return windowPlaceKey(fixedKey, UiCoordinates::mainScreenFrameText());
}

void MacBox::storeWindowPlace(const QWidget *window, const QString &pointKey, const QString &sizeKey) const
{
    WindowPlacement::savePlace(window, mainWindowOfList(), leftWidth(), pointKey, sizeKey);
}

bool MacBox::restoreWindowPlace(QWidget *window, const QString &pointKey, const QString &sizeKey) const
{
    return WindowPlacement::restorePlace(window, mainWindowOfList(), leftWidth(), pointKey, sizeKey);
}

// View and text utilities -------------------------------------------------------

void MacBox::forView(QWidget *view, const QMargins &makeAnchor)
{
    ViewAnchor::pin(view, makeAnchor);
}

QSizeF MacBox::sizeOfLabel(const QLabel *label)
{
    // A default QSizeF is (-1, -1) and not valid, so callers must not add it up as a zero size.
    if (!label || label->text().isEmpty())
        return {};
    // The text's own room: the field less its frame and margins.
    const int width = label->contentsRect().width() - 2 * label->margin();
    // Wrapped text may need more room than the label has now: a label 20 high is measured in 999,
    // one 1200 high in 1200.
    const int height = std::max(label->height(), 999);
    int flags = int(label->alignment());
    if (label->wordWrap())
        flags |= Qt::TextWordWrap;
    // Margins wider than the label give a negative width, such as 4 - 2 * 5 = -6, which becomes 0
    // here.
    const QRect bounds = label->fontMetrics().boundingRect(QRect(0, 0, std::max(0, width), height), flags, label->text());
    return QSizeF(bounds.size());
}

QString MacBox::addString(const QString &string, const QString &toString)
{
    // The first argument ends up last: addString("b", "a") gives "ab".
    return toString + string;
}

void MacBox::removeAllSubviews(KitView *view)
{
    if (!view)
        return;
    // The starting count bounds the loop, so it ends even if a removal leaves the list unchanged.
    const qsizetype count = view->subviews().size();
    for (qsizetype i = 0; i < count; ++i) {
        // Read again on each turn because a removal may change the list; if one takes others with
        // it, the loop ends early.
        const QList<KitView *> subviews = view->subviews();
        if (subviews.isEmpty())
            break;
        subviews.last()->removeAndRelease();
    }
}
