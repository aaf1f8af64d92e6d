#pragma once

#include "kit/KitView.h"
#include "kit/KitViewController.h"
#include "person/PersonHeaderDelegate.h"
#include "person/NotesWindowController.h"
#include "person/NotesWindowDelegate.h"
#include "person/PersonCardState.h"
#include "person/PersonCardTableHost.h"
#include "person/WmPersonViewController.h"

#include <QElapsedTimer>
#include <QPointer>

#include <memory>

class ListView;
class PersonCardStore;
class PersonCardTable;
class PersonPaneDelegate;
class QPushButton;
class QTimer;
class QWidget;
class SCButtonAction;
class SCSegmentedControlTB;
class SCTextField;

// The program's own person card in the right pane: it shows a contact of
// the contact store (browse mode), edits it (edit mode) and creates one
// (new mode). It works on a copy of the person record and keeps a second
// copy as its edit baseline; Save writes what differs from the baseline.
// A failed save or deletion keeps the card in its mode with every edit.
//
// Above the table lies a header strip with the card's buttons and the names
// of the person's groups; the table (PersonCardTable) holds the rows and
// their editors.
class PersonCardController : public KitViewController,
                             public WmPersonViewController,
                             public PersonCardTableHost,
                             public NotesWindowDelegate,
                             public PersonHeaderDelegate
{
    Q_OBJECT
public:
    PersonCardController();
    ~PersonCardController() override;

    // Makes this the card the contact list creates.
    static void registerAsWmPersonViewController();

    // WmPersonViewController
    void setToolBox(ToolBox *toolBox) override;
    void setParmDelegate(PersonPaneDelegate *parmDelegate) override { m_parmDelegate = parmDelegate; }
    void setParmMode(qint64 parmMode) override { m_state.parmMode = parmMode; }
    qint64 parmMode() const override { return m_state.parmMode; }
    void setParmNoteRefresh(bool parmNoteRefresh) override { m_parmNoteRefresh = parmNoteRefresh; }
    void setPersonObj(const PersonObj &personObj) override { m_state.personObj = personObj; }
    const PersonObj &personObj() const override { return m_state.personObj; }
    KitView *view() override { return KitViewController::view(); }
    void setArrayGroups(const QList<AssignedObj> &arrayGroups) override;
    void updateLabelGroups() override;
    void arrangeWmPerson() override;
    void changeThemeWmPerson(bool duringLoad) override;
    void zoomChanged() override;
    bool finishEditing() override;
    void saveWhenRemovingVc() override;
    void buttonPhotoPressed() override;
    // PersonHeaderDelegate: the header's photo was clicked.
    void buttonPhotoPressed(KitButton *sender) override;
    void buttonCancelPressed() override;

    // The header buttons.
    void buttonEditPressed();
    void buttonSavePressed();
    void buttonViewPressed();
    void buttonPrintPressed();
    void buttonGroupPersonPressed();
    void buttonDeletePressed();
    // The delete question's first button.
    void executeDelete();
    // The photo window's answer: image data of the chosen photo, or none
    // when the photo was removed.
    void setImagePhotoForContact(const QByteArray &imageData);
    void segControlNameChanged(int segment);

    // PersonCardTableHost
    void handleButtonSave() override;
    void buildHeaderArea() override;
    void openNotes() override;
    void actionForSection(qint64 section, const LVObj &entry) override;
    void showBirthdayInCalendar() override;

    // NotesWindowDelegate
    void controlBack(const QString &word) override;
    // Closes the notes editor; with `withSave` pending text is kept first.
    void closeNotesWindow(bool withSave);

    bool hasModifications() const;
    // Whether the person's lists came from the store (always in new mode).
    bool listsLoaded() const { return m_listsLoaded; }
    const PersonCardState &state() const { return m_state; }
    PersonCardTable &table() const { return *m_table; }
    NotesWindowController *notesWindowController() const { return m_notesWindowController; }
    bool isRefreshingNotes() const;
    QPushButton *buttonEdit() const;
    QPushButton *buttonSave() const;
    QPushButton *buttonCancel() const;
    QPushButton *buttonDelete() const;
    QPushButton *buttonView() const;
    QPushButton *buttonPrint() const;
    QPushButton *buttonGroups() const;
    QWidget *viewHeader() const { return m_viewHeader; }
    SCSegmentedControlTB *segControlName() const { return m_segControlName; }

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    PersonCardStore *cardStore() const;
    void buildButtons();
    void makeButtonDelete();
    void handleButtonStates();
    bool addContactData();
    // Whether the address book of the person takes changes.
    bool containerEditable() const;
    // A shown contact follows changes of its stored contact.
    void followStore();
    void storeDidChange();
    // Saves what the user changed; false after a failure, which was shown.
    bool saveData();
    void switchToBrowseMode();
    void switchToAdView();
    void leaveEditing();
    void actionDiscardChanges();
    void setTableEditing(bool editing);
    void refreshNotes();
    void stopNoteRefresh();
    void alert(const QString &title, const QString &message);
    void showSaveFailure(const QString &error);
    void closeAuxiliaryWindows(bool withPhoto);
    bool isNewMode() const { return m_state.parmMode == PersonCardSections::New; }
    // The right pane's host view, in each direction it has been laid out
    // in; the card's own view otherwise.
    QSizeF hostSize() const;

    PersonCardState m_state;
    PersonPaneDelegate *m_parmDelegate = nullptr;
    bool m_parmNoteRefresh = false;
    bool m_listsLoaded = true;
    // The stored contact's revision the card shows.
    quint64 m_storedRevision = 0;
    std::unique_ptr<PersonCardStore> m_store;
    PersonCardTable *m_table = nullptr;
    ListView *m_tableView = nullptr;
    QWidget *m_viewHeader = nullptr;
    SCTextField *m_labelGroups = nullptr;
    SCButtonAction *m_buttonCancel = nullptr;
    SCButtonAction *m_buttonEdit = nullptr;
    SCButtonAction *m_buttonSave = nullptr;
    SCButtonAction *m_buttonDelete = nullptr;
    SCButtonAction *m_buttonView = nullptr;
    SCButtonAction *m_buttonPrint = nullptr;
    SCButtonAction *m_buttonGroups = nullptr;
    SCSegmentedControlTB *m_segControlName = nullptr;
    QPointer<NotesWindowController> m_notesWindowController;
    QTimer *m_timerRefreshNotes = nullptr;
    QElapsedTimer m_noteRefreshStart;
};
