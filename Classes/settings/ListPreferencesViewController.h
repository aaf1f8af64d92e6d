#pragma once

#include "settings/PreferencesViewController.h"

class QButtonGroup;
class QLabel;
class QWidget;
class SCButtonCheck;

// The List pane: round photos, the company beside the name, and the sort
// order. The display-order choice keeps its handler but stays hidden: the
// pane's height holds only the two switches and the sort order.
class ListPreferencesViewController : public PreferencesViewController
{
    Q_OBJECT
public:
    static constexpr double paneHeight = 133;
    // Tags of the display-order cells.
    static constexpr int displayGivenFirstTag = 10;
    static constexpr int displayFamilyFirstTag = 11;

    explicit ListPreferencesViewController(QObject *parent = nullptr);

    QString identifier() const override { return QStringLiteral("ListPreferences"); }
    QString toolbarItemImage() const override { return QStringLiteral("listPref"); }
    QString toolbarItemLabel() const override;
    void viewWillAppear() override;

    void switchRoundedChanged();
    void switchCompanyChanged();
    void radioSortByChanged(int tag);
    void radioDisplayChanged(int tag);

    SCButtonCheck *switchRounded() const { return m_switchRounded; }
    SCButtonCheck *switchCompany() const { return m_switchCompany; }
    QButtonGroup *radioSortBy() const { return m_radioSortBy; }
    QButtonGroup *radioDisplay() const { return m_radioDisplay; }

protected:
    QWidget *loadView() override;
    void viewDidLoad() override;

private:
    void dependencies();

    SCButtonCheck *m_switchRounded = nullptr;
    SCButtonCheck *m_switchCompany = nullptr;
    QLabel *m_labelSortBy = nullptr;
    QWidget *m_radioSortByBox = nullptr;
    QButtonGroup *m_radioSortBy = nullptr;
    QLabel *m_labelDisplay = nullptr;
    QWidget *m_radioDisplayBox = nullptr;
    QButtonGroup *m_radioDisplay = nullptr;
};
