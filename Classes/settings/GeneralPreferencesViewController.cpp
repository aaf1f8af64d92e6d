/*
 * Builds the General pane and carries the choices made in it to the ToolBox and the stored
 * settings. loadView makes the controls without placing them, viewDidLoad sets their state from
 * the ToolBox and then connects them, and dependencies() gives them their places. The handlers for
 * design, scroll bar and tutorial change the ToolBox first, then store the value, then refresh
 * what depends on it; a choice of appearance is handed to SettingsChanges whole. Without a ToolBox
 * the pane still loads, but its handlers do nothing.
 */
#include "settings/GeneralPreferencesViewController.h"

#include "core/GlobalLoc.h"
#include "core/ToolBox.h"
#include "core/TutorialHints.h"
#include "foundation/Defaults.h"
#include "kit/KitFont.h"
#include "settings/PreferencesLayout.h"
#include "controls/SCButtonAction.h"
#include "controls/SCButtonCheck.h"
#include "settings/SettingsChanges.h"
#include "ui/NamedImage.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QLabel>

GeneralPreferencesViewController::GeneralPreferencesViewController(QObject *parent)
    : PreferencesViewController(parent)
{
    setUsedHeight(paneHeight);
}

QString GeneralPreferencesViewController::toolbarItemLabel() const
{
    return GlobalLoc::localized(QStringLiteral("General"));
}

QWidget *GeneralPreferencesViewController::loadView()
{
    auto *view = new QWidget;
    view->resize(int(usedWidth()), int(paneHeight));
    auto loc = [](const char *key) { return GlobalLoc::localized(QLatin1String(key)); };

    m_labelAppearance = PreferencesLayout::rowLabel(GlobalLoc::text(QStringLiteral("settings-row-appearance")), view);
    m_popUpAppearance = PreferencesLayout::appearancePopUp(view);
    m_labelDesign = PreferencesLayout::rowLabel(loc("settings-row-design"), view);
    m_popUpDesign = new QComboBox(view);
    m_popUpDesign->setIconSize(QSize(72, 22));
    // The order of the images is part of the stored setting: the index of the chosen item is
    // written as designList, so moving an image would change what a saved number shows.
    for (const char *image : {"designCellWhite", "designCellGray", "designCellBlue"})
        m_popUpDesign->addItem(NamedImage::icon(QLatin1String(image)), QString());
    m_labelScrollBar = PreferencesLayout::rowLabel(loc("settings-scrollbar"), view);
    // The ids 0 and 1 come back as the tag in radioScrollBarChanged and are used in viewDidLoad to
    // find the button to check, so all three must agree.
    m_radioScrollBarBox = PreferencesLayout::radioGroup(
        {{0, loc("settings-left")}, {1, loc("settings-right")}}, view, &m_radioScrollBar);
    m_line2 = new QFrame(view);
    m_line2->setFrameShape(QFrame::HLine);
    m_line2->setFrameShadow(QFrame::Sunken);
    m_line2->resize(int(usedWidth()) - 2 * 27, 2);
    m_labelTutorial = PreferencesLayout::rowLabel(loc("settings-section-tutorial"), view);
    m_switchTutorial = new SCButtonCheck(QRectF(), view);
    m_switchTutorial->setText(loc("settings-row-popup"));
    m_buttonTutorial = new SCButtonAction(QRectF(), view);
    m_buttonTutorial->setText(loc("settings-reset"));
    m_buttonTutorial->sizeToFit();
    return view;
}

void GeneralPreferencesViewController::viewDidLoad()
{
    ToolBox *box = toolBox();
    m_popUpDesign->setCurrentIndex(box ? int(box->designList()) : 0);
    if (QAbstractButton *cell = m_radioScrollBar->button(box && box->scrollBarOnTheRight() ? 1 : 0))
        cell->setChecked(true);
    m_switchTutorial->setState(box && box->showTutorial() ? 1 : 0);

    // Only the user's own choices count: activated, not every index change.
    connect(m_popUpAppearance, &QComboBox::activated, this, &GeneralPreferencesViewController::popUpAppearanceChanged);
    connect(m_popUpDesign, &QComboBox::activated, this, &GeneralPreferencesViewController::popUpDesignChanged);
    // The clicked signals likewise stay silent when code calls setChecked(), so setting a button
    // from the program stores nothing.
    connect(m_radioScrollBar, &QButtonGroup::idClicked, this, &GeneralPreferencesViewController::radioScrollBarChanged);
    connect(m_switchTutorial, &QAbstractButton::clicked, this, &GeneralPreferencesViewController::switchTutorialChanged);
    connect(m_buttonTutorial, &QAbstractButton::clicked, this, &GeneralPreferencesViewController::buttonTutorialPressed);
    dependencies();
}

void GeneralPreferencesViewController::viewWillAppear()
{
    // dependencies() uses the controls that loadView makes, so the view is asked for first.
    view();
    dependencies();
}

void GeneralPreferencesViewController::dependencies()
{
    PreferencesLayout::placeAt(m_labelAppearance, QPoint(5, 22));
    PreferencesLayout::placeFitted(m_popUpAppearance, QPoint(222, 21));
    PreferencesLayout::placeAt(m_labelDesign, QPoint(5, 53));
    PreferencesLayout::placeFitted(m_popUpDesign, QPoint(222, 50));
    PreferencesLayout::placeAt(m_labelScrollBar, QPoint(5, 84));
    PreferencesLayout::placeFitted(m_radioScrollBarBox, QPoint(222, 84));
    PreferencesLayout::placeAt(m_line2, QPoint(27, 134));
    PreferencesLayout::placeAt(m_labelTutorial, QPoint(5, 152));
    PreferencesLayout::placeFitted(m_switchTutorial, QPoint(222, 152));
    PreferencesLayout::placeAt(m_buttonTutorial, QPoint(217, 173));
    // Worked out again at each layout, and so at each appearance, because the stored state of the
    // hints may have changed while the pane was away.
    handleButtonTutorial();
    setUsedHeight(paneHeight);
    view()->resize(int(usedWidth()), int(paneHeight));
}

void GeneralPreferencesViewController::popUpAppearanceChanged(int index)
{
    if (ToolBox *box = toolBox())
        SettingsChanges::appearanceChosen(*box, index);
}

void GeneralPreferencesViewController::popUpDesignChanged(int index)
{
    ToolBox *box = toolBox();
    if (!box)
        return;
    // The refresh below is handed the ToolBox, so the new value has to be in it before that call.
    box->setDesignList(index);
    SettingsChanges::writeInteger(QStringLiteral("designList"), index);
    SettingsChanges::loadTableViewOnMain(*box);
}

void GeneralPreferencesViewController::radioScrollBarChanged(int tag)
{
    ToolBox *box = toolBox();
    if (!box)
        return;
    box->setScrollBarOnTheRight(tag == 1);
    SettingsChanges::writeInteger(QStringLiteral("scrollBarOnRight"), tag == 1 ? 1 : 0);
    SettingsChanges::updateScrollerAndArrange(*box);
}

void GeneralPreferencesViewController::switchTutorialChanged()
{
    ToolBox *box = toolBox();
    if (!box)
        return;
    const bool on = m_switchTutorial->state() == 1;
    box->setShowTutorial(on);
    SettingsChanges::writeInteger(QStringLiteral("tutorialFunctionality"), on ? 1 : 0);
    handleButtonTutorial();
}

void GeneralPreferencesViewController::buttonTutorialPressed()
{
    ToolBox *box = toolBox();
    if (!box)
        return;
    box->initTutorial(0);
    box->initTutorial(1);
    Defaults::synchronize();
    // Switched off directly, without reading the hints again; the next call of
    // handleButtonTutorial() decides anew from the stored values.
    m_buttonTutorial->setEnabled(false);
}

void GeneralPreferencesViewController::handleButtonTutorial()
{
    ToolBox *box = toolBox();
    bool shownOne = false;
    if (box && box->showTutorial()) {
        // One hint with a stored 0 is enough to enable the button, so the loop stops at the first:
        // with the values 1, 0, 1 it ends after hint 2. Hints count from 1 up to and including
        // maxTutorial(). With the tutorial off, no ToolBox or no such hint the button is disabled.
        for (qint64 hint = 1; hint <= box->maxTutorial() && !shownOne; ++hint)
            shownOne = Defaults::integer(TutorialHints::wantedKey(hint)) == 0;
    }
    m_buttonTutorial->setEnabled(shownOne);
}
