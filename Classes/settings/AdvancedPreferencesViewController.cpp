/*
 * Runs a settings pane that lists the contact sources as rows with a show switch and colour
 * controls, offers the container for new contacts and edits a test address. Rows are built from
 * one snapshot of the containers model, sorted, and from then on addressed by their position in
 * the row list, the tag. When the pane appears the rows may still lack counts; a worker thread
 * then counts the contacts and the main thread puts the numbers into the titles. User choices are
 * stored as they are made, the address when its edit ends. dependencies() places the widgets and
 * sets the height, so it follows changes of rows or texts.
 */
#include "settings/AdvancedPreferencesViewController.h"

#include "contacts/ContactServices.h"
#include "contacts/ContactStoreAccess.h"
#include "contacts/ContainerObj.h"
#include "contacts/ContainerSupport.h"
#include "contacts/ContainersAndGroups.h"
#include "core/GlobalLoc.h"
#include "core/StoredFormats.h"
#include "core/TextUtils.h"
#include "core/ToolBox.h"
#include "foundation/Defaults.h"
#include "foundation/MainThread.h"
#include "kit/KitFont.h"
#include "settings/PrefSourceObj.h"
#include "settings/PreferencesLayout.h"
#include "controls/SCButtonCheck.h"
#include "controls/SCColorWell.h"
#include "controls/SCTextFieldCP.h"
#include "settings/SettingsChanges.h"

#include <QCollator>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int rowTop = 24;
// Rows follow each other at this distance: the first at 24, the second at 48, the third at 72.
constexpr int rowStep = 24;
constexpr QSize switchSize(255, 18);
constexpr QSize colorSwitchSize(14, 14);
constexpr QSize colorWellSize(30, 25);
constexpr int testEmailWidth = 280;

QString loc(const char *key)
{
    return GlobalLoc::localized(QLatin1String(key));
}

// A colour component as the settings keep it: single precision.
double single(double value)
{
    // The detour through float rounds to the nearest single precision value: 0.1 comes back as
    // about 0.1000000015, again held in a double.
    return static_cast<double>(static_cast<float>(value));
}

} // namespace

AdvancedPreferencesViewController::AdvancedPreferencesViewController(QObject *parent)
    : PreferencesViewController(parent)
{
}

AdvancedPreferencesViewController::~AdvancedPreferencesViewController() = default;

QString AdvancedPreferencesViewController::toolbarItemLabel() const
{
    return loc("Advanced");
}

bool AdvancedPreferencesViewController::hasContactAccess() const
{
    // Access is judged by the presence of a contact store alone, so a pane without a tool box
    // counts as having no access.
    return toolBox() && toolBox()->cnContactStore();
}

std::shared_ptr<const ContainersModel> AdvancedPreferencesViewController::model() const
{
    // An empty model stands in when there is no tool box, so callers can use the result without a
    // null check and simply find no containers.
    if (!toolBox())
        return std::make_shared<const ContainersModel>();
    return toolBox()->contactServices().containers().model();
}

// Loading ---------------------------------------------------------------------------------

QWidget *AdvancedPreferencesViewController::loadView()
{
    auto *view = new QWidget;
    view->resize(int(usedWidth()), 200);
    // Both row labels start empty; setTexts() fills them, because their wording or height can
    // differ each time the pane appears.
    m_labelAddressbook = PreferencesLayout::rowLabel(QString(), view);
    m_labelOutput = PreferencesLayout::rowLabel(QString(), view);
    m_popUpOutput = new QComboBox(view);
    m_popUpOutput->setFont(KitFont::systemFont(13));
    m_labelNoAddressbook = new QLabel(view);
    m_labelNoAddressbook->setFont(KitFont::systemFont(13));
    m_labelNoAddressbook->setWordWrap(true);
    m_labelNoAddressbook->resize(int(usedWidth()) - 40, 20);
    m_buttonSysPref = new QPushButton(view);
    m_buttonSysPref->setFont(KitFont::systemFont(13));
    m_line1 = new QFrame(view);
    m_line1->setFrameShape(QFrame::HLine);
    m_line1->setFrameShadow(QFrame::Sunken);
    // The line is 27 pixels short on either side, matching the x of 27 that dependencies() gives
    // it.
    m_line1->resize(int(usedWidth()) - 2 * 27, 2);
    m_labelTestEmail = PreferencesLayout::rowLabel(loc("advanced-test"), view);
    m_textTestEmail = new SCTextFieldCP(view);
    m_textTestEmail->setFont(KitFont::systemFont(13));
    m_textTestEmail->resize(testEmailWidth, m_textTestEmail->sizeHint().height());
    return view;
}

void AdvancedPreferencesViewController::viewDidLoad()
{
    // activated comes only from a choice by the user. fillPopUpOutput() can therefore clear the
    // list and set the current entry without popUpOutputChanged() storing anything.
    connect(m_popUpOutput, &QComboBox::activated, this, &AdvancedPreferencesViewController::popUpOutputChanged);
    connect(m_buttonSysPref, &QPushButton::clicked, this, &AdvancedPreferencesViewController::buttonSysPrefPressed);
    // textEdited is not sent by setText(), so filling in the stored address or the default below
    // does not count as an edit.
    connect(m_textTestEmail, &QLineEdit::textEdited, this, [this] { m_modifiedEmail = true; });
    // Only an edit that began ends with a store.
    connect(m_textTestEmail, &QLineEdit::editingFinished, this, [this] {
        // The field also reports the end of editing when it merely loses the focus. The flag,
        // cleared by textFieldChanged(), keeps an untouched or already stored address from being
        // written again.
        if (m_modifiedEmail)
            textFieldChanged();
    });
    setTexts();
    fillPopUpOutput();
    m_textTestEmail->setText(Defaults::string(testEmailKey));
    // The address can be changed only in edit mode: edit() enables the field, done() and leaving
    // the pane disable it.
    m_textTestEmail->setEnabled(false);
    dependencies();
}

void AdvancedPreferencesViewController::setTexts()
{
    // The texts depend on access to the contacts, which may change while the pane is away, so this
    // runs at every appearance and not just after loading.
    const QString source = hasContactAccess()
        ? loc("settings-row-source").arg(loc("settings-input"))
        : loc("settings-addressbook");
    m_labelAddressbook->setText(source + QLatin1Char(':'));
    m_labelOutput->setText(loc("settings-row-source").arg(loc("settings-output")) + QLatin1Char(':'));
    // The width is fixed and the height follows from the wrapped text, so a long translation takes
    // more lines instead of being cut off. dependencies() must place the labels after this.
    for (QLabel *label : {m_labelAddressbook, m_labelOutput})
        label->resize(PreferencesLayout::labelWidth, label->heightForWidth(PreferencesLayout::labelWidth));
    if (ToolBox *box = toolBox()) {
        m_labelNoAddressbook->setText(box->textGrantContacts());
        m_buttonSysPref->setText(box->nameSystemPref());
    }
    m_buttonSysPref->resize(m_buttonSysPref->sizeHint());
}

// Appearing -------------------------------------------------------------------------------

void AdvancedPreferencesViewController::viewWillAppear()
{
    // The result is dropped: the call is made so that the widgets exist before the steps below use
    // them.
    view();
    ToolBox *box = toolBox();
    if (box && box->cnContactStore()) {
        ContainersAndGroups &containers = box->contactServices().containers();
        const double last = containers.lastContainerRefresh();
        // A model older than the limit is read again. A refresh time of zero or less does not lead
        // to a refresh here.
        if (last > 0 && ContactStoreAccess::absoluteTimeNow() - last > modelMaximumAgeSeconds) {
            containers.containersWithGroups(QStringLiteral("0"));
            // Counts of the former model no longer apply. Clearing the flag makes the block below
            // rebuild the rows with plain names and start a new count.
            m_knowsNumberOfContacts = false;
        }
    }
    if (!m_knowsNumberOfContacts && !m_isDeterminingNrOfContacts) {
        buildAddressBookInput();
        // Set before the timer fires, so that a second appearance in between does not queue
        // another count. It stays set until countArrived() or the early return in
        // determineNumberOfContacts().
        m_isDeterminingNrOfContacts = true;
        QPointer<AdvancedPreferencesViewController> self(this);
        // The zero delay lets the current event finish first, so the pane can appear with its rows
        // before the counting begins.
        QTimer::singleShot(0, this, [self] {
            if (self)
                self->determineNumberOfContacts();
        });
    }
    setTexts();
    dependencies();
}

void AdvancedPreferencesViewController::viewDidAppear()
{
    showEditButton();
    dependencies();
}

void AdvancedPreferencesViewController::viewWillDisappear()
{
    // An edit still open is stored before the field is disabled, so leaving the pane without
    // ending edit mode keeps the typed address.
    if (m_modifiedEmail)
        textFieldChanged();
    m_textTestEmail->setEnabled(false);
    removeEditButtons();
}

void AdvancedPreferencesViewController::viewDidDisappear()
{
    // The colour panel is shared and would otherwise stay open with its colour well out of sight.
    SCColorWell::closeSharedColorPanel();
}

// Rows ------------------------------------------------------------------------------------

QString AdvancedPreferencesViewController::titleWithCount(const QString &name, qint64 count)
{
    // The count follows the whole name: put before the server part of a
    // name such as "Work / Exchange Server" it read as part of the name.
    return QStringLiteral("%1 (%2)").arg(name).arg(count);
}

QString AdvancedPreferencesViewController::nameOfContainer(const ContainerObj &container) const
{
    // Until a count has arrived the plain name is shown, as the number in the model can't be
    // relied on yet. Afterwards a container "Home" with 12 contacts reads "Home (12)".
    if (!m_knowsNumberOfContacts)
        return container.name();
    return titleWithCount(container.name(), container.numberOfContacts());
}

namespace {

void showTitle(SCButtonCheck *button, const QString &title)
{
    // The title gets what the indicator and a gap of 8 leave of the switch: with an indicator of
    // 16 pixels that is 255 - 16 - 8 = 231. The tooltip keeps the full title when it is shortened.
    const int room = switchSize.width() - button->style()->pixelMetric(QStyle::PM_IndicatorWidth) - 8;
    button->setText(button->fontMetrics().elidedText(title, Qt::ElideRight, room));
    button->setToolTip(title);
}

} // namespace

void AdvancedPreferencesViewController::buildAddressBookInput()
{
    QWidget *pane = view();
    if (!m_arraySources.empty()) {
        // The panel must be closed before the rows go, since it may still be working for a colour
        // well of one of them.
        SCColorWell::closeSharedColorPanel();
        m_arraySources.clear();
    }
    // Holding the shared pointer keeps this snapshot alive while the list and its containers are
    // used by reference below.
    const std::shared_ptr<const ContainersModel> containers = model();
    const QList<ContainerObj> &list = containers->arrayContainersAndGroups();
    for (qsizetype i = 0; i < list.size(); ++i) {
        const ContainerObj &container = list[i];
        if (container.isVdContainer())
            continue;
        auto row = std::make_unique<PrefSourceObj>();
        row->containerId = container.containerId();
        row->nameNormal = container.name();
        row->nameExtended = nameOfContainer(container);
        row->sourceType = container.sourceType();
        // The position in the model, taken before sorting. It finds the container again later,
        // whereas the tag is the position among the sorted rows; the two can differ.
        row->ind = i;
        m_arraySources.push_back(std::move(row));
    }
    QCollator collator;
    // Rows are grouped by source type, then ordered by name in the manner of the user's language.
    // The plain name is compared, so an added count does not move a row, and equal names keep
    // their model order.
    std::stable_sort(m_arraySources.begin(), m_arraySources.end(), [&collator](const auto &a, const auto &b) {
        if (a->sourceType != b->sourceType)
            return a->sourceType < b->sourceType;
        return collator.compare(a->nameNormal, b->nameNormal) < 0;
    });

    const QString hidden = Defaults::string(hiddenSourcesKey);
    const bool mailing = toolBox() && toolBox()->mailingMode();
    // The model's list also includes a container skipped above, so with one such container two
    // entries leave a single row. That row gets no colour controls, as there is nothing to tell
    // apart.
    const bool onlyOneSource = list.size() <= 2;
    for (size_t tag = 0; tag < m_arraySources.size(); ++tag) {
        PrefSourceObj &row = *m_arraySources[tag];
        const ContainerObj &container = list[row.ind];
        // The setting lists the hidden sources, not the shown ones, so a source it does not name,
        // such as a new one, starts as shown.
        const bool shown = !StoredFormats::entryExistsInList(row.containerId, hidden, StoredFormats::listSeparator);
        row.switchSource = new SCButtonCheck(QRectF(QPointF(), QSizeF(switchSize)), pane);
        showTitle(row.switchSource, row.nameExtended);
        row.switchSource->setState(shown ? 1 : 0);
        // The only source cannot be hidden.
        row.switchSource->setEnabled(!mailing && !(onlyOneSource && shown));
        // The handler captures the tag rather than the row. Tags are valid only after the sort and
        // until the next rebuild, which replaces the rows and their connections together.
        connect(row.switchSource, &QAbstractButton::clicked, this, [this, tag] { switchAddressbookChanged(qsizetype(tag)); });
        if (!onlyOneSource) {
            row.switchColor = new SCButtonCheck(QRectF(QPointF(), QSizeF(colorSwitchSize)), pane);
            row.switchColor->setState(container.showColor() ? 1 : 0);
            row.switchColor->setHidden(!shown);
            connect(row.switchColor, &QAbstractButton::clicked, this, [this, tag] { switchColorChanged(qsizetype(tag)); });
            row.colorWellSource = new SCColorWell(QRectF(QPointF(), QSizeF(colorWellSize)), pane);
            // The stored colour is set before the signal is connected, so building a row does not
            // pass for a change by the user.
            row.colorWellSource->setColor(QColor::fromRgbF(float(container.colorRed()), float(container.colorGreen()),
                                                           float(container.colorBlue()), float(container.colorAlpha())));
            row.colorWellSource->setEnabled(container.showColor());
            row.colorWellSource->setHidden(!shown);
            connect(row.colorWellSource, &SCColorWell::colorChanged, this, [this, tag] { colorWellChanged(qsizetype(tag)); });
        }
    }
    // The choice of the container for new contacts names rows by position,
    // so it is filled again whenever the rows are.
    fillPopUpOutput();
}

void AdvancedPreferencesViewController::retitleRows()
{
    const std::shared_ptr<const ContainersModel> containers = model();
    const QList<ContainerObj> &list = containers->arrayContainersAndGroups();
    for (const auto &row : m_arraySources) {
        // The model may have changed since the rows were built, so a position outside its list is
        // skipped and that row keeps its title.
        if (row->ind < 0 || row->ind >= list.size() || !row->switchSource)
            continue;
        row->nameExtended = nameOfContainer(list[row->ind]);
        showTitle(row->switchSource, row->nameExtended);
    }
}

// Counting --------------------------------------------------------------------------------

void AdvancedPreferencesViewController::determineNumberOfContacts()
{
    ToolBox *box = toolBox();
    ContactStore *store = box ? box->cnContactStore() : nullptr;
    if (!store) {
        // Without a store the count ends at once. The flag is cleared so that a later appearance
        // can try again, and countFinished() is sent just as after a real count.
        m_isDeterminingNrOfContacts = false;
        Q_EMIT countFinished();
        return;
    }
    // The worker counts this snapshot, and the same pointer travels back with the result so that
    // countArrived() can tell whether the model was replaced meanwhile.
    const std::shared_ptr<const ContainersModel> counted = model();
    QPointer<AdvancedPreferencesViewController> self(this);
    QThread *thread = QThread::create([self, store, counted] {
        const QHash<QString, qint64> counts = ContainersAndGroups::countContacts(*store, *counted);
        // Widgets and the model may be touched only on the main thread, so the result is handed
        // over there. The guarded pointer is tested there too, as the pane may be gone by then.
        runOnMain([self, counts, counted] {
            if (self)
                self->countArrived(counts, counted);
        });
    });
    // The thread object has no parent and deletes itself once its work has finished.
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

void AdvancedPreferencesViewController::countArrived(const QHash<QString, qint64> &counts,
                                                     const std::shared_ptr<const ContainersModel> &counted)
{
    // Counts of a model that was rebuilt meanwhile belong to no row.
    if (toolBox() && toolBox()->contactServices().containers().applyContactCounts(counts, counted)) {
        // Set before retitling, because nameOfContainer() adds the number only when this flag is
        // true.
        m_knowsNumberOfContacts = true;
        // The rows still fit when the model has exactly one entry more than they do, the one that
        // gets no row: 4 entries for 3 rows. Otherwise the titles are left alone, as positions
        // could point to other containers.
        if (model()->count() == qsizetype(m_arraySources.size()) + 1)
            retitleRows();
    }
    // Cleared even when the counts were refused, so that the next appearance can start a new
    // count.
    m_isDeterminingNrOfContacts = false;
    Q_EMIT countFinished();
}

// Layout ----------------------------------------------------------------------------------

double AdvancedPreferencesViewController::placeRows(double y)
{
    for (const auto &row : m_arraySources) {
        if (row->switchSource)
            PreferencesLayout::placeAt(row->switchSource, QPoint(222, int(y)));
        // The colour switch and the colour well are made together, so testing one covers both. A
        // single source has neither.
        if (row->switchColor) {
            row->switchColor->move(480, int(y));
            // The well is 25 high and the switch 14, so raising it by 6 puts their middles level:
            // in the row at 24 they lie at 30.5 and 31.
            row->colorWellSource->move(500, int(y) - 6);
        }
        y += rowStep;
    }
    return y;
}

void AdvancedPreferencesViewController::dependencies()
{
    // Nothing can be placed before the view is loaded, so an early call returns without effect.
    if (!m_labelAddressbook)
        return;
    PreferencesLayout::placeAt(m_labelAddressbook, QPoint(5, 22));
    double y = 0;
    if (hasContactAccess()) {
        m_labelNoAddressbook->hide();
        m_buttonSysPref->hide();
        m_labelOutput->show();
        m_popUpOutput->show();
        // placeRows() returns the y below the last row. Two rows stand at 24 and 48, it returns
        // 72, and y becomes 75; the total height is then 75 + 94 = 169. Without rows a fixed 51 is
        // used.
        y = m_arraySources.empty() ? 51 : placeRows(rowTop) + 3;
        PreferencesLayout::placeAt(m_labelOutput, QPoint(5, int(y)));
        m_popUpOutput->resize(m_popUpOutput->sizeHint());
        PreferencesLayout::placeAt(m_popUpOutput, QPoint(222, int(y) - 3));
    } else {
        m_labelOutput->hide();
        m_popUpOutput->hide();
        // The height must be set from the wrapped text first, as the place of the button below is
        // worked out from the size of this label.
        m_labelNoAddressbook->resize(m_labelNoAddressbook->width(),
                                     m_labelNoAddressbook->heightForWidth(m_labelNoAddressbook->width()));
        PreferencesLayout::placeAt(m_labelNoAddressbook, QPoint(20, 48));
        const double textHeight = MacBox::sizeOfLabel(m_labelNoAddressbook).height();
        // The text starts at 48. A text 40 high puts the button at 8 + 40 + 48 = 96, which leaves
        // a gap of 8; a text of up to 30 uses the fixed 68.
        y = textHeight > 30 ? 8 + textHeight + 48 : 68;
        PreferencesLayout::placeAt(m_buttonSysPref, QPoint((int(usedWidth()) - m_buttonSysPref->width()) / 2, int(y)));
    }
    PreferencesLayout::placeAt(m_line1, QPoint(27, int(y) + 36));
    PreferencesLayout::placeAt(m_labelTestEmail, QPoint(5, int(y) + 58));
    PreferencesLayout::placeAt(m_textTestEmail, QPoint(222, int(y) + 56));
    setUsedHeight(y + 94);
    view()->resize(int(usedWidth()), int(usedHeight()));
}

// Showing, hiding and colouring sources -----------------------------------------------------

QString AdvancedPreferencesViewController::hiddenSourcesShowing(const QString &hidden, const QString &containerId)
{
    // Shown means taken off the list. With A and B hidden, showing A leaves B; an id that is not
    // listed returns the text unchanged.
    QStringList entries = StoredFormats::splitEntries(hidden, StoredFormats::listSeparator);
    const qsizetype at = entries.indexOf(containerId);
    if (at < 0)
        return hidden;
    entries.removeAt(at);
    return entries.join(StoredFormats::listSeparator);
}

QString AdvancedPreferencesViewController::hiddenSourcesHiding(const QString &hidden, const QString &containerId)
{
    // An id is added only once, so hiding a hidden source again changes nothing. The first id
    // stands without a separator: hiding A, then B, gives A, the separator and B.
    if (StoredFormats::entryExistsInList(containerId, hidden, StoredFormats::listSeparator))
        return hidden;
    return hidden.isEmpty() ? containerId : hidden + StoredFormats::listSeparator + containerId;
}

void AdvancedPreferencesViewController::switchAddressbookChanged(qsizetype tag)
{
    SCColorWell::closeSharedColorPanel();
    if (tag < 0 || tag >= qsizetype(m_arraySources.size()))
        return;
    PrefSourceObj &row = *m_arraySources[size_t(tag)];
    // The new state is read back from the switch, and the stored list is brought into line with
    // it.
    const bool on = row.switchSource && row.switchSource->state() == 1;
    const QString hidden = Defaults::string(hiddenSourcesKey);
    SettingsChanges::writeText(hiddenSourcesKey, on ? hiddenSourcesShowing(hidden, row.containerId)
                                                   : hiddenSourcesHiding(hidden, row.containerId));
    // The colour controls follow the source: a hidden one does not show them, but its colour
    // settings stay as they are.
    if (row.switchColor)
        row.switchColor->setHidden(!on);
    if (row.colorWellSource)
        row.colorWellSource->setHidden(!on);
    ToolBox *box = toolBox();
    if (!box)
        return;
    // Only a source that comes back asks for the containers to be refreshed. The request must be
    // set before handleLoadLaunch(), which starts the work that is to see it.
    if (on)
        box->setRefreshContainersInLoad(true);
    SettingsChanges::handleLoadLaunch(*box);
}

void AdvancedPreferencesViewController::switchColorChanged(qsizetype tag)
{
    SCColorWell::closeSharedColorPanel();
    ToolBox *box = toolBox();
    if (!box || tag < 0 || tag >= qsizetype(m_arraySources.size()))
        return;
    PrefSourceObj &row = *m_arraySources[size_t(tag)];
    const bool on = row.switchColor && row.switchColor->state() == 1;
    // The model is changed first and the setting written next, so both hold the new value when the
    // table is reloaded at the end.
    box->contactServices().containers().setShowColor(row.containerId, on);
    SettingsChanges::writeInteger(ContainersAndGroups::colorActiveKeyPrefix + row.containerId, on ? 1 : 0);
    // Without colour the well is disabled but keeps its colour for when the switch is turned on
    // again.
    if (row.colorWellSource)
        row.colorWellSource->setEnabled(on);
    SettingsChanges::handleReloadTableView(*box);
}

void AdvancedPreferencesViewController::colorWellChanged(qsizetype tag)
{
    ToolBox *box = toolBox();
    if (!box || tag < 0 || tag >= qsizetype(m_arraySources.size()))
        return;
    PrefSourceObj &row = *m_arraySources[size_t(tag)];
    if (!row.colorWellSource)
        return;
    // The chosen colour may be given in another colour model, so it is converted before its red,
    // green and blue parts are read.
    const QColor color = row.colorWellSource->color().toRgb();
    const double red = color.redF();
    const double green = color.greenF();
    const double blue = color.blueF();
    const double alpha = color.alphaF();
    const QString id = row.containerId;
    // Changes go through changeModel(), since model() gives out a constant snapshot. The container
    // is found by its id, not by the row's position, which may no longer fit.
    box->contactServices().containers().changeModel([&](QList<ContainerObj> &containers) {
        for (ContainerObj &container : containers) {
            if (container.containerId() != id)
                continue;
            container.setColorRed(red);
            container.setColorGreen(green);
            container.setColorBlue(blue);
            container.setColorAlpha(alpha);
        }
    });
    // Stored as a list in the fixed order red, green, blue, alpha, under a key of its own for each
    // container.
    Defaults::setObject(ContainersAndGroups::colorKeyPrefix + id,
                        QVariantList{single(red), single(green), single(blue), single(alpha)});
    Defaults::synchronize();
    SettingsChanges::handleReloadTableView(*box);
}

// The container for new contacts ------------------------------------------------------------

void AdvancedPreferencesViewController::fillPopUpOutput()
{
    if (!m_popUpOutput)
        return;
    m_popUpOutput->clear();
    ToolBox *box = toolBox();
    QString used;
    QStringList excluded;
    if (box) {
        const ContainerSupport &support = box->contactServices().containerSupport();
        used = support.usedContainerId();
        excluded = {support.facebookAddressbookId(), support.linkedInAddressbookId()};
    }
    bool hasExcluded = false;
    for (size_t tag = 0; tag < m_arraySources.size(); ++tag) {
        const PrefSourceObj &row = *m_arraySources[tag];
        // The two ids in the excluded list are not offered as a target for new contacts. The test
        // for an empty id matters because an excluded id may itself be empty and would then drop a
        // row without an id.
        if (!row.containerId.isEmpty() && excluded.contains(row.containerId)) {
            hasExcluded = true;
            continue;
        }
        // The entry carries its tag, because its position differs from the row's once a row was
        // left out: with row 0 excluded, entry 0 belongs to row 1.
        m_popUpOutput->addItem(row.nameNormal, qint64(tag));
        // If no row matches the container in use, the combo box stays on the first entry it was
        // given.
        if (row.containerId == used)
            m_popUpOutput->setCurrentIndex(m_popUpOutput->count() - 1);
    }
    // After an exclusion the choice is enabled only if at least two entries remain: 3 rows less 1
    // can be chosen from, 2 rows less 1 can't. Without an exclusion it is enabled whatever the
    // number.
    m_popUpOutput->setEnabled(!hasExcluded || m_popUpOutput->count() > 1);
}

void AdvancedPreferencesViewController::popUpOutputChanged(int index)
{
    ToolBox *box = toolBox();
    const qint64 tag = m_popUpOutput->itemData(index).toLongLong();
    if (!box || tag < 0 || tag >= qint64(m_arraySources.size()))
        return;
    const QString containerId = m_arraySources[size_t(tag)]->containerId;
    // The container in use is set before the list is filled again, because fillPopUpOutput() asks
    // for it to select the entry.
    box->contactServices().containerSupport().setUsedContainerId(containerId);
    SettingsChanges::writeText(QStringLiteral("containerId"), containerId);
    fillPopUpOutput();
}

void AdvancedPreferencesViewController::buttonSysPrefPressed()
{
    MacBox::openContactsPrivacyPane();
}

// Test address and edit mode ------------------------------------------------------------------

void AdvancedPreferencesViewController::edit()
{
    switchToDoneButton();
    // A disabled field can't take the focus, so it is enabled first.
    m_textTestEmail->setEnabled(true);
    m_textTestEmail->setFocus();
}

void AdvancedPreferencesViewController::done()
{
    // Stored before the field is disabled. This clears the flag, so a loss of focus that follows
    // does not store the address a second time.
    if (m_modifiedEmail)
        textFieldChanged();
    switchToEditButton();
    m_textTestEmail->setEnabled(false);
}

void AdvancedPreferencesViewController::textFieldChanged()
{
    QString address = TextUtils::truncate(m_textTestEmail->text());
    // A cleared field falls back to the default address, which is also shown, so the field and the
    // setting agree.
    if (address.isEmpty()) {
        address = defaultTestEmailAddress;
        m_textTestEmail->setText(address);
    }
    SettingsChanges::writeText(testEmailKey, address);
    m_modifiedEmail = false;
}
