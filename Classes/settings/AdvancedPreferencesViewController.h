#pragma once

#include "settings/PreferencesViewController.h"

#include <QHash>
#include <QPointer>

#include <memory>
#include <vector>

class ContainerObj;
class ContainersModel;
class PrefSourceObj;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class SCTextFieldCP;

// The Advanced pane: one row per source of contacts with a switch that
// shows or hides it in the list and, with two sources or more, a colour
// marking; the source that receives new contacts; the address of test
// mailings, editable only in the pane's edit mode. The number of contacts of
// each source is counted in the background and added to the row titles.
// Without access to the address books the pane explains and offers to open
// their folder.
class AdvancedPreferencesViewController : public PreferencesViewController
{
    Q_OBJECT
public:
    static inline const QString defaultTestEmailAddress = QStringLiteral("test@example.org");
    static inline const QString hiddenSourcesKey = QStringLiteral("settingsHiddenSources");
    static inline const QString testEmailKey = QStringLiteral("test-email-address");
    // A model older than this is rebuilt when the pane appears.
    static constexpr double modelMaximumAgeSeconds = 20;

    explicit AdvancedPreferencesViewController(QObject *parent = nullptr);
    ~AdvancedPreferencesViewController() override;

    QString identifier() const override { return QStringLiteral("AdvancedPreferences"); }
    QString toolbarItemImage() const override { return QStringLiteral("prefAdvanced"); }
    QString toolbarItemLabel() const override;

    void viewWillAppear() override;
    void viewDidAppear() override;
    void viewWillDisappear() override;
    void viewDidDisappear() override;
    void edit() override;
    void done() override;

    // The row title of a container: its name, with the count once known
    // ("Work / Exchange Server (12)").
    QString nameOfContainer(const ContainerObj &container) const;
    static QString titleWithCount(const QString &name, qint64 count);
    // The hidden-sources list with the identifier added or taken out, by
    // whole entries; the other entries keep their order.
    static QString hiddenSourcesShowing(const QString &hidden, const QString &containerId);
    static QString hiddenSourcesHiding(const QString &hidden, const QString &containerId);

    void buildAddressBookInput();
    void determineNumberOfContacts();
    void switchAddressbookChanged(qsizetype tag);
    void switchColorChanged(qsizetype tag);
    void colorWellChanged(qsizetype tag);
    void fillPopUpOutput();
    void popUpOutputChanged(int index);
    void buttonSysPrefPressed();
    void textFieldChanged();

    const std::vector<std::unique_ptr<PrefSourceObj>> &arraySources() const { return m_arraySources; }
    bool knowsNumberOfContacts() const { return m_knowsNumberOfContacts; }
    bool isDeterminingNrOfContacts() const { return m_isDeterminingNrOfContacts; }
    bool modifiedEmail() const { return m_modifiedEmail; }
    QComboBox *popUpOutput() const { return m_popUpOutput; }
    SCTextFieldCP *textTestEmail() const { return m_textTestEmail; }
    QLabel *labelNoAddressbook() const { return m_labelNoAddressbook; }
    QPushButton *buttonSysPref() const { return m_buttonSysPref; }

Q_SIGNALS:
    // A background count ended (applied or not); for tests and the window.
    void countFinished();

protected:
    QWidget *loadView() override;
    void viewDidLoad() override;

private:
    bool hasContactAccess() const;
    std::shared_ptr<const ContainersModel> model() const;
    void setTexts();
    void dependencies();
    double placeRows(double y);
    void retitleRows();
    void countArrived(const QHash<QString, qint64> &counts, const std::shared_ptr<const ContainersModel> &counted);

    std::vector<std::unique_ptr<PrefSourceObj>> m_arraySources;
    bool m_modifiedEmail = false;
    bool m_knowsNumberOfContacts = false;
    bool m_isDeterminingNrOfContacts = false;

    QLabel *m_labelAddressbook = nullptr;
    QLabel *m_labelOutput = nullptr;
    QComboBox *m_popUpOutput = nullptr;
    QLabel *m_labelNoAddressbook = nullptr;
    QPushButton *m_buttonSysPref = nullptr;
    QFrame *m_line1 = nullptr;
    QLabel *m_labelTestEmail = nullptr;
    SCTextFieldCP *m_textTestEmail = nullptr;
};
