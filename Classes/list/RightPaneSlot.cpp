/*
 * Fills and empties the right pane, which shows a contact sheet (m_ab), an own card (m_wm), a
 * recipient pane (m_detail) or a plain placeholder. The add methods first have the shown pane
 * finish its editing and give up if it refuses; then they create the new controller, register it
 * in the tool box and put its view in place. Removal takes the pointer out of the tool box before
 * the controller is destroyed, so the two must stay in step. The displayed person's id and the
 * content mode follow these changes, and stateChanged, if set, tells the outside about them.
 */
#include "list/RightPaneSlot.h"

#include "contacts/ContactServices.h"
#include "contacts/ContactStoreAccess.h"
#include "contactstore/StoreContact.h"
#include "core/StoredFormats.h"
#include "core/ToolBox.h"
#include "kit/KitFont.h"
#include "kit/KitHostView.h"
#include "kit/KitLabel.h"
#include "kit/KitView.h"
#include "kit/KitWindow.h"
#include "controls/PaletteColor.h"
#include "mailing/DetailViewController.h"
#include "mailing/TableMailingObj.h"
#include "person/AbPersonViewController.h"
#include "person/PersonCardStore.h"
#include "person/WmPersonViewController.h"
#include "controls/SCScroller.h"

#include <QTimer>
#include <QUuid>

namespace {

constexpr qint64 browseMode = 0;
constexpr qint64 newPersonMode = 1;
constexpr qint64 editMode = 2;

bool showsContactSheets()
{
    // The value 1 selects own cards for contacts too; any other number gives the contact sheets.
    return StoredFormats::getUserDefaultsInt(QStringLiteral("wm-browse")) != 1;
}

} // namespace

RightPaneSlot::RightPaneSlot(ToolBox &toolBox, PersonPaneDelegate &paneDelegate, QObject *parent)
    : QObject(parent), m_toolBox(toolBox), m_paneDelegate(paneDelegate)
{
}

RightPaneSlot::~RightPaneSlot()
{
    // The tool box holds plain pointers. Each is cleared only while it still names this slot's
    // controller, so one registered by someone else survives.
    if (m_toolBox.wmPersonViewController() == m_wm.get())
        m_toolBox.setWmPersonViewController(nullptr);
    if (m_toolBox.abPersonViewController() == m_ab.get())
        m_toolBox.setAbPersonViewController(nullptr);
    if (m_toolBox.detailViewController() == m_detail.get())
        m_toolBox.setDetailViewController(nullptr);
    delete m_placeholder.data();
}

bool RightPaneSlot::hasContent() const
{
    return m_wm || m_ab || m_detail || m_placeholder;
}

QString RightPaneSlot::newPersonIdentifier()
{
    // Gives 36 characters, upper case with hyphens and without braces.
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

QString RightPaneSlot::placeholderText() const
{
    return m_placeholderLabel ? m_placeholderLabel->text() : QString();
}

std::optional<StoreContact> RightPaneSlot::fetchFull(const QString &personId) const
{
    return m_toolBox.contactServices().storeAccess().allocContactWithIdentifier(personId, m_toolBox.allContactKeys(),
                                                                                false);
}

void RightPaneSlot::putIntoRightWindow(KitView *view)
{
    KitHostView *host = m_toolBox.kitViewRight();
    // Without a host or its window the view is left unplaced, while the caller still keeps its
    // controller or pointer.
    KitWindow *window = host ? host->kitWindow() : nullptr;
    if (!window)
        return;
    view->setFrame(window->bounds());
    window->addSubview(view);
}

// Emptying ---------------------------------------------------------------------------------

bool RightPaneSlot::emptySlot()
{
    // False means that the shown pane could not finish editing and is still in place, so callers
    // must stop there. The placeholder and the recipient pane go without being asked, and an empty
    // slot counts as success.
    if (m_ab) {
        if (!m_ab->finishEditing())
            return false;
        removePersonViewController();
    } else if (m_wm) {
        // A card whose save failed stays, with every edit.
        if (!m_wm->finishEditing())
            return false;
        removePersonViewController();
    } else if (m_placeholder) {
        removePersonViewController();
    } else if (m_detail) {
        removeDetailViewController();
    }
    return true;
}

void RightPaneSlot::clearSlotState()
{
    if (SCScroller *scroller = m_toolBox.scrollerVerticalRight())
        scroller->hide();
    m_displayingPerson.clear();
    // -1 stands for no content; showing a person sets 0, and switching from the contact sheet to
    // the own card sets 2.
    m_personContentMode = -1;
    if (disablePrintMenu)
        disablePrintMenu();
    // When one pane replaces another this runs too, so listeners hear of the empty slot first and
    // of the new pane afterwards.
    if (stateChanged)
        stateChanged();
}

void RightPaneSlot::removePersonViewController()
{
    if (m_ab) {
        m_toolBox.setAbPersonViewController(nullptr);
        m_ab.reset();
    } else if (m_wm) {
        // Unregistered before the save, so code that runs during it no longer finds this card
        // through the tool box.
        m_toolBox.setWmPersonViewController(nullptr);
        // The card saves what is pending before it goes.
        m_wm->saveWhenRemovingVc();
        m_wm.reset();
    } else if (m_placeholder) {
        m_placeholder->removeAndRelease();
        m_placeholder = nullptr;
    } else {
        // Nothing was removed, so the state stays as it is and no one is notified. This also
        // covers a slot that holds just a recipient pane.
        return;
    }
    clearSlotState();
}

void RightPaneSlot::removeDetailViewController()
{
    if (!m_detail)
        return;
    m_toolBox.setDetailViewController(nullptr);
    // The view is reached through the controller and therefore has to go first.
    if (KitView *view = m_detail->view())
        view->removeAndRelease();
    m_detail.reset();
    clearSlotState();
}

void RightPaneSlot::removeShownPane()
{
    // Unlike emptySlot() this cannot be refused: the result of the sheet's finishEditing() is
    // ignored, and an own card gets its save inside removePersonViewController().
    if (m_detail)
        removeDetailViewController();
    else if (m_ab) {
        m_ab->finishEditing();
        removePersonViewController();
    } else {
        removePersonViewController();
    }
}

// Showing ----------------------------------------------------------------------------------

bool RightPaneSlot::addPersonViewController(const std::optional<PersonObj> &person)
{
    if (!emptySlot())
        return false;
    // No person means that the slot should just be emptied, which has succeeded by now.
    if (!person)
        return true;
    m_displayingPerson = person->personId();
    // A person of type 0 gets the own card whatever the setting says; the other types get it only
    // when contact sheets are switched off.
    if (person->nrType() != 0 && showsContactSheets()) {
        showContactSheet(*person, false);
    } else {
        PersonObj shown = *person;
        // Type 1 takes its dates from the full contact. If that cannot be fetched, the card is
        // shown with the person as passed in.
        if (shown.nrType() == 1)
            if (const std::optional<StoreContact> contact = fetchFull(shown.personId()))
                PersonCardStore::addDatesToPersonObj(shown, *contact, m_toolBox.birthdayBox());
        showOwnCard(shown, browseMode, false);
    }
    m_personContentMode = 0;
    if (stateChanged)
        stateChanged();
    return true;
}

bool RightPaneSlot::addDetailViewController(const std::optional<PersonObj> &person, const TableMailingObj &mailing,
                                            RecipientReview *review)
{
    if (!emptySlot())
        return false;
    if (!person)
        return true;
    m_displayingPerson = person->personId();
    // The recipient pane belongs to the mailing subsystem; without its
    // maker the slot shows the recipient's name.
    m_detail = DetailViewController::create();
    if (m_detail) {
        m_detail->setToolBox(&m_toolBox);
        m_detail->setParmMode(2);
        m_detail->setTableMailingObj(mailing);
        m_detail->setPersonObj(*person);
        m_detail->setRecipientReview(review);
        m_toolBox.setDetailViewController(m_detail.get());
        putIntoRightWindow(m_detail->view());
        // Comes after the view is placed, when it already has the window's bounds.
        m_detail->arrangeDetail();
    } else {
        showPlaceholder(*person);
    }
    m_personContentMode = 0;
    if (stateChanged)
        stateChanged();
    return true;
}

void RightPaneSlot::addNewPersonViewController()
{
    if (m_ab) {
        // A refusal ends the whole request: the old pane stays and no new card appears.
        if (!m_ab->finishEditing())
            return;
        removePersonViewController();
        // The row selected in the list belonged to the pane just removed, and the new person has
        // no row yet.
        if (deselectRow)
            deselectRow();
    } else if (m_wm || m_placeholder) {
        if (m_wm && !m_wm->finishEditing())
            return;
        removePersonViewController();
        if (deselectRow)
            deselectRow();
    }
    PersonObj person;
    person.setNrType(1);
    person.setBirthday(DateObj());
    person.setToolBox(&m_toolBox);
    person.setPersonId(newPersonIdentifier());
    // The identifier made above lets the card work with the person before anything is stored.
    showOwnCard(person, newPersonMode, false);
    if (stateChanged)
        stateChanged();
}

void RightPaneSlot::showContactSheet(const PersonObj &person, bool now)
{
    m_ab = AbPersonViewController::create();
    if (!m_ab) {
        showPlaceholder(person);
        return;
    }
    m_ab->setToolBox(&m_toolBox);
    m_ab->setParmDelegate(&m_paneDelegate);
    m_ab->setPersonObj(person.copy());
    m_toolBox.setAbPersonViewController(m_ab.get());
    // The sheet's view is an ordinary widget, so it becomes a child of the host itself instead of
    // going through putIntoRightWindow().
    if (QWidget *host = m_toolBox.kitViewRight()) {
        QWidget *view = m_ab->view();
        view->setParent(host);
        view->setGeometry(host->rect());
        view->show();
    }
    AbPersonViewController *sheet = m_ab.get();
    if (now) {
        sheet->showPersonContent();
        return;
    }
    // Filling waits for the next turn of the event loop. By then the slot may show something else,
    // so the pointer is compared before it is used; with this as context the call is dropped if
    // the slot is destroyed.
    QTimer::singleShot(0, this, [this, sheet] {
        if (m_ab.get() == sheet)
            sheet->showPersonContent();
    });
}

void RightPaneSlot::showOwnCard(const PersonObj &person, qint64 mode, bool noteRefresh)
{
    // As with the contact sheet, a maker that returns nothing leads to the placeholder, and
    // callers go on as if the card were shown.
    m_wm = WmPersonViewController::create();
    if (!m_wm) {
        showPlaceholder(person);
        return;
    }
    m_wm->setToolBox(&m_toolBox);
    m_wm->setParmDelegate(&m_paneDelegate);
    m_wm->setParmMode(mode);
    // Set only on the way from the contact sheet to the own card.
    if (noteRefresh)
        m_wm->setParmNoteRefresh(true);
    m_wm->setPersonObj(person.copy());
    m_toolBox.setWmPersonViewController(m_wm.get());
    putIntoRightWindow(m_wm->view());
}

void RightPaneSlot::showPlaceholder(const PersonObj &person)
{
    auto *pane = new KitView;
    pane->setBackgroundColor(m_toolBox.darkMode() ? PaletteColor::systemGray6Color() : PaletteColor::whiteColor());
    auto *label = new KitLabel(QRectF(20, 20, 400, 40));
    label->setFont(KitFont::boldSystemFont(18));
    label->setTextColor(m_toolBox.colorLabel());
    label->setText(person.displayFirstName());
    pane->addSubview(label);
    // There is no controller for this pane, so the slot keeps the view itself to remove and resize
    // it later.
    m_placeholder = pane;
    m_placeholderLabel = label;
    putIntoRightWindow(pane);
}

// Switching -------------------------------------------------------------------------------

void RightPaneSlot::switchPersonVC(const QString &word)
{
    // "wm" opens the own card for editing and "wm-browse" for reading; any other word asks for the
    // contact sheet. A request is ignored unless the opposite pane is showing.
    const bool toOwnCard = word == QLatin1String("wm") || word == QLatin1String("wm-browse");
    if (!toOwnCard) {
        if (!m_wm)
            return;
        // Copied before the reset, since the controller that holds the person is destroyed two
        // lines on.
        const PersonObj person = m_wm->personObj().copy();
        m_toolBox.setWmPersonViewController(nullptr);
        m_wm.reset();
        showContactSheet(person, false);
        m_personContentMode = 0;
        if (stateChanged)
            stateChanged();
        return;
    }
    if (!m_ab)
        return;
    m_personObjAb = m_ab->personObj().copy();
    m_toolBox.setAbPersonViewController(nullptr);
    m_ab.reset();
    // Fetched anew, so dates and notes come from the contact store and not from what the sheet
    // last held.
    const std::optional<StoreContact> contact = fetchFull(m_personObjAb->personId());
    if (!contact) {
        // The contact is gone: the pane stays empty, and says so.
        m_displayingPerson.clear();
        m_personContentMode = -1;
        if (stateChanged)
            stateChanged();
        return;
    }
    PersonObj person = *m_personObjAb;
    PersonCardStore::addDatesToPersonObj(person, *contact, m_toolBox.birthdayBox());
    if (contact->note() != person.notes())
        person.setNotes(contact->note());
    showOwnCard(person, word == QLatin1String("wm") ? editMode : browseMode, true);
    m_personContentMode = 2;
    if (stateChanged)
        stateChanged();
}

// Reports ---------------------------------------------------------------------------------

void RightPaneSlot::newDisplayingPerson(const QString &text)
{
    // Expects exactly two parts and takes the second as the person's id; text with fewer or more
    // parts changes nothing.
    const QStringList parts = text.split(StoredFormats::listSeparator);
    if (parts.size() == 2)
        m_displayingPerson = parts.at(1);
}

void RightPaneSlot::changePersonContentMode(const QString &mode)
{
    // Text that is not a number becomes 0, the same mode as for a newly shown person.
    m_personContentMode = mode.toLongLong();
}

void RightPaneSlot::setDisplayingPersonTo(const std::optional<QString> &personId)
{
    if (!personId)
        return;
    // The id and the mode change together; without an id both keep their values.
    m_displayingPerson = *personId;
    m_personContentMode = 0;
}

void RightPaneSlot::callArrangeDetail()
{
    // A pane is arranged only while its view is in a window; otherwise the next kind is tried.
    if (m_detail && m_detail->view() && m_detail->view()->window())
        m_detail->arrangeDetail();
    else if (m_wm && m_wm->view()->window())
        m_wm->arrangeWmPerson();
    else if (m_ab && m_ab->view()->window())
        m_ab->arrangeAbPerson(QStringLiteral("1"));
    // With no controller to arrange it, the placeholder is simply stretched to the window's
    // current bounds.
    if (m_placeholder) {
        if (KitHostView *host = m_toolBox.kitViewRight(); host && host->kitWindow())
            m_placeholder->setFrame(host->kitWindow()->bounds());
    }
}

void RightPaneSlot::changeTheme()
{
    if (m_detail)
        m_detail->changeThemeDetail(false);
    if (m_ab)
        m_ab->changeThemeAbPerson();
    if (m_wm)
        m_wm->changeThemeWmPerson(false);
}

void RightPaneSlot::zoomChanged()
{
    // Of the panes, only the recipient pane is told about a new zoom step here.
    if (m_detail)
        m_detail->zoomChanged();
}
