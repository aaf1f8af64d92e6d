#pragma once

#include "controls/SSWindowController.h"
#include "settings/ListSettingsWindowController.h"
#include "controls/WindowDelegateRelay.h"
#include "controls/WindowPlaceKeeper.h"

#include <QObject>

#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class SCButtonSwitch;
class SSWindow;

// The display window: the two display choices a user changes most while
// looking at the list (photos in the list, the appearance) and a button on
// to the General pane of the preferences. A new controller is made for every
// opening; it registers its window as the shared object's list-settings
// window and keeps its place relative to the main window per screen layout.
class ListSettingsWindowControllerImpl : public QObject,
                                         public ListSettingsWindowController,
                                         public SSWindowController
{
    Q_OBJECT
public:
    static constexpr double windowWidth = 350;

    explicit ListSettingsWindowControllerImpl(QObject *parent = nullptr);
    ~ListSettingsWindowControllerImpl() override;

    // ListSettingsWindowController
    void setToolBox(ToolBox *toolBox) override { m_toolBox = toolBox; }
    QWidget *window() const override;
    void showWindow() override;
    void close() override;

    void switchImageChanged();
    void popUpAppearanceChanged(int index);
    void buttonMoreSettingsPressed();
    void windowSizeAndPos();
    void windowDidMove();
    // Lays the rows out; the appearance label's text height decides where
    // the button row goes. Returns the button row's y.
    double dependencies();

    SCButtonSwitch *switchPhoto() const { return m_switchPhoto; }
    QComboBox *popUpAppearance() const { return m_popUpAppearance; }
    QLabel *labelAppearance() const { return m_labelAppearance; }
    QPushButton *buttonMoreSettings() const { return m_buttonMoreSettings; }

    // SSWindowController
    bool resetWindowPos() override;
    bool handleEscape() override;

private:
    SSWindow *ensureWindow();
    void fitHeight();

    ToolBox *m_toolBox = nullptr;
    WindowPlaceKeeper m_place;
    WindowDelegateRelay m_windowEvents;
    std::unique_ptr<SSWindow> m_window;
    QLabel *m_labelImage = nullptr;
    SCButtonSwitch *m_switchPhoto = nullptr;
    QLabel *m_labelAppearance = nullptr;
    QComboBox *m_popUpAppearance = nullptr;
    QPushButton *m_buttonMoreSettings = nullptr;
};
