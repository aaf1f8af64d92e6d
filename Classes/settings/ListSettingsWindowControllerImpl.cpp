/*
 * Builds a small settings window on first demand and lets the user's changes in it take effect at
 * once. ensureWindow() makes the controls, lays them out, fits the height and places the window;
 * later calls return the same window. The ToolBox has to be set before that first call, which uses
 * it just once for the registration and for the switch's first state. Moves reach windowDidMove()
 * through a relay that is attached only after the placing, and are stored as an offset.
 */
#include "settings/ListSettingsWindowControllerImpl.h"

#include "core/AppCommands.h"
#include "controls/SSWindow.h"
#include "core/GlobalLoc.h"
#include "core/ToolBox.h"
#include "foundation/Defaults.h"
#include "kit/KitFont.h"
#include "settings/PreferencesLayout.h"
#include "controls/SCButtonSwitch.h"
#include "settings/SettingsChanges.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <cmath>

namespace {

// Without a stored place: 50 points right of the list panel, 85 below the
// main window's top.
constexpr double defaultOffsetX = 50;
constexpr double defaultOffsetY = 85;
// Labels start at x 5, so their column ends at 142, 3 points before the controls at 145.
constexpr int labelColumnWidth = 137;
// The window's frame is this much higher than the button row's y.
constexpr int frameBelowButtonRow = 70;
// Appearance choices exist from this system version on; the desktop always
// has them, the rule is kept for the version the shared object reports.
constexpr qint64 appearanceVersion = 101400;

} // namespace

ListSettingsWindowControllerImpl::ListSettingsWindowControllerImpl(QObject *parent)
    : QObject(parent)
    , m_place(QStringLiteral("listsettings-window-point"))
{
    m_windowEvents.didMove = [this] { windowDidMove(); };
}

ListSettingsWindowControllerImpl::~ListSettingsWindowControllerImpl()
{
    // The relay's callback captures this, so the relay is taken off before the members are torn
    // down and no move can reach a controller that is going away.
    if (m_window)
        m_window->setDelegate(nullptr);
}

QWidget *ListSettingsWindowControllerImpl::window() const
{
    // Asking for the window may be what builds it, which changes members; hence the cast in a
    // const method.
    return const_cast<ListSettingsWindowControllerImpl *>(this)->ensureWindow();
}

SSWindow *ListSettingsWindowControllerImpl::ensureWindow()
{
    if (m_window)
        return m_window.get();
    m_window = std::make_unique<SSWindow>();
    attachToWindow(m_window.get());
    m_window->setWindowTitle(GlobalLoc::localized(QStringLiteral("display")));
    auto *content = new QWidget;
    m_window->setCentralWidget(content);
    m_window->resize(int(windowWidth), 160);

    m_labelImage = new QLabel(GlobalLoc::localized(QStringLiteral("settings-section-image")) + QLatin1Char(':'), content);
    m_labelImage->setFont(KitFont::systemFont(13));
    m_labelImage->setAlignment(Qt::AlignRight | Qt::AlignTop);
    m_switchPhoto = new SCButtonSwitch(content);
    m_switchPhoto->setFont(KitFont::systemFont(13));
    m_switchPhoto->setText(GlobalLoc::localized(QStringLiteral("settings-image-photo")));
    m_switchPhoto->setSelected(m_toolBox && m_toolBox->showPhotoInList());
    m_labelAppearance = new QLabel(GlobalLoc::text(QStringLiteral("settings-row-appearance")) + QLatin1Char(':'), content);
    m_labelAppearance->setFont(KitFont::systemFont(13));
    m_labelAppearance->setAlignment(Qt::AlignRight | Qt::AlignTop);
    m_labelAppearance->setWordWrap(true);
    m_popUpAppearance = PreferencesLayout::appearancePopUp(content);
    m_buttonMoreSettings = new QPushButton(GlobalLoc::localized(QStringLiteral("settings-more-settings")), content);
    m_buttonMoreSettings->setFont(KitFont::systemFont(13));
    m_buttonMoreSettings->resize(m_buttonMoreSettings->sizeHint());

    connect(m_switchPhoto, &QAbstractButton::clicked, this, &ListSettingsWindowControllerImpl::switchImageChanged);
    // activated comes from the user's choice only, not from an index set by the program, so
    // presetting the pop-up does not write the setting back.
    connect(m_popUpAppearance, &QComboBox::activated, this, &ListSettingsWindowControllerImpl::popUpAppearanceChanged);
    connect(m_buttonMoreSettings, &QPushButton::clicked, this,
            &ListSettingsWindowControllerImpl::buttonMoreSettingsPressed);

    if (m_toolBox)
        m_toolBox->setListSettingsWindow(m_window.get());
    // Moves made while the window is being placed are not the user's.
    QTimer::singleShot(0, this, [this] {
        if (m_window)
            m_window->setDelegate(&m_windowEvents);
    });
    // The order matters: fitHeight() reads the button's y, which dependencies() sets, and the
    // window is placed only after its height was fitted.
    dependencies();
    fitHeight();
    windowSizeAndPos();
    dependencies();
    return m_window.get();
}

void ListSettingsWindowControllerImpl::showWindow()
{
    ensureWindow()->show();
    // The frame's decorations are known once the window is shown.
    fitHeight();
}

void ListSettingsWindowControllerImpl::close()
{
    if (m_window)
        m_window->close();
}

bool ListSettingsWindowControllerImpl::handleEscape()
{
    close();
    return true;
}

double ListSettingsWindowControllerImpl::dependencies()
{
    m_labelImage->setGeometry(5, 22, labelColumnWidth, m_labelImage->sizeHint().height());
    m_labelImage->show();
    m_switchPhoto->resize(m_switchPhoto->sizeHint());
    PreferencesLayout::placeAt(m_switchPhoto, QPoint(145, 22));

    // The button row's y without the appearance row. With it the row goes to 90, or lower when the
    // label wraps: a text 32 high gives 32 + 67 = 99.
    double buttonRow = 59;
    const bool appearance = !m_toolBox || m_toolBox->os() >= appearanceVersion;
    m_labelAppearance->setVisible(appearance);
    m_popUpAppearance->setVisible(appearance);
    if (appearance) {
        m_labelAppearance->setGeometry(5, 51, labelColumnWidth, m_labelAppearance->heightForWidth(labelColumnWidth));
        m_popUpAppearance->resize(m_popUpAppearance->sizeHint());
        const double textHeight = MacBox::sizeOfLabel(m_labelAppearance).height();
        // A text over 30 high counts as wrapped: the label then starts at 49 instead of 51 and the
        // pop-up at 54 instead of 48.
        if (textHeight > 30) {
            m_popUpAppearance->move(145, 54);
            m_labelAppearance->setGeometry(5, 49, m_labelAppearance->width(), int(std::ceil(textHeight)));
            buttonRow = textHeight + 67;
        } else {
            m_popUpAppearance->move(145, 48);
            buttonRow = 90;
        }
    }
    // The content fills the window's width, which is fixed.
    const int x = int(std::floor((windowWidth - m_buttonMoreSettings->width()) / 2.0));
    m_buttonMoreSettings->move(x, int(buttonRow));
    return buttonRow;
}

void ListSettingsWindowControllerImpl::fitHeight()
{
    // The frame becomes the button row's y + 70 high; the top stays.
    const int chrome = m_window->frameGeometry().height() - m_window->height();
    // With the button at 90 the frame is 160 high; if the decorations take 28 of that, the content
    // gets 132. Before the window is shown the decorations may still count as 0, so showWindow()
    // calls this again.
    const int frameHeight = m_buttonMoreSettings->y() + frameBelowButtonRow;
    m_window->setFixedSize(int(windowWidth), frameHeight - chrome);
}

void ListSettingsWindowControllerImpl::windowSizeAndPos()
{
    if (!m_toolBox || !m_window)
        return;
    m_window->setFixedWidth(int(windowWidth));
    m_place.place(*m_toolBox, m_window.get(), QPointF(defaultOffsetX, defaultOffsetY));
}

bool ListSettingsWindowControllerImpl::resetWindowPos()
{
    if (m_toolBox && m_window)
        m_place.reset(*m_toolBox, m_window.get());
    return true;
}

void ListSettingsWindowControllerImpl::windowDidMove()
{
    if (m_toolBox && m_window)
        m_place.storeOffset(*m_toolBox, m_window.get());
}

void ListSettingsWindowControllerImpl::switchImageChanged()
{
    if (!m_toolBox)
        return;
    const bool on = m_switchPhoto->isOn();
    // The ToolBox takes the value before the list is reloaded, so the reload can already use it.
    // At the end the switch is set from the ToolBox, not from its own state, so it shows the value
    // in force.
    m_toolBox->setShowPhotoInList(on);
    Defaults::setInteger(QStringLiteral("showProfilePicture"), on ? 1 : 0);
    SettingsChanges::handleReloadTableView(*m_toolBox);
    Defaults::synchronize();
    m_switchPhoto->setSelected(m_toolBox->showPhotoInList());
}

void ListSettingsWindowControllerImpl::popUpAppearanceChanged(int index)
{
    if (m_toolBox)
        SettingsChanges::appearanceChosen(*m_toolBox, index);
}

void ListSettingsWindowControllerImpl::buttonMoreSettingsPressed()
{
    // The pane is named first, so the choice is already stored when openPreferences() runs. It is
    // stored even when there are no commands to open the preferences with.
    Defaults::setString(QStringLiteral("Pref-Selected-Identifier"), QStringLiteral("GeneralPreferences"));
    if (m_toolBox && m_toolBox->appCommands())
        m_toolBox->appCommands()->openPreferences();
}
