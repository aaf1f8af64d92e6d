#pragma once

#include "ui/MenuTags.h"
#include "core/SharedBox.h"

#include <QColor>
#include <QMargins>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

class KitHostView;
class KitView;
class QAbstractButton;
class QLabel;
class QMenuBar;
class QSplitter;
class ToolBarController;

// The desktop layer of the shared services object: the parts of the main
// window, the appearance and its colours, default sizes, alert sheets,
// menus, and the placement of auxiliary windows relative to the main window.
class MacBox : public SharedBox
{
    Q_OBJECT
public:
    MacBox();
    ~MacBox() override;

    // The operating-system version integer from its parts: major, then minor
    // and patch with two digits each (13.0.0 gives 130000).
    static qint64 osIntegerFromParts(qint64 major, qint64 minor, qint64 patch);

    // Whether the window exists and is shown, minimised or not.
    static bool windowIsOpen(const QWidget *window);

    // Appearance. determineTheme decides from the setting "UiAppearance" and
    // the desktop's scheme and switches when the decision changed; it also
    // runs when the desktop's scheme changes.
    void determineTheme();
    void changeColorsForTheme();
    void determineAccentColor();
    // Sets the good- and bad-state colours; the application layer has them.
    virtual void changeTheme() {}
    void arrangeDefaultSizes();
    static void button(QAbstractButton *button, const QColor &setTitleColor);

    // An informational sheet (title as message text, message as informative
    // text, one "OK" button) on the window when it is open, else on the main
    // window.
    void alertTitleMessageWindow(const QString &title, const QString &message, QWidget *window);
    // The sheet that leads to the contacts folder when access is missing; any
    // thread.
    void alertToSysPrefContactsWindow(QWidget *window);
    // The calendars counterpart; the desktop has no calendar permission to
    // open, so the sheet only explains. Any thread.
    void alertToSysPrefCalendarsWindow(QWidget *window);
    // 0: "Successful"; otherwise "Failed!" with the error code.
    void processMessage(qint64 code);
    // The damaged-installation alert of the launch.
    void corruptMessage();
    QString textGrantContacts() const;
    QString nameSystemPref() const;
    // Opens the folder of the user's address books (or the nearest folder
    // above it that exists) in the file manager.
    static bool openContactsPrivacyPane();

    // Menus of the main window, items found by tag.
    void menuSubMenuEnabled(qint64 menu, qint64 subMenu, bool enabled);
    void menuSubMenuState(qint64 menu, qint64 subMenu, MenuTags::State state);
    void menuSubMenuTitle(qint64 menu, qint64 subMenu, const QString &title);

    // Placement, in the program's bottom-up coordinates, relative to the
    // window of the list panel's host view.
    QPointF positionForSize(const QSizeF &size, const QPointF &addPoint) const;
    QPointF pointForFrame(const QRectF &frame) const;
    static double heightOfMenuBar();
    static double heightOfDock();
    // The settings key of a window place for the main screen's layout
    // ("%@-%@"); the selection-list dialog appends " <mode>" itself.
    static QString placeKey(const QString &fixedKey);
    // Stores and restores a window's offset (and size) under full place keys.
    void storeWindowPlace(const QWidget *window, const QString &pointKey, const QString &sizeKey = QString()) const;
    bool restoreWindowPlace(QWidget *window, const QString &pointKey, const QString &sizeKey = QString()) const;

    // View and text utilities.
    static void forView(QWidget *view, const QMargins &makeAnchor);
    static QSizeF sizeOfLabel(const QLabel *label);
    static QString addString(const QString &string, const QString &toString);
    static void removeAllSubviews(KitView *view);

protected:
    // The menu bar of a main window; none where the window has none.
    static QMenuBar *menuBarOf(const QWidget *window);
    // The window of the list panel's host view, which placement measures from.
    QWidget *mainWindowOfList() const;

private:
    void alertToSysPref(QWidget *window, const QString &messageKey, const QString &informativeText,
                        bool offerFolder);

    // Parts of the main window.
    VD_ATOMIC_FIELD(QSplitter *, splitView, setSplitView, nullptr)
    VD_ATOMIC_FIELD(KitHostView *, kitView, setKitView, nullptr)
    VD_ATOMIC_FIELD(ToolBarController *, toolBarController, setToolBarController, nullptr)
    VD_ATOMIC_FIELD(double, windowWidth, setWindowWidth, 0)
    VD_ATOMIC_FIELD(double, windowHeight, setWindowHeight, 0)
    // The main window's frame height less its content's: toolbar and title.
    VD_ATOMIC_FIELD(double, toolBarHeight, setToolBarHeight, 0)
    VD_ATOMIC_FIELD(double, leftWidth, setLeftWidth, 0)

    // Desktop colours and default sizes.
    VD_GUARDED_FIELD(QColor, textColorDefault, setTextColorDefault)
    VD_GUARDED_FIELD(QColor, backgroundDarkLight, setBackgroundDarkLight)
    VD_GUARDED_FIELD(KitColor, backgroundUiDark, setBackgroundUiDark)
    VD_GUARDED_FIELD(KitColor, backgroundUiDarkLight, setBackgroundUiDarkLight)
    VD_GUARDED_FIELD(KitColor, controlAccentColorUI, setControlAccentColorUI)
    VD_ATOMIC_FIELD(double, heightFilterRow, setHeightFilterRow, 37)
    VD_ATOMIC_FIELD(double, usageHeightBig, setUsageHeightBig, 78)
    VD_ATOMIC_FIELD(bool, optKeyAtStart, setOptKeyAtStart, false)
};
