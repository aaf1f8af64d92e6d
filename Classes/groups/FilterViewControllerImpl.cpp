/*
 * Runs the selection list of the filter dialog: m_model holds the rows and the choice, and this
 * class shows them in a list view and feeds clicks back. A changed choice goes through a snapshot,
 * the change in the model, a redraw and applyChange, which stores it and then informs the
 * receiver, or restores the snapshot when storing fails. Editing group names is a state of its
 * own, entered by edit and left by cancel or save through leaveEditing. Several flags, such as
 * m_reloading, m_blockJump and m_isSaving, keep focus changes caused by the code from being taken
 * for the user's.
 */
#include "groups/FilterViewControllerImpl.h"

#include "contacts/ContactServices.h"
#include "contacts/ContainersAndGroups.h"
#include "contacts/ContainerSupport.h"
#include "contacts/EmptySourceCounts.h"
#include "contacts/VdGroups.h"
#include "core/GlobalLoc.h"
#include "core/StoredFormats.h"
#include "core/ToolBox.h"
#include "export/ExportFieldCatalogue.h"
#include "foundation/Defaults.h"
#include "groups/FilterCell.h"
#include "groups/FilterDelegate.h"
#include "groups/FilterGeometry.h"
#include "groups/FilterMailingStore.h"
#include "groups/FilterMode.h"
#include "groups/FilterToolBarController.h"
#include "groups/FilterWindowSizer.h"
#include "groups/GroupEditing.h"
#include "groups/GroupManagement.h"
#include "kit/KitButton.h"
#include "kit/KitFont.h"
#include "kit/KitHostView.h"
#include "kit/KitImage.h"
#include "kit/KitImageView.h"
#include "kit/KitLabel.h"
#include "kit/KitTextField.h"
#include "kit/KitWindow.h"
#include "core/ListArea.h"
#include "controls/ListView.h"
#include "controls/PaletteColor.h"
#include "controls/SCButtonCheck.h"
#include "controls/SCScroller.h"
#include "ui/AlertSheet.h"

#include <QComboBox>
#include <QFontMetricsF>
#include <QMainWindow>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// Tags by which configureCell, showTick and fillBadge find the subviews that
// tableViewCellForRowAtIndexPath put into a cell. Not every mode's cell holds them all: the badge,
// its anchor and the icon are made for modes up to FilterModeMailingState, and the state icon for
// that mode alone, which is why the lookups are tested for null.
enum CellTag : qint64 { TagLabel = 1, TagAnchor = 2, TagBadge = 3, TagIcon = 4, TagStateIcon = 9 };
// The same number as TagLabel, without a clash: it is looked up inside m_buttonHideUsage and not
// inside a cell.
constexpr qint64 usageChevronTag = 1;

const QString &listSeparator = StoredFormats::listSeparator;

QString loc(const char *key)
{
    return GlobalLoc::localized(QString::fromLatin1(key));
}

KitColor grey(double white)
{
    return KitColor::fromComponents(white, white, white, 1);
}

const KitColor &usageTitleColour()
{
    static const KitColor colour = KitColor::fromComponents(0.298, 0.3373, 0.4235, 1);
    return colour;
}

} // namespace

// Only takes over the links; the rows and the views are made in viewDidLoad. The mailing mode
// copied into the model is the one at opening, while edit asks the toolbox again.
FilterViewControllerImpl::FilterViewControllerImpl(qint64 mode, const Links &links, QObject *parent)
    : KitViewController(parent)
    , m_model(mode)
    , m_links(links)
    , m_toolBox(links.toolBox)
    , m_nsWindow(links.nsWindow)
    , m_kitView(links.kitView)
{
    if (m_toolBox)
        m_model.mailingMode = m_toolBox->mailingMode();
}

FilterViewControllerImpl::~FilterViewControllerImpl()
{
    // Nothing of this opening stays in the shared window or the shared object.
    if (m_toolBox && m_toolBox->filterViewController() == this)
        m_toolBox->setFilterViewController(nullptr);
    // These controls were created on the host view and not on this controller, so they would stay
    // in the window after it. Deleting one that was not made, or is already gone, does nothing.
    for (QWidget *control : {static_cast<QWidget *>(m_scrollerVertical.data()),
                             static_cast<QWidget *>(m_buttonCombine.data()),
                             static_cast<QWidget *>(m_buttonInvert.data()),
                             static_cast<QWidget *>(m_buttonInfoCombined.data()),
                             static_cast<QWidget *>(m_buttonInfoInvert.data())})
        delete control;
    // The list is detached before the rows are cleared, so it cannot ask this object for rows that
    // no longer exist.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
    // The rows take their name fields and pop-ups with them.
    m_model.arraySourceObjects.clear();
}

// Building -------------------------------------------------------------------------

FilterModel::Environment FilterViewControllerImpl::environment() const
{
    // Gathers what the model needs from outside as plain values and functions, so the model does
    // not have to reach for the toolbox itself.
    FilterModel::Environment env;
    env.localized = [](const QString &key) { return GlobalLoc::localized(key); };
    env.textLabel = [](const QString &label) { return SharedBox::textLabel(label); };
    env.exportFieldName = [](const QString &key) { return ExportFieldCatalogue::exportFieldName(key); };
    env.hiddenSources = Defaults::string(QStringLiteral("settingsHiddenSources"));
    // Without a toolbox the texts and the hidden sources are still filled in, while the store, the
    // containers and the counts keep their defaults.
    if (!m_toolBox)
        return env;
    ContactServices *services = &m_toolBox->contactServices();
    env.storeAvailable = m_toolBox->cnContactStore() != nullptr;
    env.containers = services->containers().arrayContainersAndGroups();
    // The function holds a bare pointer to the toolbox's services, so an environment must not be
    // used longer than the toolbox lives.
    env.emptyCount = [services](const QString &id) { return services->emptySourceCounts().countOf(id); };
    return env;
}

// Marks the rows with the choice kept from before, so it has to run after buildRows. The group
// list and the mailing states come from the user defaults, and a mailing's groups and labels from
// the database under its run number. For the assign, export and print modes nothing is read here.
void FilterViewControllerImpl::readStoredChoice(const FilterModel::Environment &env)
{
    const qint64 mode = m_model.parmFilter;
    if (mode == FilterModeGroups) {
        // Four settings make up this choice: the labels, the combined groups, the inverted number
        // and the combine switch. The switch has a key of its own, made from the combined key with
        // "On" behind it.
        m_model.setStoredSettings(Defaults::string(m_model.keyLabels), Defaults::string(m_model.keyCombined),
                                  Defaults::integer(m_model.keyInverted),
                                  Defaults::integer(m_model.keyCombined + QStringLiteral("On")) == 1);
    } else if (mode == FilterModeMailingState) {
        m_model.setStoredSettings(Defaults::string(m_model.keyLabels), QString(), 0, false);
    } else if (mode == FilterModeMailingGroups || mode == FilterModeMailingLabels) {
        const FilterMailingStore store(m_toolBox ? m_toolBox->database() : nullptr);
        QString stored;
        QString error;
        const FilterMailingStore::Column column =
            mode == FilterModeMailingGroups ? FilterMailingStore::Column::Groups : FilterMailingStore::Column::Labels;
        if (!store.read(column, m_model.parmMailingRunNr, &stored, &error)) {
            // Rows built from nothing would overwrite the stored choice with
            // the first click, so the list takes no clicks.
            alert(GlobalLoc::text(QStringLiteral("Error")),
                  GlobalLoc::localized(QStringLiteral("groups-mailing-not-read")).arg(error));
            // The lock reaches further than the list: storeChoice refuses to write, and the
            // select-all control, the default fields and the pop-ups change nothing either.
            m_tableViewLocked = true;
        }
        if (mode == FilterModeMailingGroups)
            m_model.setStoredMailingGroups(stored);
        else
            m_model.setStoredMailingLabels(stored, env);
    }
}

// Makes the name field of one row. The field belongs to the row and not to a cell, so its text
// outlasts a reload of the list. It goes into m_parking first, which therefore has to exist before
// attachWidgets runs. The width leaves 114 points for the columns on the right: a view of 320
// gives a field of 206.
KitTextField *FilterViewControllerImpl::allocTextField(const QString &name)
{
    const double rowHeight = m_toolBox ? m_toolBox->heightFilterRow() : 37;
    auto *field = new KitTextField(QRectF(12, 0, view()->frame().width() - 114, rowHeight));
    field->setText(name);
    if (m_toolBox)
        field->setFont(m_toolBox->fontDefault());
    field->setAdjustsFontSizeToFitWidth(true);
    const bool dark = m_toolBox && m_toolBox->darkMode();
    field->setBackgroundColor(dark ? KitColor::fromComponents(0.1, 0.1, 0.1, 0.9)
                                   : KitColor::fromComponents(0.9, 0.9, 0.9, 0.1));
    field->setTextColor(dark ? KitColor(Qt::white) : KitColor(Qt::black));
    field->setDelegate(this);
    field->setAutocorrection(false);
    // Parked until a cell shows it.
    m_parking->addSubview(field);
    return field;
}

// Makes the pop-up for how a group's members are addressed. The entries stand in the order of the
// row's values 1 to 3, so the index is the value less one.
QComboBox *FilterViewControllerImpl::allocPopupToCcBcc()
{
    auto *popup = new QComboBox(m_kitView);
    const QString bccShort = GlobalLoc::localized(QStringLiteral("person-bcc-short"));
    // A text without a translation comes back as its own key; the long form is then used in place
    // of the short one.
    popup->addItems({loc("person-to"), loc("person-cc"),
                     bccShort == QLatin1String("person-bcc-short") ? loc("person-bcc") : bccShort});
    popup->setFocusPolicy(Qt::NoFocus);
    popup->adjustSize();
    // Narrower than Qt's own size by 25, but at least 40: a width of 90 becomes 65, and one of 60
    // becomes 40 and not 35.
    popup->resize(std::max(40, popup->width() - 25), popup->height());
    popup->hide();
    // The activated signal comes only from a choice by the user. Setting the index in code, as
    // attachWidgets and applyChange do, therefore does not count as a change.
    connect(popup, qOverload<int>(&QComboBox::activated), this,
            [this, popup](int index) { popupToCcBccChanged(popup, index); });
    return popup;
}

// Gives each row the widget its mode needs and passes over rows that already have one. It can
// therefore be called again whenever editing has added entries, without losing text typed into the
// older fields.
void FilterViewControllerImpl::attachWidgets()
{
    const qint64 mode = m_model.parmFilter;
    for (const FilterSourceObj &source : std::as_const(m_model.arraySourceObjects)) {
        for (const FilterSourceObj::Row &row : source.arrayGroups()) {
            if (mode == FilterModeMailingGroups && !row->popupSend()) {
                row->setPopupSend(allocPopupToCcBcc());
                // Values outside 1 to 3 are brought into range before they become an index: 0
                // selects the first entry, 2 the second and 7 the third.
                row->popupSend()->setCurrentIndex(int(std::clamp<qint64>(row->toCcBcc(), 1, 3) - 1));
            } else if (mode == FilterModeGroups && !row->without() && !row->textField()) {
                row->setTextField(allocTextField(row->nameGroup()));
                // A group with members shows its stored name as the placeholder once its field is
                // emptied; a group without members shows none.
                if (row->countMembers() > 0)
                    row->textField()->setPlaceholder(row->nameGroup());
            }
        }
    }
}

// Builds the dialog once, in an order the steps depend on. The parking view comes before the name
// fields, the rows before the stored choice that marks them, and both before the list that shows
// them.
void FilterViewControllerImpl::viewDidLoad()
{
    KitView *root = view();
    const qint64 mode = m_model.parmFilter;
    if (m_kitView) {
        root->setFrame(QRectF(QPointF(), m_kitView->kitWindow()->frame().size()));
        m_scrollerVertical = new SCScroller(QRectF(root->frame().width() - 15, 0, 15, root->frame().height()),
                                            m_kitView);
        m_scrollerVertical->viewBackAlways()->setParent(m_kitView);
        m_scrollerVertical->viewBackAlways()->show();
        m_scrollerVertical->raise();
        connect(m_scrollerVertical, &SCScroller::scrollerAction, this, [this] { scrollerVerticalChanged(); });
    }
    m_parking = new KitView(QRectF(0, 0, 1, 1));
    m_parking->setHidden(true);
    root->addSubview(m_parking);

    m_usageSmall = Defaults::integer(QStringLiteral("usageSmall")) == 1;
    m_suspendTableReload = false;
    if (m_links.toolBar) {
        m_links.toolBar->visibleButtonCancel(QStringLiteral("0"));
        m_links.toolBar->visibleButtonRight(QStringLiteral("0"));
    }
    // makeVisibleSelectAll returns when nothing changes, so the flag is first set to the opposite
    // to make the hiding go through.
    m_isSelectAllVisible = true;
    makeVisibleSelectAll(false);

    if (mode == FilterModeGroups) {
        m_labelNoGroups = new KitLabel(QRectF(10, 12, 280, 34));
        m_labelNoGroups->setText(loc("filter-no-groups"));
        m_labelNoGroups->setNumberOfLines(0);
        m_labelNoGroups->setBackgroundColor(KitColor(Qt::transparent));
        m_labelNoGroups->setFont(KitFont::systemFont(15));
        root->addSubview(m_labelNoGroups);
        if (!m_model.parmPreventEdit)
            handleTextButtonRight();
    } else if (mode == FilterModeMailingState) {
        // The counts are asked for before the rows are built, so that the badges can show them
        // from the first load on if they arrive at once.
        if (m_links.parmDelegate)
            m_links.parmDelegate->filterMailingCount();
    } else if (FilterModes::hasDefaultFields(mode) && m_links.toolBar) {
        m_links.toolBar->visibleButtonRight(QStringLiteral("1"));
    }

    const FilterModel::Environment env = environment();
    // The rows are made first and then marked from the stored choice. attachWidgets comes after
    // that because the pop-ups take their index from the marked rows. createTableView is last,
    // since it reads the number of sources and the lock that a failed read may have set.
    m_model.buildRows(env);
    readStoredChoice(env);
    attachWidgets();
    m_model.finishOpening();
    createTableView();

    // In these two modes the select-all control stays hidden, as it was left above.
    if (mode != FilterModeAssign && mode != FilterModeMailingLabels)
        handleChangeAllButtons();
    if (mode == FilterModeGroups) {
        buildUsagePanel();
        // Combining and inverting are offered from two rows on, so with one row or none the whole
        // panel stays out of sight.
        if (m_model.numberOfRows <= 1)
            usageObjectsHidden(true);
        handleUsageHide();
        m_model.buildHiddenLabels();
        updateCombineSwitch();
        // Before any source is known (no access, no model yet) the stored
        // lists are kept rather than replaced by an empty choice.
        if (!m_model.arraySourceObjects.isEmpty())
            storeChoice();
    }
    arrangeFilter();
    if (m_labelNoGroups) {
        m_labelNoGroups->raise();
        m_labelNoGroups->setHidden(!m_model.showsNoGroupsNotice());
    }
    changeThemeFilter();

    if (mode == FilterModeGroups && m_toolBox && m_toolBox->addGroupMode()) {
        // The request to add a group holds for one opening, so it is cleared before it is carried
        // out. edit runs last because it changes the finished list, toolbar and layout.
        m_toolBox->setAddGroupMode(false);
        edit();
    }
}

void FilterViewControllerImpl::createTableView()
{
    KitView *root = view();
    const qint64 mode = m_model.parmFilter;
    const double rowHeight = m_toolBox ? m_toolBox->heightFilterRow() : 37;
    const double netHeight = m_toolBox ? m_toolBox->smallNetHeight() : 367;
    m_tableView = new ListView(QRectF(5, 0, root->frame().width() - 10, netHeight), ListView::StylePlain);
    m_tableView->setAllowsSelectionDuringEditing(true);
    m_tableView->setSectionHeaderHeight(3);
    m_tableView->setRowHeight(rowHeight);
    // The list view's editing state and the model's are two different things. Ordered modes keep
    // the list in editing all the time for its move buttons, while m_model.isEditing stands for
    // the editing of group names and stays false here. For the same reason selection during
    // editing was allowed above.
    if (FilterModes::isOrdered(mode)) {
        m_tableView->setEditing(true);
        m_model.isEditing = false;
    }
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->setBackgroundColor(KitColor(Qt::transparent));
    m_tableView->setShowsVerticalScrollIndicator(false);
    m_tableView->setAddHeaderPos(QPointF(10, 0));
    if (m_tableViewLocked)
        m_tableView->setAllowsSelection(false);
    KitEdgeInsets inset;
    // With two or more filled sources the list starts with a section title and is pulled up by 10,
    // otherwise by 5.
    if (mode == FilterModeGroups)
        inset.top = m_model.numberOfNotEmptySourceObjects() > 1 ? -10 : -5;
    else if (mode == FilterModeMailingLabels)
        inset.top = 7;
    else if (mode == FilterModeMailingState) {
        inset.top = -10;
        m_tableView->setScrollEnabled(false);
    }
    m_tableView->setContentInset(inset);
    // The pop-ups lie on the host view and not in the cells, so they do not scroll with their rows
    // and have to be placed again after each move.
    connect(m_tableView, &KitScrollView::didScroll, this, [this] {
        updateScroller();
        if (m_model.parmFilter == FilterModeMailingGroups && m_model.parmMailingType == 2)
            handlePopupSend();
    });
    root->addSubview(m_tableView);

    if (mode == FilterModeAssign) {
        auto *header = new KitView(QRectF(0, 0, 320, 10));
        auto *label = new KitLabel(QRectF(10, 5, 300, 20));
        label->setText(loc("filter-select"));
        label->setFont(KitFont::systemFont(14));
        label->setNumberOfLines(0);
        label->setLineBreakMode(KitLabel::WordWrap);
        label->setBackgroundColor(KitColor(Qt::transparent));
        if (m_toolBox && m_toolBox->language() == QLatin1String("ar"))
            label->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setTextColor(m_toolBox && m_toolBox->darkMode() ? KitColor(Qt::gray) : usageTitleColour());
        // The text is measured at the width it will have, 300, with a height that sets no limit.
        // Rounding up keeps the last line whole: 33.4 gives a label of 34 and a header of 44.
        const double height = std::ceil(label->sizeThatFits(QSizeF(300, 9999)).height());
        label->setFrame(QRectF(10, 5, 300, height));
        header->setFrame(QRectF(0, 0, 320, height + 10));
        header->addSubview(label);
        m_tableView->setTableHeaderView(header);
    } else {
        handleHeader();
    }
    m_tableView->reloadData();
}

// Puts an empty strip of 10 points above the rows. edit takes it away and leaveEditing calls this
// again to bring it back.
void FilterViewControllerImpl::handleHeader()
{
    const qint64 mode = m_model.parmFilter;
    if (!m_tableView
        || (mode != FilterModeGroups && mode != FilterModeMailingGroups && mode != FilterModeMailingState))
        return;
    auto *header = new KitView(QRectF(0, 0, 320, 10));
    header->setBackgroundColor(KitColor(Qt::transparent));
    m_tableView->setTableHeaderView(header);
}

// Creates the panel with the combine and invert switches below the group list. The frames given
// here are provisional, since arrangeFilter sets the final ones. It has to run after
// readStoredChoice, because the invert box starts from the stored value held in the model.
void FilterViewControllerImpl::buildUsagePanel()
{
    KitView *root = view();
    const double big = m_toolBox ? m_toolBox->usageHeightBig() : 78;
    const double netHeight = m_toolBox ? m_toolBox->smallNetHeight() : 367;
    m_viewSplitLine1 = new KitView;
    m_viewSplitLine1->setBackgroundColor(PaletteColor::darkGrayColor());
    root->addSubview(m_viewSplitLine1);
    m_viewUsage = new KitView(QRectF(0, netHeight - 40, root->frame().width(), 40));
    auto *line = new KitView(QRectF(0, 0, 500, 1));
    line->setBackgroundColor(PaletteColor::darkGrayColor());
    m_viewUsage->addSubview(line);
    root->addSubview(m_viewUsage);
    m_labelUsage = new KitLabel(QRectF(0, netHeight, root->frame().width(), 18));
    // The blanks before the word keep room for the chevron of the button.
    m_labelUsage->setText(QStringLiteral("    ") + loc("filter-usage"));
    m_labelUsage->setTextAlignment(Qt::AlignCenter);
    root->addSubview(m_labelUsage);
    m_buttonHideUsage = new KitButton;
    // The chevron stands before the word, in the label's leading blanks; as
    // the button's own image it sat centred over the word.
    auto *chevron = new KitImageView(QRectF(5, 5, 12, 8));
    chevron->setTag(usageChevronTag);
    chevron->setUserInteractionEnabled(false);
    m_buttonHideUsage->addSubview(chevron);
    m_buttonHideUsage->addTarget(KitControl::TouchUpInside, [this](KitControl *) { buttonHideUsagePressed(); });
    root->addSubview(m_buttonHideUsage);
    Q_UNUSED(big);

    // The check boxes and help buttons are Qt widgets and need the host view as their parent.
    // Without one the panel exists without them, which is why later code tests each for null.
    if (!m_kitView)
        return;
    m_buttonCombine = new SCButtonCheck(QRectF(10, 0, 180, 18), m_kitView);
    m_buttonCombine->setText(loc("filter-combined"));
    m_buttonCombine->setHidden(m_usageSmall);
    m_model.combinedOn = Defaults::integer(m_model.keyCombined + QStringLiteral("On")) == 1;
    m_buttonCombine->setState(m_model.combinedOn ? 1 : 0);
    connect(m_buttonCombine, &QCheckBox::clicked, this, [this] { switchChanged(m_buttonCombine); });
    m_buttonInvert = new SCButtonCheck(QRectF(10, 0, 180, 18), m_kitView);
    m_buttonInvert->setText(loc("filter-inverted"));
    m_buttonInvert->setHidden(m_usageSmall);
    m_buttonInvert->setState(m_model.oldInverted == 1 ? 1 : 0);
    connect(m_buttonInvert, &QCheckBox::clicked, this, [this] { switchChanged(m_buttonInvert); });
    m_buttonInvert->raise();
    // The tag ties a button to its text in buttonInfoPressed: 1 explains combining, 2 inverting.
    // The buttons take no keyboard focus, so a click on one does not pull it away from another
    // field.
    const auto helpButton = [this](qint64 tag) {
        auto *button = new QPushButton(QStringLiteral("?"), m_kitView);
        button->setFixedSize(24, 24);
        button->setFocusPolicy(Qt::NoFocus);
        button->setToolTip(loc(tag == 1 ? "filter-combined" : "filter-inverted"));
        connect(button, &QPushButton::clicked, this, [this, tag] { buttonInfoPressed(tag); });
        return button;
    };
    m_buttonInfoCombined = helpButton(1);
    m_buttonInfoCombined->hide();
    m_buttonInfoInvert = helpButton(2);
}

// Shows or hides the panel's parts together. The combine box is not among them, and a collapsed
// panel is not considered. arrangeFilter settles both, and viewDidLoad, edit and leaveEditing all
// run it after this.
void FilterViewControllerImpl::usageObjectsHidden(bool hidden)
{
    for (KitView *v : {m_viewUsage, m_viewSplitLine1, static_cast<KitView *>(m_labelUsage),
                       static_cast<KitView *>(m_buttonHideUsage)}) {
        if (v)
            v->setHidden(hidden);
    }
    for (QWidget *w : {static_cast<QWidget *>(m_buttonInvert.data()), static_cast<QWidget *>(m_buttonInfoCombined.data()),
                       static_cast<QWidget *>(m_buttonInfoInvert.data())}) {
        if (w)
            w->setHidden(hidden);
    }
}

// Brings the chevron, the combine help and the colour of the panel's title in line with the
// present state. The one test at the start covers the title label too, since buildUsagePanel makes
// it before the button.
void FilterViewControllerImpl::handleUsageHide()
{
    if (!m_buttonHideUsage)
        return;
    if (auto *chevron = qobject_cast<KitImageView *>(m_buttonHideUsage->viewWithTag(usageChevronTag)))
        chevron->setImage(KitImage::named(m_usageSmall ? QStringLiteral("usageUp") : QStringLiteral("usageDown")));
    if (m_buttonInfoCombined)
        m_buttonInfoCombined->setHidden(m_usageSmall || m_model.numberOfRows < 2 || m_model.isEditing);
    const bool dark = m_toolBox && m_toolBox->darkMode();
    // A collapsed panel hides its switches, so the title turns red while combining or inverting is
    // on. Otherwise the user would not see why the list of contacts is different.
    if (m_usageSmall && (m_model.combineSwitchShowsOn() || m_model.retInverted == 1))
        m_labelUsage->setTextColor(KitColor(Qt::red));
    else
        m_labelUsage->setTextColor(dark ? KitColor(Qt::gray) : usageTitleColour());
}

// Applying -------------------------------------------------------------------------

void FilterViewControllerImpl::alert(const QString &title, const QString &message)
{
    if (m_toolBox)
        m_toolBox->alertTitle(title, message, QString());
}

// Writes the choice where its mode keeps it and tells whether it was kept. The two mailing modes
// write the displayed labels to the database and are the only ones that can fail. The others write
// the hidden labels to the user defaults, and a mode with an empty key stores nothing and still
// reports success.
bool FilterViewControllerImpl::storeChoice()
{
    const qint64 mode = m_model.parmFilter;
    if (mode == FilterModeMailingGroups || mode == FilterModeMailingLabels) {
        // The list is locked because the stored choice could not be read; writing now would
        // replace it with one built from nothing.
        if (m_tableViewLocked)
            return false;
        const FilterMailingStore store(m_toolBox ? m_toolBox->database() : nullptr);
        QString error;
        const FilterMailingStore::Column column =
            mode == FilterModeMailingGroups ? FilterMailingStore::Column::Groups : FilterMailingStore::Column::Labels;
        if (!store.write(column, m_model.parmMailingRunNr, m_model.retDisplayLabels, &error)) {
            alert(GlobalLoc::text(QStringLiteral("Error")),
                  GlobalLoc::localized(QStringLiteral("groups-mailing-not-saved")).arg(error));
            return false;
        }
        return true;
    }
    if (!m_model.keyLabels.isEmpty()) {
        StoredFormats::writeUserDefaultsStringValue(m_model.keyLabels, m_model.retHiddenLabels);
        if (mode == FilterModeGroups)
            StoredFormats::writeUserDefaultsStringValue(m_model.keyCombined, m_model.retCombined);
        Defaults::synchronize();
    }
    return true;
}

// Tells the receiver of the new choice. The field, address and mailing modes hand the labels over
// with a word that names the change. The group and mailing-state modes pass no value, so their
// choice has to be in the user defaults before this is called.
void FilterViewControllerImpl::handleApply()
{
    FilterDelegate *receiver = m_links.parmDelegate;
    if (!receiver)
        return;
    switch (m_model.parmFilter) {
    case FilterModeMailingGroups:
        receiver->controlBackWithValue(QStringLiteral("groupsChanged"), m_model.retDisplayLabels);
        break;
    case FilterModeMailingLabels:
        receiver->controlBackWithValue(QStringLiteral("aonChanged"), m_model.retDisplayLabels);
        break;
    case FilterModeExportFields:
    case FilterModePrintFieldsPerson:
    case FilterModePrintFieldsCompany:
        receiver->controlBackWithValue(QStringLiteral("fieldsChanged"), m_model.retDisplayLabels);
        break;
    case FilterModeExportAddresses:
        receiver->controlBackWithValue(QStringLiteral("addressesChanged"), m_model.retDisplayLabels);
        break;
    case FilterModeGroups:
    case FilterModeMailingState:
        receiver->applyFilter();
        break;
    default:
        break;
    }
}

// The end of the path for a changed choice. The snapshot must have been taken before the model was
// touched. The hidden labels are built first because storeChoice writes them, and the receiver is
// told last, when the choice is safely stored.
void FilterViewControllerImpl::applyChange(const FilterModel::Snapshot &before)
{
    m_model.buildHiddenLabels();
    updateCombineSwitch();
    if (!storeChoice()) {
        // What the list shows is what is stored: the change is taken back,
        // and nobody hears of a choice that was not kept.
        m_model.restore(before);
        // A pop-up keeps an index of its own that the restored model does not reach, so it is set
        // back by hand. Only the mailing modes can get here, and of those only the groups have
        // pop-ups.
        if (m_model.parmFilter == FilterModeMailingGroups) {
            for (const FilterSourceObj &source : std::as_const(m_model.arraySourceObjects)) {
                for (const FilterSourceObj::Row &row : source.arrayGroups()) {
                    if (QComboBox *popup = row->popupSend())
                        popup->setCurrentIndex(int(std::clamp<qint64>(row->toCcBcc(), 1, 3) - 1));
                }
            }
        }
        handleChangeAllButtons();
        reloadList();
        return;
    }
    handleApply();
}

void FilterViewControllerImpl::updateCombineSwitch()
{
    if (m_model.parmFilter != FilterModeGroups || !m_buttonCombine)
        return;
    m_buttonCombine->setEnabled(m_model.combineEnabled);
    m_buttonCombine->setState(m_model.combineSwitchShowsOn() ? 1 : 0);
    // The title of a collapsed panel shows by its colour whether combining is on, so it has to
    // follow the switch.
    if (m_usageSmall)
        handleUsageHide();
}

void FilterViewControllerImpl::reloadList()
{
    if (!m_tableView)
        return;
    // Rebuilding the rows hides the cell of a name field that has the
    // keyboard focus, and Qt then hands the focus on from field to field.
    // Those passages are not the user editing: they are ignored, and the
    // field gets the focus back once its row is shown again, so typing goes
    // on where it was.
    if (m_reloading) {
        // A reload asked for while another is running only redraws. The outer call still holds the
        // focused field and will clear the flag.
        m_tableView->reloadData();
        return;
    }
    m_reloading = true;
    // Held weakly, since the field may be destroyed during the reload; it then reads as null and
    // the focus is left alone.
    QPointer<KitTextField> focused = focusedNameField();
    if (focused)
        focused->resignFirstResponder();
    m_tableView->reloadData();
    if (focused) {
        // The rows are laid out first, so that the test below sees whether the field really stands
        // in a shown cell. A field whose row has scrolled away does not get the focus.
        m_tableView->layoutIfNeeded();
        if (focused->isVisibleTo(focused->window()))
            focused->becomeFirstResponder();
    }
    m_reloading = false;
    if (m_labelNoGroups)
        m_labelNoGroups->setHidden(!m_model.showsNoGroupsNotice());
}

// Brings the select-all control in line with the rows. An empty result means the model has nothing
// to say for this mode, and the control stays as it is. The two segments are updated only while
// the control is shown.
void FilterViewControllerImpl::handleChangeAllButtons()
{
    const std::optional<FilterModel::SelectAllState> state = m_model.handleChangeAllButtons();
    if (!state)
        return;
    makeVisibleSelectAll(state->visible);
    if (!state->visible)
        return;
    selectAllSegment(0, state->selectAllEnabled);
    selectAllSegment(1, state->deselectAllEnabled);
}

// Tells the toolbar and the touch bar only when the state changes. Code that has to force a state
// sets m_isSelectAllVisible to the opposite first, as viewDidLoad does.
void FilterViewControllerImpl::makeVisibleSelectAll(bool visible)
{
    if (visible == m_isSelectAllVisible)
        return;
    m_isSelectAllVisible = visible;
    if (m_links.toolBar)
        m_links.toolBar->visibleSelectAllFilter(visible ? QStringLiteral("1") : QStringLiteral("0"));
    if (m_links.refreshTouchBar)
        m_links.refreshTouchBar();
}

// The toolbar and the window get the same two texts. Switching the second segment off, for
// example, sends "1" for the segment and "0" for its state.
void FilterViewControllerImpl::selectAllSegment(int segment, bool enabled)
{
    const QString flag = enabled ? QStringLiteral("1") : QStringLiteral("0");
    if (m_links.toolBar)
        m_links.toolBar->selectAllSegmentToolBar(QString::number(segment), flag);
    if (m_links.selectAllSegmentWindow)
        m_links.selectAllSegmentWindow(QString::number(segment), flag);
}

// Selects or deselects all rows at once. It is refused while names are edited. When the model
// reports no change, nothing is stored and the receiver is not called.
void FilterViewControllerImpl::buttonChangeAllPressedItem(qint64 item)
{
    if (m_tableViewLocked || m_model.isEditing)
        return;
    const FilterModel::Snapshot before = m_model.snapshot();
    if (!m_model.buttonChangeAllPressedItem(item))
        return;
    // Pop-ups are shown for selected rows only, so they have to follow a change of the selection.
    if (m_model.parmFilter == FilterModeMailingGroups && m_model.parmMailingType == 2)
        handlePopupSend();
    handleChangeAllButtons();
    reloadList();
    applyChange(before);
}

// Replaces the chosen fields with the catalogue's defaults for the mode: persons or companies when
// printing, the export fields otherwise. It takes the same path as a click, so it is stored or
// taken back in the same way.
void FilterViewControllerImpl::exportFieldsDefault()
{
    if (m_tableViewLocked || !FilterModes::hasDefaultFields(m_model.parmFilter))
        return;
    const FilterModel::Snapshot before = m_model.snapshot();
    if (!m_toolBox)
        return;
    ExportFieldCatalogue &catalogue = m_toolBox->exportFieldCatalogue();
    const qint64 mode = m_model.parmFilter;
    m_model.applyDefaultFields(mode == FilterModePrintFieldsPerson    ? catalogue.allPrintFieldsPers(false)
                               : mode == FilterModePrintFieldsCompany ? catalogue.allPrintFieldsComp(false)
                                                                      : catalogue.allExportFields(false));
    handleChangeAllButtons();
    reloadList();
    applyChange(before);
}

void FilterViewControllerImpl::back()
{
    if (m_links.parmDelegate)
        m_links.parmDelegate->controlBack(QStringLiteral("canceledFilter"));
}

void FilterViewControllerImpl::setParmArrayMailingCount(const QList<qint64> &counts)
{
    // Only keeps the numbers. The badges show them when the rows are next configured, so a redraw
    // is up to the caller, as in didBecomeActive.
    m_model.parmArrayMailingCount = counts;
}

void FilterViewControllerImpl::didBecomeActive()
{
    // Only the mailing states show counts that may have moved on while another window was in
    // front. They are asked for before the reload so that the badges can show the new numbers.
    if (m_model.parmFilter != FilterModeMailingState)
        return;
    if (m_links.parmDelegate)
        m_links.parmDelegate->filterMailingCount();
    reloadList();
}

// Switches and the usage panel ----------------------------------------------------

void FilterViewControllerImpl::switchChanged(SCButtonCheck *sender)
{
    if (!sender)
        return;
    if (sender == m_buttonCombine) {
        const FilterModel::Snapshot before = m_model.snapshot();
        m_model.combinedOn = sender->state() == 1;
        // The switch's own setting is written at once under the key ending in "On", while the list
        // of combined groups is left to applyChange.
        StoredFormats::writeUserDefaultsIntValue(m_model.keyCombined + QStringLiteral("On"), m_model.combinedOn);
        applyChange(before);
    } else if (sender == m_buttonInvert) {
        // Inverting leaves the labels as they are, so only its number is stored and the receiver
        // is told directly, without applyChange. handleUsageHide comes in between because the
        // colour of the title depends on this number.
        m_model.retInverted = sender->state() == 1 ? 1 : 0;
        StoredFormats::writeUserDefaultsIntValue(m_model.keyInverted, m_model.retInverted);
        Defaults::synchronize();
        handleUsageHide();
        handleApply();
    }
}

void FilterViewControllerImpl::buttonInfoPressed(qint64 tag)
{
    if (tag == 1)
        alert(loc("filter-combined"), loc("tutorial-combined"));
    else if (tag == 2)
        alert(loc("filter-inverted"), loc("tutorial-invert"));
}

void FilterViewControllerImpl::buttonHideUsagePressed()
{
    m_usageSmall = !m_usageSmall;
    handleUsageHide();
    if (m_nsWindow && m_toolBox) {
        // The window keeps its top edge and changes by the panel's size.
        const double d = m_toolBox->usageHeightBig() - 11;
        FilterGeometry::Frame frame;
        frame.height = FilterWindowSizer::frameHeight(m_nsWindow) + (m_usageSmall ? -d : d);
        // The limits are widened where needed so that they do not stop the window at its old
        // height. Adding 0.0 turns the whole numbers into doubles, as std::min and std::max need
        // two arguments of one type.
        frame.minHeight = std::min(m_nsWindow->minimumHeight() + 0.0, frame.height);
        frame.maxHeight = std::max(m_nsWindow->maximumHeight() + 0.0, frame.height);
        FilterWindowSizer::apply(m_nsWindow, FilterGeometry::withLimitsHolding(frame), m_nsWindow->width());
    }
    StoredFormats::writeUserDefaultsIntValue(QStringLiteral("usageSmall"), m_usageSmall ? 1 : 0);
    // Laid out last, so that the list and the panel are placed in the window's new height.
    arrangeFilter();
}

// Pop-ups of a mailing's groups ----------------------------------------------------

void FilterViewControllerImpl::popupToCcBccChanged(QComboBox *popup, int index)
{
    // The sender is only a widget, so its row is found by comparing pointers. The index 0 to 2 is
    // stored as 1 to 3, the reverse of what attachWidgets does.
    for (const FilterSourceObj &source : std::as_const(m_model.arraySourceObjects)) {
        for (const FilterSourceObj::Row &row : source.arrayGroups()) {
            if (row->popupSend() != popup)
                continue;
            if (m_tableViewLocked)
                return;
            // Taken before the row changes, so that applyChange can put both the row and its
            // pop-up back if the database refuses the value.
            const FilterModel::Snapshot before = m_model.snapshot();
            row->setToCcBcc(index + 1);
            applyChange(before);
            return;
        }
    }
}

// Places a pop-up over its row, in the coordinates of the host view. Its right edge keeps 30
// points and the list's own margin from the edge of the window: at a width of 320, a list at 8 and
// a pop-up of 60, x is 222.
void FilterViewControllerImpl::placePopup(QComboBox *popup, qint64 section, qint64 row)
{
    if (!m_kitView || !m_tableView)
        return;
    const double rowHeight = m_tableView->rowHeight();
    const QRectF list = m_tableView->frame();
    const QRectF rowRect = m_tableView->rectForRowAtIndexPath(IndexPath::indexPathForRow(row, section));
    const double contentWidth = m_kitView->width();
    const double x = contentWidth - popup->width() - 30 - list.x();
    // The row's place on the window, the list scrolled by its offset.
    const double top = list.y() + rowRect.y() - m_tableView->contentOffset().y() + 31
                       + std::trunc((rowHeight - 37) / 2) - popup->height();
    popup->move(int(std::lround(x)), int(std::lround(top)));
}

// Shows the pop-ups of the selected groups and hides the others. They appear only in a mailing of
// type 2 with the Cc and Bcc choice switched on.
void FilterViewControllerImpl::handlePopupSend()
{
    const bool show = m_toolBox && m_toolBox->activeCcBcc() && m_model.parmMailingType == 2;
    qint64 section = 0;
    for (const FilterSourceObj &source : std::as_const(m_model.arraySourceObjects)) {
        // Sources without rows have no section in the list. They must not be counted here, or the
        // pop-ups of all later sources would be placed against the wrong rows.
        if (source.arrayGroups().isEmpty())
            continue;
        for (qsizetype r = 0; r < source.arrayGroups().size(); ++r) {
            QComboBox *popup = source.arrayGroups().at(r)->popupSend();
            if (!popup)
                continue;
            const bool visible = show && source.arrayGroups().at(r)->selected();
            if (visible) {
                placePopup(popup, section, r);
                // Rows scrolled out of the list's frame hide their pop-up.
                popup->setVisible(m_tableView->frame().contains(QRectF(popup->geometry()).center()));
                popup->raise();
            } else {
                popup->hide();
            }
        }
        ++section;
    }
}

// The list ----------------------------------------------------------------------------

qint64 FilterViewControllerImpl::numberOfSectionsInTableView(ListView *tableView)
{
    // The colours are set whenever the list asks for its sections, so the reload at the end of
    // changeThemeFilter brings them up to date.
    const bool dark = m_toolBox && m_toolBox->darkMode();
    const KitColor back = dark ? KitColor(Qt::transparent) : KitColor::fromComponents(0.9373, 0.9373, 0.9569, 1);
    tableView->setSectionHeaderBackgroundColor(back);
    tableView->setSectionFooterBackgroundColor(back);
    return m_model.numberOfSections();
}

qint64 FilterViewControllerImpl::tableViewNumberOfRowsInSection(ListView *, qint64 section)
{
    return m_model.numberOfRowsInSection(section);
}

// A null text means no header at all, while an empty one means a header without words. The height
// method relies on this difference, so the two must not be exchanged.
QString FilterViewControllerImpl::tableViewTitleForHeaderInSection(ListView *, qint64 section)
{
    const qint64 mode = m_model.parmFilter;
    if (FilterModes::listsSources(mode)) {
        // A single source needs no title to tell it from others.
        if (m_model.numberOfNotEmptySourceObjects() < 2)
            return QString();
        for (qsizetype i = 0; i < m_model.arraySourceObjects.size(); ++i) {
            if (m_model.sectionOfSource(i) == section)
                return m_model.arraySourceObjects.at(i).nameSource();
        }
        return QString();
    }
    if (mode == FilterModeMailingState) {
        if (section == m_model.sectionFix)
            return loc("filter-not-selected");
        if (section == m_model.sectionCustom)
            return loc("mailing-ok");
        if (section == m_model.sectionCustom2) {
            // The third section is named for a missing phone number or mail address by the type of
            // mailing. Its title is extended when persons who were not found are listed there too.
            QString title = loc(m_model.parmMailingType == 1 ? "mailing-phone-nok" : "mailing-email-nok");
            if (m_model.parmNfPersonExisting)
                title += QStringLiteral(" / %1").arg(loc("area-notfound"));
            return title;
        }
        return QString();
    }
    // A gap of its own height between the chosen and the available rows.
    return section == 1 ? QStringLiteral("") : QString();
}

double FilterViewControllerImpl::tableViewHeightForHeaderInSection(ListView *tableView, qint64 section)
{
    const qint64 mode = m_model.parmFilter;
    // Ordered lists have no titles, only a gap of 20 above the available rows; elsewhere the null
    // test decides between no header and one of 34.
    if (FilterModes::isOrdered(mode))
        return section == 1 ? 20 : 0;
    return tableViewTitleForHeaderInSection(tableView, section).isNull() ? 0 : 34;
}

// The section of the program's own groups explains itself in a footer, but only while names are
// edited. Here too a null text stands for no footer, and the height method turns it into 0.
QString FilterViewControllerImpl::tableViewTitleForFooterInSection(ListView *, qint64 section)
{
    if (m_model.parmFilter != FilterModeGroups || !m_model.isEditing)
        return QString();
    for (qsizetype i = 0; i < m_model.arraySourceObjects.size(); ++i) {
        if (m_model.arraySourceObjects.at(i).isVdSource() && m_model.sectionOfSource(i) == section)
            return loc("filter-vd-grouping");
    }
    return QString();
}

double FilterViewControllerImpl::tableViewHeightForFooterInSection(ListView *tableView, qint64 section)
{
    return tableViewTitleForFooterInSection(tableView, section).isNull() ? 0 : 37;
}

// The column positions are made for a width of 320, and a wider window gives the surplus to the
// name column. At 400 it is 80, so in the group list the label grows from 200 to 280 and the
// badge's anchor moves from 223 to 303.
double FilterViewControllerImpl::extraWidth()
{
    return FilterModes::listsSources(m_model.parmFilter) ? view()->frame().width() - 320 : 0;
}

ListCell *FilterViewControllerImpl::tableViewCellForRowAtIndexPath(ListView *tableView, const IndexPath &indexPath)
{
    const double width = tableView->frame().width();
    const double rowHeight = tableView->rowHeight();
    // While cancel puts the rows back, the list gets blank cells and the model is not asked for
    // rows that are just changing.
    if (m_suspendTableReload)
        return new ListCell(0, QSizeF(width, rowHeight), QStringLiteral("blank"));
    const qint64 mode = m_model.parmFilter;
    const bool firstList = indexPath.section == m_model.sectionFix;
    // The identifier contains section, row and list, for example "Cell0,3, fix=1", so a kept cell
    // comes back only for the same place. In the other cases the cell is made anew with an empty
    // identifier, and its columns fit the present state.
    const bool reusable = (tableView->isEditing() && mode != FilterModeMailingLabels) || mode == FilterModeMailingGroups;
    const QString identifier = reusable ? QStringLiteral("Cell%1,%2, fix=%3")
                                              .arg(indexPath.section)
                                              .arg(indexPath.row)
                                              .arg(firstList ? 1 : 0)
                                        : QString();
    ListCell *cell = reusable ? tableView->dequeueReusableCellWithIdentifier(identifier) : nullptr;
    if (!cell) {
        cell = new FilterCell(0, QSizeF(width, rowHeight), identifier, m_parking);
        cell->setCanHaveMoveButtons(FilterModes::isOrdered(mode));
        const double e = extraWidth();
        KitView *content = cell->contentView();
        double labelWidth = 200 + e;
        double anchorX = 223 + e;
        double iconX = 257 + e;
        // When pop-ups are offered, the name, badge and icon move to the left to leave them room.
        const bool ccBcc = mode == FilterModeMailingGroups && m_model.parmMailingType == 2 && m_toolBox
                           && m_toolBox->activeCcBcc();
        switch (mode) {
        case FilterModeGroups:
            anchorX = (m_model.isEditing ? 233 : 223) + e;
            iconX = (m_model.isEditing ? 289 : 257) + e;
            break;
        case FilterModeMailingGroups:
            labelWidth = (ccBcc ? 140 : 160) + e;
            anchorX = (ccBcc ? 152 : 176) + e;
            iconX = (ccBcc ? 197 : 256) + e;
            break;
        case FilterModeAssign:
            labelWidth = 215 + e;
            anchorX = 245 + e;
            iconX = 282 + e;
            break;
        case FilterModeMailingLabels:
            labelWidth = 170;
            anchorX = 200;
            iconX = 257;
            break;
        case FilterModeMailingState:
            anchorX = 200;
            iconX = 257;
            break;
        default:
            labelWidth = firstList ? 233 : 300;
            break;
        }
        auto *label = new KitLabel(QRectF(10, 2, labelWidth, rowHeight - 2));
        label->setTag(TagLabel);
        label->setBackgroundColor(KitColor(Qt::transparent));
        if (m_toolBox)
            label->setFont(m_toolBox->fontDefault());
        content->addSubview(label);
        // This compares numbers, so the value given to a new mode decides whether its cells get a
        // badge and an icon. The modes above this one show a label alone.
        if (mode <= FilterModeMailingState) {
            // A hidden marker for the badge's column. fillBadge changes the badge's own frame with
            // every number, so the place to align it to is kept here.
            auto *anchor = new KitView(QRectF(anchorX, 0, 30, 18));
            anchor->setTag(TagAnchor);
            anchor->setHidden(true);
            content->addSubview(anchor);
            // Centres the 18 point badge in the row: with a height of 37, 18 less 9 puts its top
            // at 9.
            auto *badge = new KitLabel(QRectF(anchorX + 6, std::ceil((rowHeight - 1) / 2) - 9, 30, 18));
            badge->setTag(TagBadge);
            badge->setTextColor(KitColor(Qt::white));
            badge->setFont(KitFont::boldSystemFont(13));
            badge->setAdjustsFontSizeToFitWidth(true);
            // A long number may shrink from 13 points to 12 and no further.
            badge->setMinimumScaleFactor(12.0 / 13.0);
            badge->setTextAlignment(Qt::AlignCenter);
            badge->setCornerRadius(4);
            badge->setClipsToBounds(true);
            content->addSubview(badge);
            auto *icon = new KitImageView(QRectF(iconX, 9, 14, 14));
            icon->setTag(TagIcon);
            icon->setCornerRadius(1.5);
            icon->setClipsToBounds(true);
            content->addSubview(icon);
        }
        if (mode == FilterModeMailingState) {
            auto *state = new KitImageView(QRectF(255, 7, 12, 12));
            state->setTag(TagStateIcon);
            content->addSubview(state);
        }
    }
    // Runs for new and for kept cells alike, so whatever can differ between two loads has to be
    // set there and not above.
    configureCell(cell, indexPath);
    return cell;
}

// Sets the accessory and the label colours together, so that a row's mark and its text do not
// disagree. Clearing a tick also sets the highlighted colour back, which would otherwise stay that
// of a chosen row. Without a toolbox a ticked label keeps the colour configureCell gave it.
void FilterViewControllerImpl::showTick(ListCell *cell, bool ticked)
{
    auto *label = static_cast<KitLabel *>(cell->contentView()->viewWithTag(TagLabel));
    const bool dark = m_toolBox && m_toolBox->darkMode();
    if (ticked) {
        if (cell->accessoryType() != 3)
            cell->setAccessoryType(3);
        if (label && m_toolBox) {
            label->setTextColor(m_toolBox->titleColor());
            label->setHighlightedTextColor(m_toolBox->highlightedTitleColor());
        }
    } else {
        cell->setAccessoryType(0);
        if (label) {
            const KitColor colour = dark ? PaletteColor::lightGrayColor() : PaletteColor::blackColor();
            label->setTextColor(colour);
            label->setHighlightedTextColor(colour);
        }
    }
}

void FilterViewControllerImpl::fillBadge(ListCell *cell, qint64 count)
{
    auto *badge = static_cast<KitLabel *>(cell->contentView()->viewWithTag(TagBadge));
    KitView *anchor = cell->contentView()->viewWithTag(TagAnchor);
    if (!badge || !anchor)
        return;
    // A count of zero or less hides the badge, which also clears a number left over in a reused
    // cell.
    if (count <= 0) {
        badge->setHidden(true);
        return;
    }
    const QString text = QString::number(count);
    badge->setText(text);
    // The badge grows to the left from a fixed right edge, 30 points after the anchor. With the
    // anchor at 223 and digits 14 wide, the width is 25 and x is 228, so it ends at 253 as it does
    // for any other number.
    const double width = QFontMetricsF(badge->font()).horizontalAdvance(text) + 11;
    const QRectF frame = badge->frame();
    badge->setFrame(QRectF(anchor->frame().x() + 30 - width, frame.y(), width, frame.height()));
    const bool dark = m_toolBox && m_toolBox->darkMode();
    badge->setBackgroundColor(dark ? grey(108.0 / 255) : PaletteColor::systemGrayColor());
    badge->setHidden(false);
}

// Fills a cell from the model. The rows of sources and the plain label rows are found in different
// ways and handled in two halves. The first half returns early, so what both need is set before
// it.
void FilterViewControllerImpl::configureCell(ListCell *cell, const IndexPath &indexPath)
{
    const qint64 mode = m_model.parmFilter;
    const bool dark = m_toolBox && m_toolBox->darkMode();
    const bool editing = m_tableView->isEditing();
    cell->setEditing(editing);
    cell->setTableView(m_tableView);
    cell->setIndexPath(indexPath);
    cell->setEditingStyle(0);
    auto *label = static_cast<KitLabel *>(cell->contentView()->viewWithTag(TagLabel));

    KitColor background = dark ? (m_toolBox ? m_toolBox->backgroundUiDark() : KitColor(Qt::black)) : KitColor(Qt::white);
    if (mode == FilterModeMailingState && m_toolBox) {
        if (indexPath.section == m_model.sectionCustom)
            background = m_toolBox->colorOKnormUI();
        else if (indexPath.section == m_model.sectionCustom2)
            background = m_toolBox->colorNOKnormUI();
    }
    cell->setBackgroundColor(background);
    if (label)
        label->setTextColor(dark ? PaletteColor::lightGrayColor() : PaletteColor::blackColor());

    if (FilterModes::listsSources(mode)) {
        // The list's section and row are not the indexes in the model's arrays, since empty
        // sources have no section and some rows may not be shown. The model translates them, and a
        // place without a row leaves the cell plain.
        const IndexPath at = m_model.indexInGroupArray(indexPath.section, indexPath.row);
        if (at.isNull())
            return;
        const FilterSourceObj &source = m_model.arraySourceObjects.at(at.section);
        const FilterSourceObj::Row row = source.arrayGroups().at(at.row);
        if (mode == FilterModeGroups && m_model.isEditing) {
            // The name field lies where the label is, so the label is emptied while names are
            // edited.
            if (label)
                label->setText(QString());
            if (KitTextField *field = row->textField()) {
                field->setTextColor(dark ? KitColor(Qt::white) : KitColor(Qt::black));
                static_cast<FilterCell *>(cell)->showNameField(field);
                // Style 2 marks an entry without a name and only leads into its field, while style
                // 1 deletes. The field's text decides and not the stored name, so the control
                // follows what has been typed.
                cell->setEditingStyle(field->text().isEmpty() ? 2 : 1);
            }
            showTick(cell, false);
        } else {
            if (label)
                label->setText(row->nameGroup());
            // In the assign mode a click is the answer itself, so no row shows a tick.
            showTick(cell, mode != FilterModeAssign && row->selected());
        }
        fillBadge(cell, row->countMembers());
        // Other sources get an empty image and are not skipped, because a reused cell could still
        // hold the icon.
        if (auto *icon = static_cast<KitImageView *>(cell->contentView()->viewWithTag(TagIcon)))
            icon->setImage(source.isVdSource() ? KitImage::named(QStringLiteral("icon14")) : QImage());
        return;
    }

    const LabelObj *row = m_model.labelRowAt(indexPath.section, indexPath.row);
    if (!row)
        return;
    if (mode == FilterModeMailingState) {
        const QString key = row->label();
        QString text = loc("filter-manual");
        QString image;
        // The ending is tested first, so "ok-auto" and "nf-auto" need no cases of their own. Of
        // the rest, "notsel-manual" gets the grey image, "nf-person" a text without an image, and
        // "ok-manual" and "nf-manual" the normal one.
        if (key.endsWith(QLatin1String("-auto")))
            text = loc("filter-auto");
        else if (key == QLatin1String("notsel-manual"))
            image = QStringLiteral("manualLeftGray");
        else if (key == QLatin1String("nf-person"))
            text = loc("area-notfound");
        else
            image = QStringLiteral("manual");
        if (label)
            label->setText(text);
        if (auto *state = static_cast<KitImageView *>(cell->contentView()->viewWithTag(TagStateIcon)))
            state->setImage(image.isEmpty() ? QImage() : KitImage::named(image));
        fillBadge(cell, m_model.mailingCountOf(key));
        showTick(cell, row->value() == 1);
        return;
    }
    if (label)
        label->setText(row->text());
    if (mode == FilterModeMailingLabels)
        fillBadge(cell, row->counter());
    const bool chosen = indexPath.section == m_model.sectionFix;
    if (chosen) {
        showTick(cell, true);
        // Ordered lists stay in editing, so the tick is set for that state as well.
        cell->setEditingAccessoryType(3);
        // The last chosen row cannot move further down: with three rows, 0 and 1 get the button
        // and 2 does not.
        cell->setMoveDown(indexPath.row < m_model.arrayFix.size() - 1);
    } else {
        showTick(cell, false);
    }
}

bool FilterViewControllerImpl::tableViewCanEditRowAtIndexPath(ListView *, const IndexPath &)
{
    // Ordered lists are in editing too, but their rows are only moved, so the insert and delete
    // controls are limited to the editing of group names.
    return !m_suspendTableReload && m_model.parmFilter == FilterModeGroups && m_model.isEditing;
}

// Lets the model decide what a click means and then updates the view. The snapshot is taken
// beforehand because clickRow already changes the model.
void FilterViewControllerImpl::tableViewDidSelectRowAtIndexPath(ListView *tableView, const IndexPath &indexPath)
{
    if (m_tableViewLocked) {
        tableView->deselectRowAtIndexPath(indexPath, true);
        return;
    }
    const qint64 mode = m_model.parmFilter;
    const FilterModel::Snapshot before = m_model.snapshot();
    const FilterModel::Click click = m_model.clickRow(indexPath.section, indexPath.row);
    switch (click.kind) {
    case FilterModel::Click::Kind::None:
        break;
    case FilterModel::Click::Kind::FocusName:
        if (click.row && click.row->textField())
            click.row->textField()->becomeFirstResponder();
        break;
    case FilterModel::Click::Kind::Assign:
        if (m_links.parmDelegate)
            m_links.parmDelegate->controlBackWithParam(QStringLiteral("assignGroup"), click.answer);
        // The group is the answer to the caller and not a stored choice, so nothing is applied and
        // the list is not touched after the call.
        return;
    case FilterModel::Click::Kind::Changed:
        // In an ordered list a click moves the row between the chosen and the available ones, so
        // all rows are drawn again. In the other modes the row stays in place and its tick is
        // enough.
        if (FilterModes::isOrdered(mode)) {
            handleChangeAllButtons();
            reloadList();
        } else {
            if (ListCell *cell = tableView->cellForRowAtIndexPath(indexPath))
                showTick(cell, m_model.isRowTicked(indexPath.section, indexPath.row));
            if (mode == FilterModeMailingGroups && m_model.parmMailingType == 2)
                handlePopupSend();
            handleChangeAllButtons();
        }
        applyChange(before);
        break;
    }
    if (m_tableView)
        m_tableView->deselectRowAtIndexPath(indexPath, true);
}

void FilterViewControllerImpl::tableViewMoveUpIndexPath(ListView *, const IndexPath &indexPath)
{
    // The snapshot has to come before the test, because moveUp inside the condition already
    // changes the order. Only chosen rows can move, and a move that did not take place stores
    // nothing.
    const FilterModel::Snapshot before = m_model.snapshot();
    if (indexPath.section != m_model.sectionFix || !m_model.moveUp(indexPath.row))
        return;
    reloadList();
    applyChange(before);
}

void FilterViewControllerImpl::tableViewMoveDownIndexPath(ListView *, const IndexPath &indexPath)
{
    // As in moving up, moveDown works inside the test below, so the old order is kept first.
    const FilterModel::Snapshot before = m_model.snapshot();
    if (indexPath.section != m_model.sectionFix || !m_model.moveDown(indexPath.row))
        return;
    reloadList();
    applyChange(before);
}

void FilterViewControllerImpl::didEndLoadTableView(ListView *)
{
    // Only after a load do the rows have their final places, which the scroller and the pop-ups
    // are measured against.
    updateScroller();
    if (m_model.parmFilter == FilterModeMailingGroups)
        handlePopupSend();
}

// Layout, scroller, colours ----------------------------------------------------------

QRect FilterViewControllerImpl::contentRect(const QRectF &bottomUp) const
{
    // Turns a rectangle measured from the lower edge into Qt's coordinates, measured from the
    // upper one. In a view 400 high, a box at 45 with a height of 18 gets y = 400 - 45 - 18 = 337.
    const double height = m_kitView ? m_kitView->height() : 0;
    return QRectF(bottomUp.x(), height - bottomUp.y() - bottomUp.height(), bottomUp.width(), bottomUp.height())
        .toRect();
}

// Sets the frames of everything in the dialog from the present window size and state. It can be
// called at any time, and has to be called after the window's size, the panel, the editing state
// or the number of rows has changed.
void FilterViewControllerImpl::arrangeFilter()
{
    if (!m_tableView || !m_kitView)
        return;
    KitWindow *window = m_kitView->kitWindow();
    // The drawn window follows the host widget first, as all the frames below are worked out from
    // its size.
    if (window->frame().height() != m_kitView->height())
        window->setFrame(QRectF(0, 0, m_kitView->width(), m_kitView->height()));
    const double w = window->frame().width();
    const double h = window->frame().height();
    view()->setFrame(QRectF(0, 0, w, h));
    const qint64 mode = m_model.parmFilter;
    const bool editing = m_model.isEditing;

    if (mode == FilterModeGroups && m_viewUsage) {
        const double u = m_toolBox ? m_toolBox->usageHeightBig() : 78;
        m_viewUsage->setFrame(m_usageSmall ? QRectF(0, h - 10, w, 10) : QRectF(0, h - u + 1, w, u - 1));
        // While names are edited the panel is hidden and the list has the full height. The same
        // goes for fewer than two rows; otherwise the list ends where the panel begins.
        if (editing) {
            m_tableView->setFrame(QRectF(8, 7, w - 16, h));
            if (m_tableView->contentOffset().y() <= 0)
                m_tableView->setContentOffset(QPointF(m_tableView->contentOffset().x(), 0), true);
        } else if (m_model.numberOfRows < 2) {
            m_tableView->setFrame(QRectF(8, 0, w - 16, h));
        } else {
            m_tableView->setFrame(QRectF(8, 0, w - 16, h - m_viewUsage->frame().height()));
        }
        const QFont font = KitFont::systemFont(u < 78 ? 13 : 14);
        m_labelUsage->setFont(font);
        const double textWidth = QFontMetricsF(font).horizontalAdvance(m_labelUsage->text());
        // The title is centred with 4 points on each side of the text. At a window width of 320
        // and a text width of 100 it starts at 106 and is 108 wide.
        const double x = std::trunc(w / 2 - textWidth / 2 - 4);
        const double labelWidth = std::trunc(textWidth + 8.4999);
        m_labelUsage->setFrame(QRectF(x, m_viewUsage->frame().y() - 8, labelWidth, 18));
        m_viewSplitLine1->setFrame(QRectF(x - 1, m_labelUsage->frame().y() - 1, labelWidth + 2, 10));
        m_buttonHideUsage->setFrame(QRectF(x, m_labelUsage->frame().y(), labelWidth, 40));
        // The order matters: the line lies over the panel, the title over the line, and the button
        // on top, where it receives the clicks meant for the title.
        m_viewUsage->raise();
        m_viewSplitLine1->raise();
        m_labelUsage->raise();
        m_buttonHideUsage->raise();

        const bool fewRows = m_model.numberOfRows < 2;
        if (m_buttonCombine && m_buttonInvert && m_buttonInfoCombined && m_buttonInfoInvert) {
            if (!m_usageSmall) {
                // Two sets of positions, for a panel of at least 78 and for a smaller one. They
                // are measured from the lower edge and turned over by contentRect.
                const bool big = u >= 78;
                m_buttonCombine->setGeometry(contentRect(big ? QRectF(10, 45, 180, 18) : QRectF(10, 36, 180, 18)));
                m_buttonInvert->setGeometry(contentRect(big ? QRectF(10, 14, 180, 18) : QRectF(10, 9, 180, 18)));
                // The help button is 24 wide inside a field of 40, so 8 points on each side centre
                // it.
                m_buttonInfoCombined->move(contentRect(big ? QRectF(200, 32, 40, 40) : QRectF(200, 23, 40, 40))
                                               .topLeft() + QPoint(8, 8));
                m_buttonInfoInvert->move(contentRect(big ? QRectF(200, 1, 40, 40) : QRectF(200, -4, 40, 40)).topLeft()
                                         + QPoint(8, 8));
                const bool hidden = editing || fewRows;
                m_buttonCombine->setHidden(hidden);
                m_buttonInvert->setHidden(hidden);
                m_buttonInfoCombined->setHidden(hidden);
                m_buttonInfoInvert->setHidden(hidden);
            } else {
                // In a collapsed panel the box is moved to the lower edge: in a view 400 high its
                // top comes to 398, so all but 2 points lie outside.
                m_buttonCombine->setGeometry(contentRect(QRectF(10, -16, 180, 18)));
                m_buttonCombine->setHidden(editing || fewRows);
                m_buttonInvert->hide();
                m_buttonInfoCombined->hide();
                m_buttonInfoInvert->hide();
            }
            const QFont checkFont = KitFont::systemFont(m_toolBox && m_toolBox->sizeValueList() > 2 ? 13 : 12);
            m_buttonCombine->setFont(checkFont);
            m_buttonInvert->setFont(checkFont);
            m_buttonCombine->raise();
            m_buttonInvert->raise();
            m_buttonInfoCombined->raise();
            m_buttonInfoInvert->raise();
        }
    } else if (mode == FilterModeAssign) {
        m_tableView->setFrame(QRectF(8, m_tableView->frame().y(), w - 16, h));
    } else if (FilterModes::isFieldMode(mode)) {
        m_tableView->setFrame(QRectF(8, 5, w - 16, h - 10));
    } else {
        m_tableView->setFrame(QRectF(8, 0, w - 16, h));
    }
    if (m_scrollerVertical) {
        // Follows the list's frame, so this has to come after the branches that set it.
        const QRectF list = m_tableView->frame();
        m_scrollerVertical->setFrame(QRectF(w - 15, list.y(), 15, list.height()));
        m_scrollerVertical->raise();
    }
    updateScroller();
    if (mode == FilterModeMailingGroups)
        handlePopupSend();
}

void FilterViewControllerImpl::updateScroller()
{
    if (!m_scrollerVertical || !m_tableView)
        return;
    m_scrollerVertical->followView(m_tableView);
}

void FilterViewControllerImpl::scrollerVerticalChanged()
{
    if (!m_scrollerVertical || !m_tableView)
        return;
    // The opposite of updateScroller: here the scroller moves the list, and there the list moves
    // the scroller.
    m_scrollerVertical->scrollView(m_tableView);
}

// Recolours what is already there, and does nothing before the list exists. The reload at the end
// is needed because the cells get their colours in configureCell.
void FilterViewControllerImpl::changeThemeFilter()
{
    if (!isViewLoaded() || !m_tableView)
        return;
    const bool dark = m_toolBox && m_toolBox->darkMode();
    const KitColor background = m_toolBox ? (dark ? m_toolBox->backgroundUiDarkLight() : m_toolBox->colorBackground())
                                          : KitColor(Qt::white);
    view()->setBackgroundColor(background);
    if (m_viewUsage) {
        m_viewUsage->setBackgroundColor(background);
        m_labelUsage->setBackgroundColor(background);
    }
    m_tableView->setSectionHeaderTextColor(dark ? PaletteColor::lightGrayColor() : PaletteColor::darkGrayColor());
    m_tableView->setSeparatorColor(dark ? PaletteColor::darkGrayColor() : grey(0.88));
    if (m_labelNoGroups)
        m_labelNoGroups->setTextColor(dark ? PaletteColor::lightGrayColor() : PaletteColor::blackColor());
    // The title's colour depends on the switches as well as on the theme, so it is left to the
    // method that knows both.
    if (m_model.parmFilter == FilterModeGroups)
        handleUsageHide();
    reloadList();
}

// Takes over the new row height and font. The name fields belong to the rows and stay through a
// reload, so each gets its font here. The window is sized last, from the new row height.
void FilterViewControllerImpl::arrangeAfterZoom()
{
    if (!isViewLoaded() || !m_tableView || !m_toolBox)
        return;
    m_tableView->setRowHeight(m_toolBox->heightFilterRow());
    for (const FilterSourceObj &source : std::as_const(m_model.arraySourceObjects)) {
        for (const FilterSourceObj::Row &row : source.arrayGroups()) {
            if (KitTextField *field = row->textField())
                field->setFont(m_toolBox->fontDefault());
        }
    }
    reloadList();
    arrangeFilter();
    setPopoverContentSizeFilter();
}

void FilterViewControllerImpl::windowDidResize()
{
    if (!isViewLoaded())
        return;
    arrangeFilter();
    if (m_model.parmFilter == FilterModeMailingGroups)
        handlePopupSend();
}

// Fits the window's height to the rows and the panel and keeps its width. The height comes from
// the model, so the model has to be up to date before this is called.
void FilterViewControllerImpl::setPopoverContentSizeFilter()
{
    if (!m_nsWindow || !m_toolBox)
        return;
    const QString hidden = Defaults::string(QStringLiteral("settingsHiddenSources"));
    const FilterGeometry::Frame frame = FilterGeometry::popoverContentSize(
        m_model, m_toolBox->heightFilterRow(), m_usageSmall, m_toolBox->usageHeightBig(),
        FilterWindowSizer::screenHeight(), m_toolBox->contactServices().containers().arrayContainersAndGroups(),
        hidden);
    // The inset is changed only when the calculation gives one, and its other sides are kept.
    if (frame.topInset && m_tableView) {
        KitEdgeInsets inset = m_tableView->contentInset();
        inset.top = *frame.topInset;
        m_tableView->setContentInset(inset);
    }
    FilterWindowSizer::apply(m_nsWindow, frame, m_nsWindow->width());
}

// Editing group names ----------------------------------------------------------------

void FilterViewControllerImpl::handleTextButtonRight()
{
    // Hands on the model's state, so isEditing has to be changed before this is called, or the
    // button would read the wrong word.
    if (m_links.toolBar)
        m_links.toolBar->handleTextButtonRight(m_model.isEditing ? QStringLiteral("1") : QStringLiteral("0"));
}

// Turns the group list into a list of name fields. It needs access to the contact store and is
// refused while a mailing is under review. When the list is already being edited, or the mode has
// no names to edit, only the touch bar is brought up to date.
void FilterViewControllerImpl::edit()
{
    if (m_model.parmFilter != FilterModeGroups || m_model.isEditing) {
        if (m_links.refreshTouchBar)
            m_links.refreshTouchBar();
        return;
    }
    if (!m_toolBox || !m_toolBox->cnContactStore()) {
        alert(GlobalLoc::text(QStringLiteral("Error")), GlobalLoc::text(QStringLiteral("root-grant-contacts")));
        return;
    }
    // Groups are not changed under a running review of a mailing's recipients.
    if (m_model.parmPreventEdit || m_toolBox->mailingMode()) {
        alert(GlobalLoc::text(QStringLiteral("Error")), loc("groups-edit-in-review"));
        return;
    }
    GroupEditing editing(m_model);
    // The model changes first and may gain entries, which attachWidgets then gives their fields.
    // The sections are counted again before the reload, since the list asks for them there.
    editing.beginEditing();
    attachWidgets();
    m_tableView->setEditing(true, true);
    if (m_links.toolBar)
        m_links.toolBar->visibleButtonCancel(QStringLiteral("1"));
    handleTextButtonRight();
    makeVisibleSelectAll(false);
    m_tableView->setTableHeaderView(nullptr);
    m_model.sectionsAndRows();
    reloadList();
    usageObjectsHidden(true);
    setPopoverContentSizeFilter();
    arrangeFilter();
    const IndexPath show = editing.newEntryToShow();
    if (!show.isNull()) {
        // Scrolling needs the places of the rows, and these are known only after the layout.
        m_tableView->layoutIfNeeded();
        m_tableView->scrollToRowAtIndexPath(show, ListView::ScrollPositionBottom, false);
    }
    if (m_links.refreshTouchBar)
        m_links.refreshTouchBar();
}

// The common end of cancel and save. isEditing is cleared before the toolbar, the select-all
// control and the sections are worked out, because all of them read it.
void FilterViewControllerImpl::leaveEditing()
{
    m_tableView->setEditing(false, true);
    m_model.isEditing = false;
    if (m_links.toolBar)
        m_links.toolBar->visibleButtonCancel(QStringLiteral("0"));
    handleTextButtonRight();
    handleHeader();
    handleChangeAllButtons();
    // Shows the panel's parts again, also those that a collapsed panel hides; arrangeFilter below
    // puts that right.
    if (m_model.numberOfRows >= 2)
        usageObjectsHidden(false);
    m_model.sectionsAndRows();
    // Has to be lifted before the reload, or the list would be filled with blank cells.
    m_suspendTableReload = false;
    reloadList();
    setPopoverContentSizeFilter();
    arrangeFilter();
    // A list without rows has no place to scroll to.
    if (m_model.numberOfSections() > 0 && m_model.numberOfRowsInSection(0) > 0)
        m_tableView->scrollToRowAtIndexPath(IndexPath::indexPathForRow(0, 0), ListView::ScrollPositionTop, false);
    if (m_links.refreshTouchBar)
        m_links.refreshTouchBar();
}

// Drops the typed names and the changes to the entries. The focus is taken from the fields first.
// A jump to the next field that this sets off runs later, finds isEditing cleared and does
// nothing.
void FilterViewControllerImpl::cancel()
{
    if (m_model.parmFilter != FilterModeGroups || !m_model.isEditing) {
        if (m_links.refreshTouchBar)
            m_links.refreshTouchBar();
        return;
    }
    m_suspendTableReload = true;
    for (const FilterSourceObj &source : std::as_const(m_model.arraySourceObjects)) {
        for (const FilterSourceObj::Row &row : source.arrayGroups()) {
            if (KitTextField *field = row->textField())
                field->resignFirstResponder();
        }
    }
    const QList<FilterSourceObj::Row> restored = GroupEditing(m_model).cancelEditing();
    for (const FilterSourceObj::Row &row : restored) {
        // The fields keep what was typed, so they are set back to the names the model has
        // restored.
        if (KitTextField *field = row->textField())
            field->setText(row->nameGroup());
    }
    leaveEditing();
}

// Takes the typed names over through GroupEditing, corrects the fields by the outcome, rebuilds
// and stores the choice, and then leaves the editing state. Failures are collected on the way and
// reported at the end.
void FilterViewControllerImpl::save()
{
    if (m_model.parmFilter != FilterModeGroups || !m_model.isEditing) {
        if (m_links.refreshTouchBar)
            m_links.refreshTouchBar();
        return;
    }
    // Giving up the focus would otherwise send the keyboard on to the next field;
    // textFieldDidEndEditing returns while this flag is set.
    m_isSaving = true;
    for (const FilterSourceObj &source : std::as_const(m_model.arraySourceObjects)) {
        for (const FilterSourceObj::Row &row : source.arrayGroups()) {
            if (KitTextField *field = row->textField())
                field->resignFirstResponder();
        }
    }
    const bool access = m_toolBox && m_toolBox->cnContactStore();
    // Stays empty without access to the contact store, and save then gets a null pointer in its
    // place.
    std::optional<GroupManagement> management;
    if (access)
        management.emplace(m_toolBox->contactServices());
    const GroupEditing::SaveOutcome outcome = GroupEditing(m_model).save(
        [](const FilterGroupObj &row) { return row.textField() ? row.textField()->text() : row.nameGroup(); },
        management ? &*management : nullptr);
    // These rows did not keep the typed name, so their fields go back to the stored one. Renamed
    // rows below get the new name as the placeholder for an emptied field.
    for (const FilterSourceObj::Row &row : outcome.showStoredName) {
        if (KitTextField *field = row->textField())
            field->setText(row->nameGroup());
    }
    for (const FilterSourceObj::Row &row : outcome.renamed) {
        if (KitTextField *field = row->textField())
            field->setPlaceholder(row->nameGroup());
    }
    m_isSaving = false;
    ListArea *area = m_toolBox ? m_toolBox->listArea() : nullptr;
    if (outcome.reloadList && area)
        area->handleLoadLaunch();

    m_tableView->setEditing(false, true);
    // The groups may have changed, so the lists of the choice are built again and stored before
    // the rows are drawn. As at opening, nothing is stored while no source is known.
    m_model.buildArrays();
    m_model.buildHiddenLabels();
    updateCombineSwitch();
    if (!m_model.arraySourceObjects.isEmpty())
        storeChoice();
    leaveEditing();

    if (m_toolBox) {
        m_toolBox->contactServices().containers().containersWithGroups(QStringLiteral("0"));
        if (outcome.rereadVdGroups)
            m_toolBox->contactServices().vdGroups().readAllGroups(4);
    }
    // A full load of the contact list was started above if it was needed; otherwise the detail
    // view and the buttons are brought up to date.
    if (!outcome.reloadList && area) {
        area->callArrangeDetail();
        area->handleBarButtons();
    }
    // Reported last, when the list is out of editing and already shows what was really saved.
    if (!outcome.failures.isEmpty())
        alert(GlobalLoc::text(QStringLiteral("Error")), GroupManagement::failureText(outcome.failures));
}

// Handles a click on the control in front of a name. Style 2 only puts the keyboard into the empty
// entry. A deletion is either carried out at once, confirmed by the user first, or not done at
// all, as commitDelete decides.
void FilterViewControllerImpl::tableViewCommitEditingStyleForRowAtIndexPath(ListView *, qint64 editingStyle,
                                                                          const IndexPath &indexPath)
{
    if (m_model.parmFilter != FilterModeGroups || !m_model.isEditing)
        return;
    // This copy shares ownership of the row, so the row and its field can still be used after
    // commitDelete has taken it out of the model.
    const FilterSourceObj::Row row = m_model.groupRowAt(indexPath.section, indexPath.row);
    if (!row)
        return;
    if (editingStyle == 2) {
        if (row->textField())
            row->textField()->becomeFirstResponder();
        return;
    }
    GroupEditing editing(m_model);
    const GroupEditing::DeleteStep step = editing.commitDelete(indexPath.section, indexPath.row);
    if (step == GroupEditing::DeleteStep::Done) {
        // The field goes back to the parking view before the reload, so that it does not stay in
        // the cell of a row that is gone.
        if (row->textField()) {
            row->textField()->resignFirstResponder();
            row->textField()->removeFromSuperview();
            m_parking->addSubview(row->textField());
        }
        reloadList();
        return;
    }
    if (step != GroupEditing::DeleteStep::Ask)
        return;
    AlertSheet::Content content;
    content.style = AlertSheet::Style::Warning;
    content.messageText = loc("filter-as-really");
    content.informativeText =
        QStringLiteral("%1\n%2").arg(row->nameGroup(), row->countMembers() == 1
                                                           ? loc("filter-as-used-one")
                                                           : loc("filter-as-used").arg(row->countMembers()));
    // The answer is the index of the button: 0 deletes, and 1, which the Escape key gives too,
    // leaves everything as it is.
    content.buttons = {loc("Delete"), GlobalLoc::text(QStringLiteral("Cancel"))};
    content.escapeButton = 1;
    QPointer<FilterViewControllerImpl> self(this);
    // The answer arrives later, when the dialog may be closed, the row gone or the editing over.
    // Both are therefore held weakly, and all three cases are tested before anything is deleted.
    const std::weak_ptr<FilterGroupObj> weak = row;
    AlertSheet::beginSheetModalForWindow(m_nsWindow, content, [self, weak](int button) {
        const FilterSourceObj::Row entry = weak.lock();
        if (!self || !entry || button != 0 || !self->m_model.isEditing)
            return;
        if (KitTextField *field = entry->textField()) {
            field->resignFirstResponder();
            field->removeFromSuperview();
            self->m_parking->addSubview(field);
        }
        GroupEditing(self->m_model).confirmDelete(entry);
        self->reloadList();
        // With a row fewer the window gets a new height, and the frames are then set to fit it.
        self->setPopoverContentSizeFilter();
        self->arrangeFilter();
    });
}

KitTextField *FilterViewControllerImpl::focusedNameField() const
{
    for (const FilterSourceObj &source : m_model.arraySourceObjects) {
        for (const FilterSourceObj::Row &row : source.arrayGroups()) {
            if (row->textField() && row->textField()->isFirstResponder())
                return row->textField();
        }
    }
    return nullptr;
}

// Finds the row behind a field by comparing pointers. The result is null when no row has this
// field, and callers have to test for that.
FilterSourceObj::Row FilterViewControllerImpl::rowOfField(const KitTextField *field) const
{
    for (const FilterSourceObj &source : m_model.arraySourceObjects) {
        for (const FilterSourceObj::Row &row : source.arrayGroups()) {
            if (row->textField() == field)
                return row;
        }
    }
    return nullptr;
}

// Entering the last entry of a source adds an empty one after it, so there is a free line below
// the one being filled. Focus changes that come from a reload or from a jump are ignored, or one
// new entry would lead to the next.
void FilterViewControllerImpl::textFieldDidBeginEditing(KitTextField *textField)
{
    if (m_reloading || m_blockJump || m_model.parmFilter != FilterModeGroups || !m_model.isEditing)
        return;
    const FilterSourceObj::Row row = rowOfField(textField);
    GroupEditing editing(m_model);
    if (!row || !editing.isLastEditableEntry(row.get()))
        return;
    // Held through the rebuild, since reloading moves the focus and would call this method and
    // textFieldDidEndEditing again.
    m_blockJump = true;
    const qsizetype sourceIndex = editing.find(row.get()).section;
    // Typing into the last entry of a source opens the next empty one.
    editing.addNewEntryToCustomSection(sourceIndex);
    attachWidgets();
    setPopoverContentSizeFilter();
    arrangeFilter();
    reloadList();
    m_blockJump = false;
    QPointer<FilterViewControllerImpl> self(this);
    // The focus is put back after the list has settled. If entries A, B and an empty C are shown
    // and C is entered, D is added; C is then the second last, which is the one the call looks
    // for.
    QTimer::singleShot(200, this, [self, sourceIndex] {
        if (self)
            self->firstResponderToSecondLast(sourceIndex);
    });
}

void FilterViewControllerImpl::textFieldDidChange(KitTextField *textField)
{
    // The insert control turns into the delete control once the new entry
    // has a name, and back.
    if (!m_model.isEditing || !m_tableView)
        return;
    for (ListCell *cell : m_tableView->visibleCells()) {
        // Reloads only when the control no longer fits the text. The first letter in an empty
        // entry does it, as style 2 meets a text; the second does not, as the style is now 1.
        // Emptying the field does it again.
        if (textField->isDescendantOfView(cell) && (cell->editingStyle() == 2) == !textField->text().isEmpty()) {
            reloadList();
            return;
        }
    }
}

void FilterViewControllerImpl::textFieldDidEndEditing(KitTextField *textField)
{
    // These flags mark focus changes made by the code itself, which must not send the keyboard to
    // another field.
    if (m_isSaving || m_blockJump || m_reloading || !m_model.isEditing)
        return;
    QPointer<FilterViewControllerImpl> self(this);
    QPointer<KitTextField> field(textField);
    // Waits until the event is finished, because only then is it known whether another field has
    // taken the focus. The field is held weakly, as it may be gone by that time.
    QTimer::singleShot(0, this, [self, field] {
        if (self && field)
            self->jumpToNextTextfieldAfter(field, false);
    });
}

bool FilterViewControllerImpl::textFieldShouldReturn(KitTextField *textField)
{
    // Return moves on in any case, while a field that merely lost the focus does so only if no
    // other name field has it.
    jumpToNextTextfieldAfter(textField, true);
    return true;
}

// Looks for the next field in a fixed order: the next row of the source, a new entry after the
// last one, the next source, and at the end back to the start of this source.
void FilterViewControllerImpl::jumpToNextTextfieldAfter(KitTextField *field, bool always)
{
    if (!m_model.isEditing)
        return;
    if (!always) {
        // The user has gone to another field himself, so the keyboard stays there.
        for (const FilterSourceObj &source : std::as_const(m_model.arraySourceObjects)) {
            for (const FilterSourceObj::Row &row : source.arrayGroups()) {
                if (row->textField() && row->textField() != field && row->textField()->isFirstResponder())
                    return;
            }
        }
    }
    const FilterSourceObj::Row row = rowOfField(field);
    GroupEditing editing(m_model);
    const IndexPath at = row ? editing.find(row.get()) : IndexPath();
    if (at.isNull())
        return;
    const FilterSourceObj &source = m_model.arraySourceObjects.at(at.section);
    const auto focusLater = [this](KitTextField *next) {
        QPointer<KitTextField> target(next);
        QPointer<FilterViewControllerImpl> self(this);
        // Put off until the present focus change is over. The former value of m_blockJump is
        // restored and not simply cleared, in case the flag was already set.
        QTimer::singleShot(0, this, [self, target] {
            if (!self || !target)
                return;
            // A field that Return leads to opens no new entry of its own: the
            // empty entry it may be is the one the user is to fill.
            const bool blocked = self->m_blockJump;
            self->m_blockJump = true;
            target->becomeFirstResponder();
            self->m_blockJump = blocked;
        });
    };
    const qint64 next = GroupEditing::nextRow(source, at.row);
    if (next >= 0) {
        focusLater(source.arrayGroups().at(next)->textField());
        return;
    }
    // Return on a name typed into the last entry opens the next one.
    if (always && field && !field->text().trimmed().isEmpty() && editing.isLastEditableEntry(row.get())) {
        const FilterSourceObj::Row added = editing.addNewEntryToCustomSection(at.section);
        // The new entry needs its field before the reload, and the window its new height before
        // the frames are set.
        attachWidgets();
        setPopoverContentSizeFilter();
        arrangeFilter();
        reloadList();
        // The new entry's field is placed by the layout; only then can it
        // take the keyboard.
        m_tableView->layoutIfNeeded();
        const qint64 section = m_model.sectionOfSource(at.section);
        const qsizetype rows = m_model.arraySourceObjects.at(at.section).editableRows().size();
        if (section >= 0 && rows > 0)
            m_tableView->scrollToRowAtIndexPath(IndexPath::indexPathForRow(rows - 1, section),
                                                ListView::ScrollPositionNone, false);
        if (added && added->textField())
            focusLater(added->textField());
        return;
    }
    const qint64 nextSource = editing.nextSectionAfter(at.section);
    if (nextSource >= 0) {
        // The first named entry: a store source begins with its no-group row,
        // which has no name to edit.
        const QList<FilterSourceObj::Row> rows = m_model.arraySourceObjects.at(nextSource).editableRows();
        if (!rows.isEmpty())
            focusLater(rows.first()->textField());
        return;
    }
    // No source follows, so the keyboard goes back to the first row after row 0 that can be
    // edited. With fewer than three rows it stays where it is.
    if (source.arrayGroups().size() >= 3) {
        const qint64 first = GroupEditing::nextRow(source, 0);
        if (first >= 0 && source.arrayGroups().at(first)->textField())
            source.arrayGroups().at(first)->textField()->becomeFirstResponder();
    }
}

// Gives the keyboard back to the field that was being typed into after a new entry was added below
// it. It runs from a timer, so the index is checked again, as the sources may have changed in the
// meantime.
void FilterViewControllerImpl::firstResponderToSecondLast(qsizetype sourceIndex)
{
    if (m_model.parmFilter != FilterModeGroups || sourceIndex < 0 || sourceIndex >= m_model.arraySourceObjects.size())
        return;
    const FilterSourceObj &source = m_model.arraySourceObjects.at(sourceIndex);
    if (source.arrayGroups().size() < 2)
        return;
    const QList<FilterSourceObj::Row> rows = source.editableRows();
    if (rows.size() >= 2) {
        KitTextField *typedInto = rows.at(rows.size() - 2)->textField();
        // A quick typist may have pressed Return before this came and be in
        // another entry already: the keyboard is not taken back from there.
        const bool movedOn = std::any_of(rows.cbegin(), rows.cend(), [typedInto](const FilterSourceObj::Row &row) {
            return row->textField() && row->textField() != typedInto && row->textField()->isFirstResponder();
        });
        if (typedInto && !movedOn)
            typedInto->becomeFirstResponder();
    }
    // The new last entry is scrolled into view only if no part of it can be seen. The visible part
    // is worked out in the list's content: scrolled to 0 with a height of 300, a row at 333 lies
    // outside and one at 290 does not.
    const qint64 section = m_model.sectionOfSource(sourceIndex);
    if (section < 0 || rows.isEmpty() || !m_tableView)
        return;
    const IndexPath last = IndexPath::indexPathForRow(rows.size() - 1, section);
    const QRectF visible(QPointF(0, m_tableView->contentOffset().y()), m_tableView->frame().size());
    if (!m_tableView->rectForRowAtIndexPath(last).intersects(visible))
        m_tableView->scrollToRowAtIndexPath(last, ListView::ScrollPositionBottom, false);
}
