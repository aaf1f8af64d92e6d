/*
 * Shows one recipient's addresses during a mailing review and turns clicks into changes of a
 * RecipientDetail, which holds the data and decides what may be chosen or shown. view() builds the
 * widgets on first use, so the tool box, review, mailing and person have to be set before it.
 * After that a click changes m_detail, sendToList() tells the contact list about it, and reload()
 * makes the rows anew. Rows know only their position in the found or not-found list.
 */
#include "mailing/DetailViewControllerImpl.h"

#include "core/GlobalLoc.h"
#include "core/ToolBox.h"
#include "core/GroupsWindowController.h"
#include "kit/KitColor.h"
#include "kit/KitView.h"
#include "core/ListArea.h"
#include "mailing/MailingObj.h"
#include "mailing/MailingWindowController.h"
#include "ui/AlertSheet.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QString localized(const char *key)
{
    return GlobalLoc::localized(QString::fromLatin1(key));
}

// A text that equals its key counts as missing. If "person-bcc-short" comes back unchanged, the
// text of "person-bcc" is shown instead.
QString localizedOr(const char *key, const char *fallback)
{
    const QString text = localized(key);
    return text == QLatin1String(key) ? localized(fallback) : text;
}

// One address row: a click chooses or drops the address.
class AddressRow : public QFrame
{
public:
    AddressRow(std::function<void()> clicked, QWidget *parent)
        : QFrame(parent)
        , m_clicked(std::move(clicked))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // The release has to lie inside the row, so pressing on it and dragging away before letting go
    // changes nothing.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_clicked)
            m_clicked();
    }

private:
    std::function<void()> m_clicked;
};

QString colourName(const KitColor &colour)
{
    return colour.toQColor().name();
}

} // namespace

DetailViewControllerImpl::DetailViewControllerImpl(QObject *parent)
    : QObject(parent)
{
}

DetailViewControllerImpl::~DetailViewControllerImpl()
{
    // Clears the tool box's pointer only if it still names this pane; another pane may have taken
    // the place meanwhile.
    if (m_toolBox && m_toolBox->detailViewController() == this)
        m_toolBox->setDetailViewController(nullptr);
    // A view placed in a parent widget is deleted by that parent. m_view is a QPointer, so it is
    // already null if the parent went first.
    if (m_view && !m_view->parentWidget())
        delete m_view.data();
}

// Before the pane is built m_person is the person that counts, afterwards the one inside m_detail,
// so both are set. The rows are not rebuilt here; the group names follow with updateLabelGroups().
void DetailViewControllerImpl::setPersonObj(const PersonObj &personObj)
{
    m_person = personObj;
    if (m_detail)
        m_detail->person() = personObj;
}

PersonObj DetailViewControllerImpl::personObj() const
{
    return m_detail ? m_detail->person() : m_person;
}

KitView *DetailViewControllerImpl::view() const
{
    // The QPointer also turns null when a parent has deleted the view, in which case the pane is
    // built again.
    if (!m_view)
        build();
    return m_view.data();
}

// Const only because view() is; the fields that are not mutable are written through self.
// m_toolBox is dereferenced without a check and must be set by now.
void DetailViewControllerImpl::build() const
{
    auto *self = const_cast<DetailViewControllerImpl *>(this);
    self->m_detail = std::make_unique<RecipientDetail>(*m_toolBox, m_review, m_mailing, m_person);
    // Has to come before the reload() at the end, which reads the lists that belong to m_detail.
    self->m_detail->load();

    self->m_view = new KitView(QRectF(0, 0, 400, 500));
    m_view->setObjectName(QStringLiteral("DetailView"));
    auto *outer = new QVBoxLayout(m_view);
    auto *header = new QHBoxLayout;
    self->m_name = new QLabel(m_view);
    QFont nameFont = m_name->font();
    nameFont.setPointSizeF(nameFont.pointSizeF() + 4);
    nameFont.setBold(true);
    m_name->setFont(nameFont);
    self->m_groups = new QLabel(m_view);
    m_groups->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    self->m_groupButton = new QPushButton(localized("mailing-row-groups"), m_view);
    m_groupButton->setToolTip(localized("groups-title-assign"));
    self->m_delete = new QPushButton(localized("Delete"), m_view);
    m_delete->setStyleSheet(QStringLiteral("color: #d0021b"));
    header->addWidget(m_name, 1);
    header->addWidget(m_groups);
    header->addWidget(m_groupButton);
    header->addWidget(m_delete);
    outer->addLayout(header);

    auto *scroll = new QScrollArea(m_view);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The rows have a container of their own inside the scroll area, so reload() can replace them
    // while the header and the buttons stay.
    self->m_rows = new QWidget;
    self->m_rowsLayout = new QVBoxLayout(m_rows);
    scroll->setWidget(m_rows);
    outer->addWidget(scroll, 1);

    auto *buttons = new QHBoxLayout;
    self->m_automatic = new QPushButton(localized("person-automatic"), m_view);
    m_automatic->setObjectName(QStringLiteral("buttonAutomatic"));
    self->m_create = new QPushButton(localized("person-create-original"), m_view);
    m_create->setObjectName(QStringLiteral("buttonCreate"));
    self->m_addTo = new QPushButton(localized("person-add-to-contact"), m_view);
    m_addTo->setObjectName(QStringLiteral("buttonAddTo"));
    buttons->addWidget(m_automatic);
    buttons->addWidget(m_create);
    buttons->addWidget(m_addTo);
    buttons->addStretch();
    outer->addLayout(buttons);

    connect(m_automatic, &QPushButton::clicked, self, &DetailViewControllerImpl::buttonAutomaticPressed);
    connect(m_create, &QPushButton::clicked, self, &DetailViewControllerImpl::buttonCreatePressed);
    connect(m_addTo, &QPushButton::clicked, self, &DetailViewControllerImpl::buttonAddToPressed);
    connect(m_delete, &QPushButton::clicked, self, &DetailViewControllerImpl::buttonDeletePressed);
    connect(m_groupButton, &QPushButton::clicked, self, &DetailViewControllerImpl::buttonGroupDetailPressed);
    self->reload();
}

// May be called before the pane is built; it then does nothing, and build() fills the label
// through reload().
void DetailViewControllerImpl::updateLabelGroups()
{
    if (m_groups && m_detail)
        m_groups->setText(m_detail->person().namesOfGroups());
}

QWidget *DetailViewControllerImpl::makeRow(const RecipientDetail::Row &row, bool found, int index)
{
    // The click carries the list and the position, not the row's data. That stays right because a
    // reload replaces the rows together with their positions.
    auto *frame = new AddressRow([this, found, index] { rowClicked(found, index); }, m_rows);
    frame->setObjectName(QStringLiteral("%1Row%2").arg(found ? QStringLiteral("found") : QStringLiteral("notFound")).arg(index));
    auto *layout = new QHBoxLayout(frame);
    auto *title = new QLabel(SharedBox::textLabel(row.label), frame);
    title->setFixedWidth(78);
    title->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *value = new QLabel(row.value, frame);
    layout->addWidget(title);
    layout->addWidget(value, 1);
    const bool chosen = row.chosen;
    if (chosen) {
        const QString background = found ? colourName(m_toolBox->colorOKnormUI()) : colourName(m_toolBox->colorNOKnormUI());
        // QLabel is a QFrame as well, so a rule for QFrame alone would also paint the labels. The
        // object name, such as foundRow0, limits the background to the row itself.
        frame->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border-radius: 4px; }")
                                 .arg(frame->objectName(), background));
        title->setStyleSheet(QStringLiteral("color: white"));
    } else {
        title->setStyleSheet(QStringLiteral("color: gray"));
    }
    const std::shared_ptr<MailingObj> recipient = m_detail->recipient();
    // The mark depends on the recipient as a whole, so with determAoN() at 1 or 2 it appears on
    // each chosen row, not just on one.
    if (chosen && recipient && (recipient->determAoN() == 1 || recipient->determAoN() == 2)) {
        auto *manual = new QLabel(QStringLiteral("✋"), frame);
        manual->setToolTip(localized("mailing-manual"));
        layout->addWidget(manual);
    }
    if (found && row.hasPopup) {
        auto *popup = new QComboBox(frame);
        popup->setObjectName(QStringLiteral("popupSend%1").arg(index));
        popup->addItems({localized("person-to"), localized("person-cc"), localizedOr("person-bcc-short", "person-bcc")});
        // Send types 1 to 3 are To, Cc and Bcc, the entries 0 to 2. A value outside is pulled in
        // first: 0 becomes 1 and shows To.
        popup->setCurrentIndex(int(std::clamp<qint64>(row.sendType, 1, 3) - 1));
        // The pop-up is made even when it is not to be shown; popupOfFoundRow() tells the two
        // cases apart by its hidden state.
        popup->setVisible(m_detail->popupVisible(index));
        // activated comes from the user only, not from setCurrentIndex() above, so building a row
        // stores nothing. No reload is needed, as the pop-up already shows the new type.
        connect(popup, &QComboBox::activated, this, [this, index](int item) {
            if (m_detail->setSendType(index, item + 1))
                sendToList(QStringLiteral("addressOrNumberSelected"));
        });
        layout->addWidget(popup);
        m_popups[index] = popup;
    }
    return frame;
}

QComboBox *DetailViewControllerImpl::popupOfFoundRow(int row) const
{
    QComboBox *popup = m_popups.value(row);
    // isHidden() looks at the pop-up's own setting, so the answer is also right while the whole
    // pane is not on screen. value() gives null for a row out of range.
    return popup && !popup->isHidden() ? popup : nullptr;
}

void DetailViewControllerImpl::reload()
{
    // No rows container means the pane has not been built, for instance when the zoom changes
    // before the first view().
    if (!m_rows)
        return;
    // Rows and their pop-ups go together.
    while (QLayoutItem *item = m_rowsLayout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            // A row may be the one whose click got here: it goes once its
            // event has returned.
            widget->hide();
            widget->deleteLater();
        }
        // takeAt() hands over the layout item but leaves the widget alone, so both need their own
        // deletion. The stretch at the end is an item without a widget.
        delete item;
    }
    // Sized before the rows are made, because makeRow() writes its pop-up at the row's index. Rows
    // without a pop-up keep null.
    m_popups = QList<QComboBox *>(m_detail->found().size(), nullptr);
    const PersonObj &person = m_detail->person();
    // Falls back from the person's name to the recipient's, and to an empty text when there is no
    // recipient either.
    m_name->setText(person.displayFirstName().isEmpty() ? m_detail->recipient() ? m_detail->recipient()->displayName()
                                                                                : QString()
                                                        : person.displayFirstName());
    updateLabelGroups();
    for (int i = 0; i < m_detail->found().size(); ++i)
        m_rowsLayout->addWidget(makeRow(m_detail->found().at(i), true, i));
    if (m_detail->showsNoneSection()) {
        auto *none = new QLabel(QStringLiteral("%1: -").arg(localized("Email")), m_rows);
        m_rowsLayout->addWidget(none);
    }
    if (!m_detail->notFound().isEmpty()) {
        if (!m_detail->recipientNotFound()) {
            auto *title = new QLabel(localized("person-notfound-mail"), m_rows);
            QFont font = title->font();
            font.setBold(true);
            title->setFont(font);
            m_rowsLayout->addWidget(title);
        }
        for (int i = 0; i < m_detail->notFound().size(); ++i)
            m_rowsLayout->addWidget(makeRow(m_detail->notFound().at(i), false, i));
    }
    // Takes up the spare height, so that a few rows stay at the top instead of spreading over the
    // pane.
    m_rowsLayout->addStretch();
    m_automatic->setVisible(m_detail->automaticVisible());
    m_create->setVisible(m_detail->createVisible());
    m_addTo->setVisible(m_detail->addToVisible());
    m_delete->setVisible(m_detail->deleteVisible());
    const bool mailingMode = m_toolBox->mailingMode();
    // Edit mode hides the button only outside mailing mode. With m_parmMode 2 in mailing mode and
    // a recipient that was found it is shown, unless the person's identifier starts with a minus
    // sign.
    m_groupButton->setVisible((m_parmMode == 0 || mailingMode) && !(mailingMode && m_detail->recipientNotFound())
                              && !person.personId().startsWith(QLatin1Char('-')));
}

void DetailViewControllerImpl::arrangeDetail()
{
    if (!m_view)
        return;
    // A window 1000 wide with a list of 300 gives a pane of 655. At 500 the result would be 155,
    // so the lower limit of 200 applies.
    const double listWidth = m_toolBox->leftWidth();
    m_view->setFrame(QRectF(0, 0, std::max(200.0, m_toolBox->windowWidth() - listWidth - 45),
                            std::max(200.0, m_toolBox->windowHeight())));
}

void DetailViewControllerImpl::zoomChanged()
{
    reload();
}

void DetailViewControllerImpl::changeThemeDetail(bool withoutRebuild)
{
    // The colours of chosen rows are written into their style sheets when they are made, so new
    // colours need new rows.
    if (!withoutRebuild)
        reload();
}

void DetailViewControllerImpl::sendToList(const QString &word)
{
    if (ListArea *area = m_toolBox->listArea())
        area->controlBack(word);
}

QWidget *DetailViewControllerImpl::sheetWindow() const
{
    // Falls back to the window the pane sits in, and to none when no view has been built.
    return m_toolBox->nsWindow() ? m_toolBox->nsWindow() : (m_view ? m_view->window() : nullptr);
}

void DetailViewControllerImpl::rowClicked(bool found, int row)
{
    const bool changed = found ? m_detail->selectFoundRow(row) : m_detail->selectNotFoundRow(row);
    // A click that changed no choice ends here, so the list does not store the recipient again.
    if (!changed)
        return;
    sendToList(QStringLiteral("addressOrNumberSelected"));
    reload();
}

void DetailViewControllerImpl::buttonAutomaticPressed()
{
    // The choice is changed first, because the list takes the person from personObj() when the
    // word reaches it.
    m_detail->automatic();
    sendToList(QStringLiteral("addressOrNumberAutomatic"));
    reload();
}

void DetailViewControllerImpl::buttonDeletePressed()
{
    AlertSheet::Content content;
    content.style = AlertSheet::Style::Warning;
    content.messageText = localized("delete contact");
    content.informativeText = QStringLiteral("%1\n\n%2").arg(localized("really delete"), m_name->text());
    content.buttons = {localized("Delete"), GlobalLoc::text(QStringLiteral("Cancel"))};
    // Escape counts as Cancel, the second button; only button 0 goes on to delete.
    content.escapeButton = 1;
    // The answer comes later, when the pane may already be gone; the QPointer lets the handler
    // notice that.
    QPointer<DetailViewControllerImpl> self(this);
    AlertSheet::beginSheetModalForWindow(sheetWindow(), content, [self](int button) {
        if (!self || button != 0)
            return;
        // The contact list does the deleting. Nothing is changed or reloaded in the pane itself.
        if (ListArea *area = self->m_toolBox->listArea())
            area->deleteNotFoundPerson(self->m_detail->person());
    });
}

void DetailViewControllerImpl::buttonCreatePressed()
{
    AlertSheet::Content content;
    content.style = AlertSheet::Style::Warning;
    content.messageText = localized("person-really-create");
    content.buttons = {GlobalLoc::text(QStringLiteral("OK")), GlobalLoc::text(QStringLiteral("Cancel"))};
    content.escapeButton = 1;
    QPointer<DetailViewControllerImpl> self(this);
    AlertSheet::beginSheetModalForWindow(sheetWindow(), content, [self](int button) {
        if (!self || button != 0)
            return;
        const std::optional<QString> error = self->m_detail->createContact();
        self->reportContactWrite(localized("person-create-original"), error, QStringLiteral("%1 %2, Save: %3"));
        // After a failure the user has seen the message, and the list must not hear of a contact
        // that was not created.
        if (error)
            return;
        self->reload();
        self->sendToList(QStringLiteral("contactCreated"));
    });
}

void DetailViewControllerImpl::buttonAddToPressed()
{
    const QList<RecipientDetail::Row> &rows = m_detail->notFound();
    if (rows.isEmpty())
        return;
    AlertSheet::Content content;
    content.style = AlertSheet::Style::Warning;
    content.messageText = localized("person-add-to-contact");
    // A single address is shown in full with its label; with three, the text is the number 3
    // followed by the word for e-mail.
    content.informativeText = rows.size() == 1
                                  ? QStringLiteral("%1, %2").arg(SharedBox::textLabel(rows.first().label), rows.first().value)
                                  : QStringLiteral("%1 %2").arg(rows.size()).arg(localized("mailing-row-email"));
    content.buttons = {GlobalLoc::text(QStringLiteral("OK")), GlobalLoc::text(QStringLiteral("Cancel"))};
    content.escapeButton = 1;
    QPointer<DetailViewControllerImpl> self(this);
    AlertSheet::beginSheetModalForWindow(sheetWindow(), content, [self](int button) {
        if (!self || button != 0)
            return;
        self->reportContactWrite(localized("person-add-to-contact"), self->m_detail->addToContact(),
                                 QStringLiteral("%1 %2, %3"));
        // What was already moved is stored either way; the next review
        // checks it against the contact again.
        self->sendToList(QStringLiteral("addressOrNumberSelected"));
        self->reload();
    });
}

// Tells the user how a write into the contact store went; the failure text
// puts "Failed!", "Error" and the store's message into the given form.
void DetailViewControllerImpl::reportContactWrite(const QString &title, const std::optional<QString> &error,
                                                  const QString &failureForm)
{
    // All three texts go into one arg() call, so a percent sign with a digit in the store's
    // message is not taken for a place to fill.
    const QString message = error ? failureForm.arg(localized("Failed!"), localized("Error"), *error)
                                  : GlobalLoc::text(QStringLiteral("Successful"));
    m_toolBox->alertTitleMessageWindow(title, message, sheetWindow());
}

// The filter and mailing windows are closed before the group editor opens. The person is handed
// over before callGroups(), so the editor is filled for the one shown here.
void DetailViewControllerImpl::buttonGroupDetailPressed()
{
    if (MacBox::windowIsOpen(m_toolBox->filterWindow()))
        m_toolBox->filterWindow()->close();
    if (MailingWindowController *mailing = m_toolBox->mailingViewController())
        mailing->close();
    GroupsWindowController *groups = GroupsWindowController::shared(m_toolBox);
    if (!groups)
        return;
    groups->setPersonObj(m_detail->person());
    groups->window();
    groups->callGroups();
    groups->showWindow();
}
