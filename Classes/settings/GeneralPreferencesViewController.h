#pragma once

#include "settings/PreferencesViewController.h"

class QButtonGroup;
class QComboBox;
class QFrame;
class QLabel;
class QWidget;
class SCButtonAction;
class SCButtonCheck;

// The General pane: the appearance, the design of the list's rows, the side
// of the list's scroll bar and the tutorial hints. Every choice writes its
// setting at once, keeps the shared object's mirror in step and asks the
// list to redraw or re-arrange.
class GeneralPreferencesViewController : public PreferencesViewController
{
    Q_OBJECT
public:
    static constexpr double paneHeight = 214;

    explicit GeneralPreferencesViewController(QObject *parent = nullptr);

    QString identifier() const override { return QStringLiteral("GeneralPreferences"); }
    QString toolbarItemImage() const override { return QStringLiteral("prefGeneral"); }
    QString toolbarItemLabel() const override;
    void viewWillAppear() override;

    // The choices, as the controls report them.
    void popUpAppearanceChanged(int index);
    void popUpDesignChanged(int index);
    void radioScrollBarChanged(int tag);
    void switchTutorialChanged();
    void buttonTutorialPressed();
    // Disabled unless hints are on and at least one was shown already.
    void handleButtonTutorial();

    QComboBox *popUpAppearance() const { return m_popUpAppearance; }
    QComboBox *popUpDesign() const { return m_popUpDesign; }
    QButtonGroup *radioScrollBar() const { return m_radioScrollBar; }
    SCButtonCheck *switchTutorial() const { return m_switchTutorial; }
    SCButtonAction *buttonTutorial() const { return m_buttonTutorial; }

protected:
    QWidget *loadView() override;
    void viewDidLoad() override;

private:
    void dependencies();

    QLabel *m_labelAppearance = nullptr;
    QComboBox *m_popUpAppearance = nullptr;
    QLabel *m_labelDesign = nullptr;
    QComboBox *m_popUpDesign = nullptr;
    QLabel *m_labelScrollBar = nullptr;
    QWidget *m_radioScrollBarBox = nullptr;
    QButtonGroup *m_radioScrollBar = nullptr;
    QFrame *m_line2 = nullptr;
    QLabel *m_labelTutorial = nullptr;
    SCButtonCheck *m_switchTutorial = nullptr;
    SCButtonAction *m_buttonTutorial = nullptr;
};
