/*
 * Builds and runs a read-only view of a person's stored cards with a row of action buttons above
 * it. The view is made on first request from the tool box and person set by then;
 * showPersonContent later fetches the cards, turns them into m_sheet and hands that to the sheet
 * view. Every geometry change goes through arrangeAbPerson, which reads the host's size and the
 * list's text size afresh. The buttons change nothing themselves: they pass a word or the person
 * to the delegate, to the shared pane commands or to the photo window. Answers from those windows
 * arrive later, so their callbacks first test that the pane still exists.
 */
#include "person/ContactSheetController.h"

#include "contactcard/ContactSheetBuilder.h"
#include "contactcard/ContactSheetView.h"
#include "contacts/ContactServices.h"
#include "contactstore/ContactStore.h"
#include "core/GlobalLoc.h"
#include "core/StoredFormats.h"
#include "core/ToolBox.h"
#include "foundation/Defaults.h"
#include "kit/KitFont.h"
#include "kit/KitHostView.h"
#include "person/PersonCardStore.h"
#include "person/PersonPaneCommands.h"
#include "person/PersonPaneDelegate.h"
#include "person/PhotoWindowController.h"
#include "controls/SCButtonAction.h"
#include "controls/SCTextField.h"
#include "ui/NamedImage.h"

#include <QTimer>

namespace {

// Height of the header strip in pixels; the sheet below starts at exactly this offset.
constexpr double headerHeight = 45;

QString localized(const char *key)
{
    return GlobalLoc::localized(QString::fromLatin1(key));
}

} // namespace

ContactSheetController::ContactSheetController() = default;

// A view without a parent has no other owner and is deleted at once. Inside a host it may still be
// handling an event, such as the click that led here, so it goes on a later turn of the event
// loop. If the host has already destroyed it, the guarded pointer is null and neither branch runs.
ContactSheetController::~ContactSheetController()
{
    if (m_view && !m_view->parentWidget())
        delete m_view;
    else if (m_view)
        m_view->deleteLater();
}

void ContactSheetController::registerAsAbPersonViewController()
{
    AbPersonViewController::setFactory([] { return std::make_unique<ContactSheetController>(); });
}

// The first call builds the widgets, and loadView reads the tool box and the person while doing
// so; both should be set before.
QWidget *ContactSheetController::view()
{
    if (!m_view)
        loadView();
    return m_view;
}

// Asks the card store anew on each call, since the answer depends on the current person. Without a
// tool box the answer is no.
bool ContactSheetController::isContainerEditable() const
{
    if (!m_toolBox)
        return false;
    return PersonCardStore(m_toolBox->contactServices(), m_toolBox->allContactKeys()).isContainerEditable(m_personObj);
}

void ContactSheetController::loadView()
{
    m_view = new QWidget;
    // The starting size is only provisional, as arrangeAbPerson replaces it once there is a host.
    // A window 1000 wide with a left part of 300 gives 1000 - 300 - 46 = 654; a narrow window
    // could make the difference negative, so 200 is the minimum. Without a known window size it is
    // 480 by 600.
    const double width = m_toolBox && m_toolBox->windowWidth() > 0
                             ? m_toolBox->windowWidth() - m_toolBox->leftWidth() - 46
                             : 480;
    const double height = m_toolBox && m_toolBox->windowHeight() > 0 ? m_toolBox->windowHeight() : 600;
    m_view->resize(int(std::max(width, 200.0)), int(height));

    m_viewHeader = new QWidget(m_view);
    m_viewHeader->setAutoFillBackground(true);
    m_labelGroups = new SCTextField(QRectF(), m_viewHeader);
    m_labelGroups->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_labelGroups->setLinebreakMode(SCTextField::LineBreakMode::TruncateTail);
    updateLabelGroups();

    // The Photo button is created only if the person set at this moment has an editable container.
    // Otherwise m_buttonImage stays null, which is why the layout and the state code test it
    // before use.
    if (isContainerEditable()) {
        m_buttonImage = PersonPaneCommands::titledButton(localized("person-edit-image"), m_viewHeader);
        connect(m_buttonImage, &QPushButton::clicked, this, &ContactSheetController::buttonImageEditPressed);
    }
    m_buttonEdit = PersonPaneCommands::titledButton(localized("Edit"), m_viewHeader);
    m_buttonPrint = PersonPaneCommands::imageButton(QStringLiteral("printer"), localized("Print"), m_viewHeader);
    m_buttonDelete = PersonPaneCommands::titledButton(localized("Delete"), m_viewHeader);
    PersonPaneCommands::showTitleInRed(m_buttonDelete);
    m_buttonGroups = PersonPaneCommands::imageButton(QStringLiteral("groupsNormalRechts"), localized("groups-title-assign"), m_viewHeader);
    m_buttonView = PersonPaneCommands::imageButton(QStringLiteral("quickLook"), localized("person-view-card"), m_viewHeader);
    connect(m_buttonEdit, &QPushButton::clicked, this, &ContactSheetController::buttonEditPressed);
    connect(m_buttonPrint, &QPushButton::clicked, this, &ContactSheetController::buttonPrintPressed);
    connect(m_buttonDelete, &QPushButton::clicked, this, &ContactSheetController::buttonDeletePressed);
    connect(m_buttonGroups, &QPushButton::clicked, this, &ContactSheetController::buttonGroupPersonPressed);
    connect(m_buttonView, &QPushButton::clicked, this, &ContactSheetController::buttonViewPressed);

    m_sheetView = new ContactSheetView(m_view);
    // The sheet view was created after the header and would be stacked above it; raising the
    // header keeps its bottom pixel row, which overlaps the sheet, on top.
    m_viewHeader->raise();
    // These calls come last because they use the buttons, the label and the sheet view while
    // testing at most m_view or the Photo button for null.
    handleButtonStates();
    arrangeAbPerson(QStringLiteral("0"));
    changeThemeAbPerson();
}

// During an assign-all run Edit, Delete and Groups are locked, while Print and Photo stay usable.
// Without a tool box no run is assumed.
void ContactSheetController::handleButtonStates()
{
    const bool assigning = m_toolBox && m_toolBox->assignAllMode();
    if (m_buttonImage)
        m_buttonImage->show();
    m_buttonPrint->show();
    // Delete is the menu's (and the touch bar's); the header offers it only
    // disabled while an assign-all run is busy.
    m_buttonDelete->setVisible(assigning);
    m_buttonEdit->setEnabled(!assigning);
    m_buttonDelete->setEnabled(!assigning);
    m_buttonGroups->setEnabled(!assigning);
}

void ContactSheetController::showPersonContent()
{
    ContactStore *store = m_toolBox ? m_toolBox->cnContactStore() : nullptr;
    QList<VCard> cards;
    if (store) {
        // The second argument is true for contact type 0. For another type that finds no cards,
        // the lookup is repeated with true before the contact counts as gone.
        cards = store->cardsOfContact(m_personObj.personId(), m_personObj.contactType() == 0);
        if (cards.isEmpty() && m_personObj.contactType() != 0)
            cards = store->cardsOfContact(m_personObj.personId(), true);
    }
    if (cards.isEmpty()) {
        // Gone in the meantime: the pane keeps what it showed and the list
        // looks at the store again.
        if (m_parmDelegate)
            m_parmDelegate->handleRefreshContacts();
        return;
    }
    // The view must exist before the next lines, which use the sheet view and the Edit button
    // without a null test.
    view();
    m_sheet = ContactSheetBuilder::build(cards);
    m_sheetView->setSheet(m_sheet);
    // Checked again for each person shown, because the pane can be given another person after its
    // widgets were built.
    m_buttonEdit->setVisible(isContainerEditable());
    arrangeAbPerson(QStringLiteral("0"));
}

void ContactSheetController::updateLabelGroups()
{
    if (m_labelGroups)
        m_labelGroups->setStringValue(m_personObj.namesOfGroups());
}

// The mode argument is ignored. The view fills its host, or keeps its own size while it has none.
void ContactSheetController::arrangeAbPerson(const QString &)
{
    if (!m_view)
        return;
    QWidget *host = m_view->parentWidget();
    const int width = host ? host->width() : m_view->width();
    const int height = host ? host->height() : m_view->height();
    m_view->setGeometry(0, 0, width, height);
    // One pixel taller than the offset of the sheet, so header and sheet overlap by a row and
    // leave no gap.
    m_viewHeader->setGeometry(0, 0, width, int(headerHeight) + 1);

    const qint64 size = m_toolBox ? m_toolBox->sizeValueList() : 4;
    // A list size of 2 gives font 10 and height 15, 4 gives 11 and 16, 7 gives 12 and 17. Without
    // a tool box the middle step applies.
    const double fontSize = size <= 2 ? 10 : size <= 6 ? 11 : 12;
    const double labelHeight = size <= 2 ? 15 : size <= 6 ? 16 : 17;
    m_labelGroups->setFont(KitFont::systemFont(fontSize));
    m_labelGroups->setGeometry(QRectF(5, 0, width - 12, labelHeight).toRect());

    // Moves a button sideways only; its vertical place stays as it was created.
    const auto placeX = [](QWidget *button, int x) { button->move(x, button->y()); };
    placeX(m_buttonEdit, width - 175);
    if (m_buttonImage)
        placeX(m_buttonImage, m_buttonEdit->x() - m_buttonImage->width() - 10);
    placeX(m_buttonDelete, width - m_buttonDelete->width() - 3);
    placeX(m_buttonView, width - m_buttonView->width() - 2 - m_buttonGroups->width() - 4);
    placeX(m_buttonGroups, width - m_buttonGroups->width() - 2);
    placeX(m_buttonPrint, 30);
    // Long translated titles can make Edit run into View. With width 600, View and Groups 30 wide
    // and Edit 110 wide, Edit starts at 425 and View at 534; 425 + 110 + 10 = 545 exceeds 534, so
    // Edit moves to 534 - 110 - 3 = 421. The minimum lets it move only to the left. Photo follows
    // by the same rule and must come second, as it depends on where Edit ended up.
    if (m_buttonEdit->x() + m_buttonEdit->width() + 10 > m_buttonView->x())
        placeX(m_buttonEdit, std::min(m_buttonView->x() - m_buttonEdit->width() - 3, m_buttonEdit->x()));
    if (m_buttonImage && m_buttonImage->x() + m_buttonImage->width() + 10 > m_buttonEdit->x())
        placeX(m_buttonImage, std::min(m_buttonEdit->x() - m_buttonImage->width() - 3, m_buttonImage->x()));
    // A host lower than the header gives the sheet height 0 rather than a negative one.
    m_sheetView->setGeometry(0, int(headerHeight), width, std::max(0, height - int(headerHeight)));
}

void ContactSheetController::changeThemeAbPerson()
{
    if (!m_view)
        return;
    const bool dark = m_toolBox && m_toolBox->darkMode();
    m_buttonView->setIcon(NamedImage::icon(QStringLiteral("quickLook")));
    m_labelGroups->setTextColor(dark ? QColor(Qt::lightGray) : QColor(Qt::darkGray));
    QPalette header = m_viewHeader->palette();
    header.setColor(QPalette::Window, m_view->palette().color(QPalette::Window));
    m_viewHeader->setPalette(header);
}

// Arranging again is enough, because the label's font and height are derived there from the
// current list size.
void ContactSheetController::zoomChanged()
{
    arrangeAbPerson(QStringLiteral("0"));
}

// With a contact, its stored image decides: empty bytes clear the photo flag and empty the sheet's
// photo. Without one, the passed bytes are shown and the flag is set. The sheet is kept even
// before the view exists.
void ContactSheetController::setImagePhotoForContact(const std::optional<StoreContact> &contact,
                                                     const QByteArray &imageData)
{
    m_personObj.setNsImageData(imageData);
    if (contact) {
        const QByteArray stored = contact->imageData();
        m_personObj.setProfilePhoto(stored.isEmpty() ? 0 : 1);
        m_sheet.photo = stored;
    } else {
        m_personObj.setProfilePhoto(1);
        m_sheet.photo = imageData;
    }
    if (m_sheetView)
        m_sheetView->setSheet(m_sheet);
}

void ContactSheetController::buttonEditPressed()
{
    if (m_parmDelegate)
        m_parmDelegate->switchPersonVC(QStringLiteral("wm"));
}

void ContactSheetController::buttonViewPressed()
{
    // From now on clicked contacts open in the own card.
    StoredFormats::writeUserDefaultsIntValue(QStringLiteral("wm-browse"), 1);
    Defaults::synchronize();
    if (m_parmDelegate)
        m_parmDelegate->switchPersonVC(QStringLiteral("wm-browse"));
}

void ContactSheetController::buttonPrintPressed()
{
    PersonPaneCommands::printPerson(m_toolBox, m_personObj);
}

void ContactSheetController::buttonGroupPersonPressed()
{
    PersonPaneCommands::openMembershipEditor(m_toolBox, m_personObj);
}

// The photo window can answer after this pane has been destroyed; the guarded pointer then makes
// the answer do nothing.
void ContactSheetController::buttonImageEditPressed()
{
    PersonPaneCommands::closeWindowsForPhoto(m_toolBox);
    QPointer<ContactSheetController> self(this);
    PhotoWindowController::openForPerson(m_toolBox, 1, m_personObj,
                                         [self](const std::optional<StoreContact> &contact, const QByteArray &imageData) {
                                             if (self)
                                                 self->setImagePhotoForContact(contact, imageData);
                                         });
}

// The person is copied when the user confirms, so showing another person before the timer fires
// cannot change which contact is deleted. The pane is the timer's context object: if it is
// destroyed first, the call is dropped.
void ContactSheetController::buttonDeletePressed()
{
    QPointer<ContactSheetController> self(this);
    PersonPaneCommands::askToDelete(m_toolBox, view(), m_personObj.displayFirstName(), [self] {
        if (!self || !self->m_parmDelegate)
            return;
        // The list deletes on the next turn, once the sheet has gone.
        PersonPaneDelegate *delegate = self->m_parmDelegate;
        const PersonObj person = self->m_personObj;
        QTimer::singleShot(0, self.data(), [delegate, person] { delegate->executeDeleteContact(person); });
    });
}

// These accessors are defined here because converting to QPushButton needs the full button class,
// which the header only declares. They return null until the view is built.
QPushButton *ContactSheetController::buttonEdit() const { return m_buttonEdit; }
QPushButton *ContactSheetController::buttonImage() const { return m_buttonImage; }
QPushButton *ContactSheetController::buttonDelete() const { return m_buttonDelete; }
QPushButton *ContactSheetController::buttonView() const { return m_buttonView; }
QPushButton *ContactSheetController::buttonGroups() const { return m_buttonGroups; }
QPushButton *ContactSheetController::buttonPrint() const { return m_buttonPrint; }
