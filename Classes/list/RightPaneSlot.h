#pragma once

#include "contacts/PersonObj.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class AbPersonViewController;
class DetailViewController;
class KitLabel;
class KitView;
class PersonPaneDelegate;
class RecipientReview;
class StoreContact;
class TableMailingObj;
class ToolBox;
class WmPersonViewController;

// The right pane of the main window: one slot that shows at most one thing
// for the person selected in the list, the program's own person card, the
// read-only contact sheet, or a mailing recipient's detail pane. It fills
// the slot, replaces its content (a contact sheet that refuses to finish
// editing keeps it), switches between the two person panes on their
// request, starts a new contact, empties it, and knows which person it
// shows. Without a made pane (no maker registered) a placeholder shows the
// person's name and the slot keeps every rule.
//
// Main thread only.
class RightPaneSlot : public QObject
{
    Q_OBJECT
public:
    RightPaneSlot(ToolBox &toolBox, PersonPaneDelegate &paneDelegate, QObject *parent = nullptr);
    ~RightPaneSlot() override;

    // The slot's effects on the rest of the window: toolbar and touch bar
    // follow its state; the Print menu item goes off when it empties; the
    // list deselects its row when a new contact starts.
    std::function<void()> stateChanged;
    std::function<void()> disablePrintMenu;
    std::function<void()> deselectRow;

    // Shows a person in the own card or the contact sheet ("wm-browse").
    // False when the shown pane refused to be replaced (an edit it could
    // not save).
    bool addPersonViewController(const std::optional<PersonObj> &person);
    // Shows a mailing recipient in the detail pane; the pane counts and
    // changes recipients through the review (none outside a review).
    bool addDetailViewController(const std::optional<PersonObj> &person, const TableMailingObj &mailing,
                                 RecipientReview *review = nullptr);
    // A new contact in the own card, with a fresh identifier.
    void addNewPersonViewController();
    void removePersonViewController();
    void removeDetailViewController();
    // "wm" and "wm-browse" switch to the own card (edit or browse), any
    // other word to the contact sheet.
    void switchPersonVC(const QString &word);

    // Reports of the own card.
    void newDisplayingPerson(const QString &text);
    void changePersonContentMode(const QString &mode);
    void setDisplayingPersonTo(const std::optional<QString> &personId);
    // Lays the shown pane out again.
    void callArrangeDetail();
    void changeTheme();
    void zoomChanged();

    // The pane ends an edit and is removed (deletion of its person).
    void removeShownPane();

    QString displayingPerson() const { return m_displayingPerson; }
    qint64 personContentMode() const { return m_personContentMode; }
    bool isEmpty() const { return m_personContentMode == -1 && !hasContent(); }
    bool hasContent() const;
    bool showsOwnCard() const { return m_wm || m_placeholder; }
    bool showsContactSheet() const { return m_ab != nullptr; }
    bool showsDetail() const { return m_detail != nullptr; }
    WmPersonViewController *wmPersonViewController() const { return m_wm.get(); }
    AbPersonViewController *abPersonViewController() const { return m_ab.get(); }
    DetailViewController *detailViewController() const { return m_detail.get(); }
    // The placeholder's text (the shown person's name); empty when none.
    QString placeholderText() const;

    // A fresh contact identifier: an upper-case UUID of 36 characters.
    static QString newPersonIdentifier();

private:
    bool emptySlot();
    void showContactSheet(const PersonObj &person, bool now);
    void showOwnCard(const PersonObj &person, qint64 mode, bool noteRefresh);
    void showPlaceholder(const PersonObj &person);
    void clearSlotState();
    std::optional<StoreContact> fetchFull(const QString &personId) const;
    void putIntoRightWindow(KitView *view);

    ToolBox &m_toolBox;
    PersonPaneDelegate &m_paneDelegate;
    std::unique_ptr<WmPersonViewController> m_wm;
    std::unique_ptr<AbPersonViewController> m_ab;
    std::unique_ptr<DetailViewController> m_detail;
    QPointer<KitView> m_placeholder;
    QPointer<KitLabel> m_placeholderLabel;
    QString m_displayingPerson;
    qint64 m_personContentMode = -1;
    std::optional<PersonObj> m_personObjAb;
};
