/*
 * Builds the controls of a settings pane, fills them from the shared ToolBox and then listens for
 * the user's clicks. Each handler reads the choice, sets it on the ToolBox, writes it through
 * SettingsChanges and last asks for the refresh that this choice needs, so that the refresh meets
 * the new value. Without a ToolBox the switches show off and the sort order the first name, and a
 * click stores nothing. The ids given to the radio cells in loadView() are the tags the handlers
 * receive.
 */
#include "settings/ListPreferencesViewController.h"

#include "contacts/ContactNames.h"
#include "core/GlobalLoc.h"
#include "core/ToolBox.h"
#include "settings/PreferencesLayout.h"
#include "controls/SCButtonCheck.h"
#include "settings/SettingsChanges.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>

ListPreferencesViewController::ListPreferencesViewController(QObject *parent)
    : PreferencesViewController(parent)
{
    setUsedHeight(paneHeight);
}

QString ListPreferencesViewController::toolbarItemLabel() const
{
    return GlobalLoc::localized(QStringLiteral("settings-section-list"));
}

QWidget *ListPreferencesViewController::loadView()
{
    auto *view = new QWidget;
    view->resize(int(usedWidth()), int(paneHeight));
    auto loc = [](const char *key) { return GlobalLoc::localized(QLatin1String(key)); };
    m_switchRounded = new SCButtonCheck(QRectF(), view);
    m_switchRounded->setText(loc("settings-round-photos"));
    m_switchCompany = new SCButtonCheck(QRectF(), view);
    m_switchCompany->setText(loc("settings-company-list"));
    m_labelSortBy = PreferencesLayout::rowLabel(loc("settings-sort-by"), view);
    // The ids 0 and 1 are relied on elsewhere: viewDidLoad() finds the cell to check by them, and
    // radioSortByChanged() takes 1 for the last name.
    m_radioSortByBox = PreferencesLayout::radioGroup({{0, loc("settings-firstname")}, {1, loc("settings-lastname")}},
                                                     view, &m_radioSortBy);
    // The display-order group exists but is not shown: there is no room for
    // it in the pane's height.
    m_labelDisplay = new QLabel(view);
    m_labelDisplay->hide();
    m_radioDisplayBox = PreferencesLayout::radioGroup(
        {{displayGivenFirstTag, QString()}, {displayFamilyFirstTag, QString()}, {12, QString()}}, view,
        &m_radioDisplay);
    m_radioDisplayBox->hide();
    return view;
}

void ListPreferencesViewController::viewDidLoad()
{
    ToolBox *box = toolBox();
    m_switchRounded->setState(box && box->roundPhotos() ? 1 : 0);
    m_switchCompany->setState(box && box->companyInList() ? 1 : 0);
    // setChecked() does not emit idClicked, so showing the stored order writes nothing back.
    if (QAbstractButton *cell = m_radioSortBy->button(box && box->sortByLastName() ? 1 : 0))
        cell->setChecked(true);
    connect(m_switchRounded, &QAbstractButton::clicked, this, &ListPreferencesViewController::switchRoundedChanged);
    connect(m_switchCompany, &QAbstractButton::clicked, this, &ListPreferencesViewController::switchCompanyChanged);
    connect(m_radioSortBy, &QButtonGroup::idClicked, this, &ListPreferencesViewController::radioSortByChanged);
    connect(m_radioDisplay, &QButtonGroup::idClicked, this, &ListPreferencesViewController::radioDisplayChanged);
    dependencies();
}

void ListPreferencesViewController::viewWillAppear()
{
    // The controls are null until loadView() has run, so the view is asked for before they are
    // placed.
    view();
    dependencies();
}

void ListPreferencesViewController::dependencies()
{
    // The rows begin 26 points apart, at 22, 48 and 74. The hidden display-order row gets no place
    // here, and a row added below would need a larger paneHeight.
    PreferencesLayout::placeFitted(m_switchRounded, QPoint(40, 22));
    PreferencesLayout::placeFitted(m_switchCompany, QPoint(40, 48));
    PreferencesLayout::placeAt(m_labelSortBy, QPoint(5, 74));
    PreferencesLayout::placeFitted(m_radioSortByBox, QPoint(222, 74));
    setUsedHeight(paneHeight);
    view()->resize(int(usedWidth()), int(paneHeight));
}

void ListPreferencesViewController::switchRoundedChanged()
{
    ToolBox *box = toolBox();
    if (!box)
        return;
    const bool on = m_switchRounded->state() == 1;
    box->setRoundPhotos(on);
    SettingsChanges::writeInteger(QStringLiteral("roundedPhotos"), on ? 1 : 0);
    SettingsChanges::loadTableViewOnMain(*box);
}

void ListPreferencesViewController::switchCompanyChanged()
{
    ToolBox *box = toolBox();
    if (!box)
        return;
    const bool on = m_switchCompany->state() == 1;
    box->setCompanyInList(on);
    SettingsChanges::writeInteger(QStringLiteral("companyInList"), on ? 1 : 0);
    SettingsChanges::handleSearch(*box, 0);
}

void ListPreferencesViewController::radioSortByChanged(int tag)
{
    ToolBox *box = toolBox();
    if (!box)
        return;
    box->setSortByLastName(tag == 1);
    SettingsChanges::writeInteger(QStringLiteral("sortLastName"), tag == 1 ? 1 : 0);
    SettingsChanges::handleLoadLaunch(*box);
}

void ListPreferencesViewController::radioDisplayChanged(int tag)
{
    ToolBox *box = toolBox();
    if (!box)
        return;
    // Tag 10 gives 1, tag 11 gives 2 and the remaining cell, 12, gives 0. Only 0 also renews the
    // default order from ContactNames, and it does so before the contacts are refreshed.
    const qint64 ordering = tag == displayGivenFirstTag ? 1 : tag == displayFamilyFirstTag ? 2 : 0;
    box->setDisplayOrdering(ordering);
    if (ordering == 0)
        box->setDefaultDisplayOrdering(ContactNames::getDisplayNameOrder());
    SettingsChanges::writeInteger(QStringLiteral("displayOrdering"), ordering);
    SettingsChanges::handleRefreshContacts(*box);
}
