/*
 * Runs the group membership editor: it shows the rows of a GroupsModel in a ListView, switches
 * between viewing and editing, and passes the result on. viewDidLoad() fills the model and builds
 * the list, edit() opens the other groups for ticking, and save() hands the model to
 * GroupMembershipSave before the panes and the contact list are told. The list view reads
 * everything from m_model, so a change of mode has to renumber the sections before the list
 * reloads. The owner learns the outcome from a word sent through controlBack(). Toolbar, window
 * and host view are optional links, tested before use.
 */
#include "groups/GroupsViewControllerImpl.h"

#include "contacts/ContactServices.h"
#include "contacts/ContainersAndGroups.h"
#include "contacts/ContainerSupport.h"
#include "contactstore/ContactStore.h"
#include "core/GlobalLoc.h"
#include "core/ToolBox.h"
#include "foundation/Defaults.h"
#include "groups/GroupMembershipSave.h"
#include "groups/GroupManagement.h"
#include "groups/GroupsToolBarController.h"
#include "groups/FilterWindowSizer.h"
#include "kit/KitFont.h"
#include "kit/KitHostView.h"
#include "kit/KitImage.h"
#include "kit/KitImageView.h"
#include "kit/KitLabel.h"
#include "kit/KitWindow.h"
#include "core/ListArea.h"
#include "controls/ListCell.h"
#include "controls/ListView.h"
#include "controls/PaletteColor.h"
#include "controls/SectionFooterLabel.h"
#include "mailing/DetailViewController.h"
#include "person/AbPersonViewController.h"
#include "person/WmPersonViewController.h"

#include <QMainWindow>

#include <algorithm>
#include <cmath>

namespace {

// Stands in for the table's width when a footer is measured before the table exists.
constexpr double tableWidth = 310;
// The footer height already contained in the model's content height; setPopoverContentSize()
// exchanges it for the measured one.
constexpr double designedFooterHeight = 37;

QString loc(const char *key)
{
    return GlobalLoc::localized(QString::fromLatin1(key));
}

} // namespace

GroupsViewControllerImpl::GroupsViewControllerImpl(const PersonObj &person, const Links &links, QObject *parent)
    : KitViewController(parent)
    , m_links(links)
    , m_toolBox(links.toolBox)
    , m_nsWindow(links.nsWindow)
    , m_kitView(links.kitView)
{
    m_model.personObj = person;
}

// The shared object is cleared only if it still points here, so a newer editor registered in the
// meantime keeps its place. The scroll bar belongs to the host view and has to be deleted
// separately. The list may outlive the controller, so its data source and delegate are cleared to
// stop calls into a destroyed object.
GroupsViewControllerImpl::~GroupsViewControllerImpl()
{
    if (m_toolBox && m_toolBox->groupsViewController() == this)
        m_toolBox->setGroupsViewController(nullptr);
    delete m_scrollerVertical.data();
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
}

// Takes the view tree out of the window but deletes nothing; the scroll bar and its background are
// only hidden, and the destructor removes the bar later.
void GroupsViewControllerImpl::detachFromWindow()
{
    if (isViewLoaded())
        view()->removeFromSuperview();
    // The scroll bar lies in the shared host view, beside the tree.
    if (m_scrollerVertical) {
        m_scrollerVertical->hide();
        if (QWidget *back = m_scrollerVertical->viewBackAlways())
            back->hide();
    }
}

void GroupsViewControllerImpl::viewDidLoad()
{
    KitView *root = view();
    if (m_nsWindow)
        m_nsWindow->setWindowTitle(loc("groups-title"));
    if (m_kitView) {
        root->setFrame(QRectF(QPointF(), m_kitView->kitWindow()->frame().size()));
        m_scrollerVertical = new SCScroller(QRectF(root->frame().width() - 15, 0, 15, root->frame().height()),
                                            m_kitView);
        m_scrollerVertical->viewBackAlways()->setParent(m_kitView);
        m_scrollerVertical->viewBackAlways()->show();
        m_scrollerVertical->raise();
        connect(m_scrollerVertical, &SCScroller::scrollerAction, this, [this] { scrollerVerticalChanged(); });
    }
    m_model.editMode = false;
    // Created before buildArrays(), which hides it when there are groups, and before
    // changeThemeGroups(), which colours it without a null test.
    m_labelNoGroups = new KitLabel(QRectF(10, 12, 300, 20));
    m_labelNoGroups->setText(loc("filter-no-groups"));
    m_labelNoGroups->setFont(KitFont::systemFont(15));
    m_labelNoGroups->setBackgroundColor(KitColor(Qt::transparent));
    buildArrays();
    // Has to follow buildArrays() and precede the list view's first questions, because the section
    // numbers are taken from the filled lists.
    m_model.sectionsAndRows();
    const double rowHeight = m_toolBox ? m_toolBox->heightFilterRow() : 37;
    m_tableView = new ListView(QRectF(0, 0, 320, m_toolBox ? m_toolBox->smallNetHeight() : 367), ListView::StylePlain);
    m_tableView->setSectionHeaderHeight(3);
    m_tableView->setRowHeight(rowHeight);
    KitEdgeInsets inset;
    inset.top = 7;
    m_tableView->setContentInset(inset);
    m_tableView->setBackgroundColor(KitColor(Qt::transparent));
    m_tableView->setShowsVerticalScrollIndicator(false);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    // Scrolling the list moves the bar through updateScroller(); dragging the bar moves the list
    // through scrollerVerticalChanged().
    connect(m_tableView, &KitScrollView::didScroll, this, [this] { updateScroller(); });
    root->addSubview(m_tableView);
    root->addSubview(m_labelNoGroups);
    arrangeGroups();
    m_labelNoGroups->raise();
    // Decides again after buildArrays(): if groups exist but the person is in none of them, there
    // is no section outside edit mode, and the notice shows although buildArrays() had hidden it.
    m_labelNoGroups->setHidden(!m_model.showsNoGroupsNotice());
    changeThemeGroups();
}

// Both buttons are taken away first, so a reload with no groups leaves neither Cancel nor Edit
// behind. Without a toolbox the model gets no containers and a total of 0, which ends the same
// way.
void GroupsViewControllerImpl::buildArrays()
{
    if (m_links.toolBar) {
        m_links.toolBar->visibleButtonCancel(QStringLiteral("0"));
        m_links.toolBar->visibleButtonRight(QStringLiteral("0"));
    }
    const ContainersAndGroups *containers = m_toolBox ? &m_toolBox->contactServices().containers() : nullptr;
    const bool anyGroup = m_model.buildArrays(containers ? containers->arrayContainersAndGroups() : QList<ContainerObj>(),
                                              Defaults::string(QStringLiteral("settingsHiddenSources")),
                                              containers ? containers->totalGroups() : 0);
    if (!anyGroup)
        return;
    if (m_links.toolBar)
        m_links.toolBar->visibleButtonRight(QStringLiteral("1"));
    handleTextButtonRight();
    if (m_labelNoGroups)
        m_labelNoGroups->setHidden(true);
}

void GroupsViewControllerImpl::handleTextButtonRight()
{
    if (m_links.toolBar)
        m_links.toolBar->handleTextButtonRight(m_model.editMode ? QStringLiteral("1") : QStringLiteral("0"));
}

// Looks for the store container that holds the person and returns its display name. The result is
// null without a store or when no container matches, as for a person kept outside the store's
// containers.
QString GroupsViewControllerImpl::sourceName() const
{
    if (!m_toolBox || !m_toolBox->cnContactStore())
        return QString();
    for (const StoreContainer &container :
         m_toolBox->cnContactStore()->containersMatchingPredicate(ContainerPredicate::all())) {
        if (container.identifier() == m_model.personObj.containerId())
            return m_toolBox->contactServices().containerSupport().nameOfSource(container);
    }
    return QString();
}

// Modes -------------------------------------------------------------------------------

void GroupsViewControllerImpl::edit()
{
    // Set first, because the button text, the window height and the section numbers below all
    // depend on it. The lists need no rebuilding: the groups that can be added were collected at
    // load time and only stayed out of the sections.
    m_model.editMode = true;
    if (m_links.toolBar)
        m_links.toolBar->visibleButtonCancel(QStringLiteral("1"));
    handleTextButtonRight();
    if (m_nsWindow)
        m_nsWindow->setWindowTitle(loc("groups-title-assign"));
    // The window is resized before arrangeGroups(), which takes the list's height from the window
    // frame.
    setPopoverContentSize();
    arrangeGroups();
    m_model.sectionsAndRows();
    m_tableView->reloadData();
    m_labelNoGroups->setHidden(!m_model.showsNoGroupsNotice());
}

// Nothing is written and the ticks in the model aren't reset, so the model is of no further use as
// a picture of the saved state.
void GroupsViewControllerImpl::cancel()
{
    m_model.editMode = false;
    controlBack(QStringLiteral("canceled"));
}

void GroupsViewControllerImpl::controlBack(const QString &word)
{
    if (m_links.parmControlBack)
        m_links.parmControlBack(word);
}

void GroupsViewControllerImpl::save()
{
    if (!m_toolBox || !m_toolBox->cnContactStore())
        return;
    // The window closes before this returns; the controller itself goes only
    // once the event loop runs again, so everything below may still use it.
    const GroupMembershipSave::Result result = GroupMembershipSave(m_toolBox->contactServices()).save(m_model);
    // Cleared before handleTextButtonRight(), which reads it to change Save back to Edit.
    m_model.editMode = false;
    if (m_nsWindow)
        m_nsWindow->setWindowTitle(loc("groups-title"));
    if (m_links.toolBar)
        m_links.toolBar->visibleButtonCancel(QStringLiteral("0"));
    handleTextButtonRight();
    // Failures don't end the save. If two of three changes succeed, the alert shows the one
    // message, and the code below still reports the two changes.
    if (!result.messages.isEmpty())
        m_toolBox->alertTitle(GlobalLoc::text(QStringLiteral("Error")),
                              GroupManagement::failureText(result.messages), QString());
    // With nothing changed, the owner gets the same word as after Cancel, and panes and list
    // aren't touched.
    if (result.changes <= 0) {
        controlBack(QStringLiteral("canceled"));
        return;
    }
    ListArea *area = m_toolBox->listArea();
    // Receives the new and the old memberships together, so the counts can be adjusted by the
    // difference. The model's person already holds the new ones, because GroupMembershipSave
    // changed it in place.
    if (m_toolBox->assignMode() && area)
        area->updateCountOfAssign(m_model.personObj.arrayGroups(), result.oldGroups);
    controlBack(QStringLiteral("changeGroups"));
    updateShownPerson();
    if (area)
        area->updateGroupOfPerson(m_model.personObj);
    m_toolBox->contactServices().containers().containersWithGroups(QStringLiteral("0"));
}

// Only one pane is served. In mailing mode that is the detail view or, if there is none, nothing
// at all; otherwise the AbPersonViewController comes before the WmPersonViewController.
void GroupsViewControllerImpl::updateShownPerson()
{
    // The panes hold copies of the person: the new memberships go into the
    // copy of the pane that shows this person before its label is redrawn.
    const PersonObj &edited = m_model.personObj;
    if (m_toolBox->mailingMode()) {
        if (DetailViewController *detail = m_toolBox->detailViewController()) {
            PersonObj shown = detail->personObj();
            // The identifiers are compared because the pane may have moved on to another person,
            // whose memberships must not be overwritten. The label is redrawn in either case.
            if (shown.personId() == edited.personId()) {
                shown.setArrayGroups(edited.arrayGroups());
                detail->setPersonObj(shown);
            }
            detail->updateLabelGroups();
        }
    } else if (AbPersonViewController *sheet = m_toolBox->abPersonViewController()) {
        if (sheet->personObj().personId() == edited.personId()) {
            PersonObj shown = sheet->personObj();
            shown.setArrayGroups(edited.arrayGroups());
            sheet->setPersonObj(shown);
        }
        sheet->updateLabelGroups();
    } else if (WmPersonViewController *card = m_toolBox->wmPersonViewController()) {
        card->setArrayGroups(m_model.personObj.arrayGroups());
        card->updateLabelGroups();
    }
}

// The list -----------------------------------------------------------------------------

qint64 GroupsViewControllerImpl::numberOfSectionsInTableView(ListView *)
{
    return m_model.numberOfSections();
}

qint64 GroupsViewControllerImpl::tableViewNumberOfRowsInSection(ListView *, qint64 section)
{
    return m_model.numberOfRowsInSection(section);
}

// Turns an empty title into a null one, because the height method tests isNull(): an empty but
// non-null source name would otherwise get a header of 34 with no text.
QString GroupsViewControllerImpl::tableViewTitleForHeaderInSection(ListView *, qint64 section)
{
    const QString title = m_model.titleForHeaderInSection(section, sourceName());
    return title.isEmpty() ? QString() : title;
}

double GroupsViewControllerImpl::tableViewHeightForHeaderInSection(ListView *tableView, qint64 section)
{
    return tableViewTitleForHeaderInSection(tableView, section).isNull() ? 0 : 34;
}

QString GroupsViewControllerImpl::tableViewTitleForFooterInSection(ListView *, qint64 section)
{
    return m_model.hasFooterInSection(section) ? loc("filter-vd-grouping") : QString();
}

// Measured from the same title that is shown, so the height follows the language. A section
// without the note has a null title and takes no space.
double GroupsViewControllerImpl::tableViewHeightForFooterInSection(ListView *tableView, qint64 section)
{
    const QString title = tableViewTitleForFooterInSection(tableView, section);
    return title.isNull() ? 0 : footerHeight(title);
}

// With the table at its laid-out width of 310, the text is measured at 290. The designed height is
// passed along to the measurement.
double GroupsViewControllerImpl::footerHeight(const QString &title) const
{
    // The list view insets its footers by 10 on either side; the note takes
    // three lines in the editor's narrow table in some languages.
    const double width = (m_tableView ? m_tableView->frame().width() : tableWidth) - 20;
    return SectionFooterLabel::heightForTitle(title, width, designedFooterHeight);
}

// A new cell is built for each call and takes font, colours and tick from the present state, so
// changes of model or theme become visible through reloadData(). An index without a row still gets
// a cell with its background.
ListCell *GroupsViewControllerImpl::tableViewCellForRowAtIndexPath(ListView *tableView, const IndexPath &indexPath)
{
    auto *cell = new ListCell(0, QSizeF(310, tableView->rowHeight()), QString());
    const GroupsModel::Row *row = m_model.rowAt(indexPath.section, indexPath.row);
    const bool dark = m_toolBox && m_toolBox->darkMode();
    auto *background = new KitView;
    background->setTag(1);
    background->setBackgroundColor(dark ? (m_toolBox ? m_toolBox->backgroundUiDark() : KitColor(Qt::black))
                                        : KitColor(Qt::white));
    cell->setBackgroundView(background);
    if (!row)
        return cell;
    KitLabel *label = cell->textLabel();
    label->setText(row->group.groupName());
    if (m_toolBox)
        label->setFont(m_toolBox->fontDefault());
    label->setBackgroundColor(KitColor(Qt::transparent));
    // The second test marks the rows of the own-groups section; the first also finds own groups
    // among the person's memberships.
    const bool own = row->isOwnGroup() || indexPath.section == m_model.sectionCustom2;
    if (own) {
        // The icon sits 22 further left while editing, when ticked rows also carry an accessory at
        // that side.
        auto *icon = new KitImageView(QRectF(m_model.editMode ? 257 : 279, 9, 14, 14));
        icon->setImage(KitImage::named(QStringLiteral("icon14")));
        icon->setCornerRadius(1.5);
        icon->setClipsToBounds(true);
        cell->contentView()->addSubview(icon);
    }
    cell->setSelectionStyle(m_model.editMode ? 1 : 0);
    // Ticked rows use the same title colours as the rows outside edit mode, which are all
    // memberships. Unticked rows get one plain colour for the normal and the highlighted state.
    if (m_model.editMode && row->indGroup == 1) {
        cell->setAccessoryType(3);
        if (m_toolBox) {
            label->setTextColor(m_toolBox->titleColor());
            label->setHighlightedTextColor(m_toolBox->highlightedTitleColor());
        }
    } else if (m_model.editMode) {
        const KitColor colour = dark ? PaletteColor::lightGrayColor() : PaletteColor::blackColor();
        label->setTextColor(colour);
        label->setHighlightedTextColor(colour);
    } else if (m_toolBox) {
        label->setTextColor(m_toolBox->titleColor());
        label->setHighlightedTextColor(m_toolBox->highlightedTitleColor());
    }
    return cell;
}

// toggle() refuses outside edit mode, so a click there only loses its selection. After a change
// the reload rebuilds the cells, since the tick is set when a cell is made.
void GroupsViewControllerImpl::tableViewDidSelectRowAtIndexPath(ListView *tableView, const IndexPath &indexPath)
{
    if (m_model.toggle(indexPath.section, indexPath.row))
        tableView->reloadData();
    tableView->deselectRowAtIndexPath(indexPath, true);
}

// The content height may have changed with the reload, so the scroll bar is fitted to it here.
void GroupsViewControllerImpl::didEndLoadTableView(ListView *)
{
    updateScroller();
}

// Layout -------------------------------------------------------------------------------

void GroupsViewControllerImpl::setPopoverContentSize()
{
    if (!m_nsWindow || !m_toolBox)
        return;
    // The model supplies the height for the rows and the designed footer, and the real footer
    // height is put in its place. A content height of 392 with a footer of 52 gives 392 + 52 - 37
    // = 407, capped again at the screen height less 140. The minimum is then 200 + 22 = 222 and
    // the maximum 407.
    FilterGeometry::Frame frame;
    const double screenHeight = FilterWindowSizer::screenHeight();
    frame.height = m_model.contentHeight(m_toolBox->heightFilterRow(), screenHeight);
    // The designed height has room for a footer of one or two lines.
    if (m_model.editMode && !m_model.array2Custom.isEmpty())
        frame.height = std::min(std::max(120.0, screenHeight - 140),
                                frame.height + footerHeight(loc("filter-vd-grouping")) - designedFooterHeight);
    frame.minHeight = std::min(frame.height, 200.0) + 22;
    frame.maxHeight = frame.height;
    FilterWindowSizer::apply(m_nsWindow, FilterGeometry::withLimitsHolding(frame), m_nsWindow->width());
}

// Fits the view, the list and the scroll bar to the present window frame, so it belongs after a
// change of the window's size. The list keeps its width of 310 at x = 5; only the height and the
// bar's place at the right edge follow the window.
void GroupsViewControllerImpl::arrangeGroups()
{
    if (!m_tableView || !m_kitView)
        return;
    KitWindow *window = m_kitView->kitWindow();
    const double h = window->frame().height();
    view()->setFrame(QRectF(0, 0, window->frame().width(), h));
    m_tableView->setFrame(QRectF(5, 0, 310, h));
    if (m_scrollerVertical)
        m_scrollerVertical->setFrame(QRectF(window->frame().width() - 15, 0, 15, h));
    updateScroller();
}

// A resize can arrive before the view is loaded, when there is nothing to lay out yet.
void GroupsViewControllerImpl::windowDidResize()
{
    if (isViewLoaded())
        arrangeGroups();
}

void GroupsViewControllerImpl::updateScroller()
{
    if (m_scrollerVertical && m_tableView)
        m_scrollerVertical->followView(m_tableView);
}

void GroupsViewControllerImpl::scrollerVerticalChanged()
{
    if (!m_scrollerVertical || !m_tableView)
        return;
    m_scrollerVertical->scrollView(m_tableView);
}

// Colours the view, the list and the notice, and reloads at the end because the cells pick their
// own colours when they are built. Without a toolbox the light colours are used on a white view.
void GroupsViewControllerImpl::changeThemeGroups()
{
    if (!isViewLoaded() || !m_tableView)
        return;
    const bool dark = m_toolBox && m_toolBox->darkMode();
    view()->setBackgroundColor(m_toolBox ? (dark ? m_toolBox->backgroundUiDarkLight() : m_toolBox->colorBackground())
                                         : KitColor(Qt::white));
    m_tableView->setSeparatorColor(dark ? PaletteColor::darkGrayColor()
                                        : KitColor::fromComponents(0.88, 0.88, 0.88, 1));
    const KitColor back = dark ? KitColor(Qt::transparent) : KitColor::fromComponents(0.9373, 0.9373, 0.9569, 1);
    m_tableView->setSectionHeaderBackgroundColor(back);
    m_tableView->setSectionFooterBackgroundColor(back);
    m_tableView->setSectionHeaderTextColor(dark ? PaletteColor::lightGrayColor() : PaletteColor::darkGrayColor());
    m_labelNoGroups->setTextColor(dark ? PaletteColor::lightGrayColor() : PaletteColor::blackColor());
    m_tableView->reloadData();
}

// The row height is set before the reload, because new cells take their height from the list. The
// window height is worked out last, from the toolbox's row height for the new zoom.
void GroupsViewControllerImpl::arrangeAfterZoom()
{
    if (!isViewLoaded() || !m_tableView || !m_toolBox)
        return;
    m_tableView->setRowHeight(m_toolBox->heightFilterRow());
    m_tableView->reloadData();
    arrangeGroups();
    setPopoverContentSize();
}
