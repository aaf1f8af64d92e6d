#pragma once

#include "contactcard/ContactSheet.h"
#include "contacts/PersonObj.h"
#include "person/AbPersonViewController.h"

#include <QObject>
#include <QPointer>

class ContactSheetView;
class QPushButton;
class SCButtonAction;
class SCTextField;

// The contact sheet pane: every field of the person's stored cards as
// read-only text, under a header with Photo (only for a container that takes
// changes), Edit (likewise), Print, Groups and the switch to the own card.
// The pane only shows; editing happens in the own card, to which Edit
// switches.
class ContactSheetController : public QObject, public AbPersonViewController
{
    Q_OBJECT
public:
    ContactSheetController();
    ~ContactSheetController() override;

    // Makes this the pane the contact list creates.
    static void registerAsAbPersonViewController();

    void setToolBox(ToolBox *toolBox) override { m_toolBox = toolBox; }
    void setParmDelegate(PersonPaneDelegate *parmDelegate) override { m_parmDelegate = parmDelegate; }
    void setPersonObj(const PersonObj &personObj) override { m_personObj = personObj; }
    const PersonObj &personObj() const override { return m_personObj; }
    QWidget *view() override;

    void showPersonContent() override;
    void updateLabelGroups() override;
    void arrangeAbPerson(const QString &mode) override;
    void changeThemeAbPerson() override;
    void zoomChanged() override;
    bool finishEditing() override { return true; }
    void setImagePhotoForContact(const std::optional<StoreContact> &contact, const QByteArray &imageData) override;

    void buttonEditPressed() override;
    void buttonViewPressed() override;
    void buttonGroupPersonPressed() override;
    void buttonImageEditPressed() override;
    void buttonPrintPressed() override;
    void buttonDeletePressed() override;

    // For tests.
    ContactSheetView *sheetView() const { return m_sheetView; }
    QPushButton *buttonEdit() const;
    QPushButton *buttonImage() const;
    QPushButton *buttonDelete() const;
    QPushButton *buttonView() const;
    QPushButton *buttonGroups() const;
    QPushButton *buttonPrint() const;

private:
    void loadView();
    void handleButtonStates();
    bool isContainerEditable() const;

    ToolBox *m_toolBox = nullptr;
    PersonPaneDelegate *m_parmDelegate = nullptr;
    PersonObj m_personObj;
    ContactSheet m_sheet;
    QPointer<QWidget> m_view;
    QWidget *m_viewHeader = nullptr;
    SCTextField *m_labelGroups = nullptr;
    SCButtonAction *m_buttonImage = nullptr;
    SCButtonAction *m_buttonEdit = nullptr;
    SCButtonAction *m_buttonPrint = nullptr;
    SCButtonAction *m_buttonDelete = nullptr;
    SCButtonAction *m_buttonGroups = nullptr;
    SCButtonAction *m_buttonView = nullptr;
    ContactSheetView *m_sheetView = nullptr;
};
