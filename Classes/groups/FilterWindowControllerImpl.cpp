/*
 * Runs one reusable dialog window through a fresh view controller per opening. The caller sets the
 * mode, then a callFor method, which goes through openMode(): it places the window, drops the
 * previous view controller, makes a new one, lets the caller's step fill its model, sizes the
 * window from that model and only then installs the controller. showWindow() comes last and does
 * nothing if the opening was refused. Window events flow back to store the place and the hand-made
 * height per mode. Toolbar commands are passed on to the current view controller.
 */
#include "groups/FilterWindowControllerImpl.h"

#include "controls/SSWindow.h"
#include "contacts/ContactServices.h"
#include "contacts/ContainerSupport.h"
#include "contacts/ContainersAndGroups.h"
#include "core/StoredFormats.h"
#include "core/ToolBox.h"
#include "export/ExportFieldCatalogue.h"
#include "foundation/Defaults.h"
#include "groups/FilterGeometry.h"
#include "groups/FilterMode.h"
#include "groups/FilterOpenerDelegate.h"
#include "groups/FilterToolBarController.h"
#include "groups/FilterViewControllerImpl.h"
#include "groups/FilterWindowSizer.h"
#include "kit/KitHostView.h"
#include "kit/KitWindow.h"
#include "core/ListArea.h"
#include "mailing/TableMailingObj.h"
#include "ui/GeometryText.h"
#include "ui/Toolbar.h"
#include "ui/UiCoordinates.h"
#include "ui/WindowOrder.h"
#include "ui/WindowPlacement.h"

#include <QDateTime>
#include <QLayout>

namespace {

// A resize the program made counts as its own for this long.
constexpr qint64 ownResizeMilliseconds = 200;
// The containers model is built anew for the group lists when older.
constexpr double modelRefreshSeconds = 120;

} // namespace

FilterWindowControllerImpl::FilterWindowControllerImpl(QObject *parent)
    : QObject(parent)
{
}

FilterWindowControllerImpl::~FilterWindowControllerImpl()
{
    // The host lets go of the controller before it is destroyed, and the window goes last because
    // the toolbar controller was built on it and the host view is its central widget.
    if (m_kitView)
        m_kitView->kitWindow()->setRootViewController(nullptr);
    m_filterViewController.reset();
    // The tool box may meanwhile point to another window, so its pointer is cleared only if it
    // still names this one.
    if (m_toolBox && m_window && m_toolBox->filterWindow() == m_window.get())
        m_toolBox->setFilterWindow(nullptr);
    m_filterToolBarController.reset();
    m_window.reset();
}

void FilterWindowControllerImpl::setToolBox(ToolBox *toolBox)
{
    // May come before or after the window exists: ensureWindow() hands the stored pointer to a
    // toolbar controller made later, and an existing one gets it here.
    m_toolBox = toolBox;
    if (m_filterToolBarController)
        m_filterToolBarController->setToolBox(toolBox);
}

void FilterWindowControllerImpl::setParmFilter(qint64 parmFilter)
{
    // Set this directly before the matching callFor method. It rebuilds nothing by itself, but the
    // storage keys, the title, cancel() and the touch bar items read it at once.
    m_parmFilter = parmFilter;
}

QWidget *FilterWindowControllerImpl::window() const
{
    // The interface declares this getter const although the first call builds the window, hence
    // the cast.
    const_cast<FilterWindowControllerImpl *>(this)->ensureWindow();
    return m_window.get();
}

void FilterWindowControllerImpl::ensureWindow()
{
    // Later calls keep the window and its toolbar, so openings can call this freely.
    if (m_window)
        return;
    m_window = std::make_unique<SSWindow>();
    m_window->setObjectName(QStringLiteral("FilterWindow"));
    m_kitView = new KitHostView;
    // The main window takes ownership of the host view here, so the host is not deleted
    // separately.
    m_window->setCentralWidget(m_kitView);
    // The callbacks capture this object. That holds because the destructor resets the toolbar
    // controller that received them.
    FilterToolBarController::Actions actions;
    actions.cancel = [this] { cancel(); };
    actions.edit = [this] { edit(); };
    actions.save = [this] { save(); };
    actions.exportFieldsDefault = [this] { exportFieldsDefault(); };
    // The segment number travels as text, since selectAllItem() takes a string and parses it back.
    actions.selectAllItem = [this](qint64 segment) { selectAllItem(QString::number(segment)); };
    actions.fieldsWindowOpen = [this] { return isFieldsWindowOpen(); };
    m_filterToolBarController = std::make_unique<FilterToolBarController>(m_window.get(), actions);
    m_filterToolBarController->setToolBox(m_toolBox);
    m_window->setDelegate(this);
    attachToWindow(m_window.get());
    // Only a starting size: windowSizeAndPos() sets the width at each opening, and sizeForMode()
    // sets the height for the modes it handles.
    m_window->resize(int(m_windowWidth), 400);
}

bool FilterWindowControllerImpl::isFieldsWindowOpen() const
{
    // Without a tool box neither window can be found, so the answer is false.
    return m_toolBox
           && (MacBox::windowIsOpen(m_toolBox->exportWindow()) || MacBox::windowIsOpen(m_toolBox->printWindow()));
}

QString FilterWindowControllerImpl::stringForPosKey() const
{
    // The key combines the main screen's frame with the mode, so each mode remembers its own
    // place, and a different screen frame leads to a different entry.
    return StoredFormats::windowPlaceKeyWithMode(QStringLiteral("filter-window-point"),
                                                 UiCoordinates::mainScreenFrameText(), m_parmFilter);
}

QString FilterWindowControllerImpl::stringForHeightKey() const
{
    return StoredFormats::windowPlaceKeyWithMode(QStringLiteral("filter-window-height"),
                                                 UiCoordinates::mainScreenFrameText(), m_parmFilter);
}

// Opening ---------------------------------------------------------------------------

void FilterWindowControllerImpl::showWindow()
{
    // A callFor method that got a list of the wrong size leaves m_openingValid false, so a
    // following showWindow() does not bring up stale content.
    if (!m_openingValid || !m_window)
        return;
    WindowOrder::makeKeyAndOrderFront(m_window.get());
}

void FilterWindowControllerImpl::close()
{
    if (m_window)
        m_window->close();
}

// The order of steps matters. The prepare step runs once, synchronously, after the new controller
// exists and before the title, the size and the loading of the lists, all of which depend on the
// model it fills.
void FilterWindowControllerImpl::openMode(const std::function<void(FilterViewControllerImpl &)> &prepare)
{
    ensureWindow();
    m_openingValid = true;
    const qint64 mode = m_parmFilter;
    // The toolbar is shared by all modes, so what the last opening left in it is reset before the
    // new mode decides whether it shows.
    m_filterToolBarController->resetToDefaultItems();
    m_filterToolBarController->toolBar()->setVisible(FilterModes::showsToolbar(mode));
    if (m_toolBox) {
        ContactServices &services = m_toolBox->contactServices();
        if (mode == FilterModeGroups)
            services.containerSupport().arrayDeleteTempGroups();
        if (mode == FilterModeMailingState) {
            // Runs before nfPersonExisting() is copied into the model further down, which in turn
            // sets the opening height of this mode.
            if (ListArea *area = m_toolBox->listArea())
                area->determineNfExisting();
        }
    }
    windowSizeAndPos();
    if (m_toolBox && (mode == FilterModeGroups || mode == FilterModeAssign)) {
        ContainersAndGroups &containers = m_toolBox->contactServices().containers();
        // Both times are in seconds since the epoch, hence the division by 1000. A refresh 121
        // seconds ago triggers a rebuild, one 60 seconds ago does not, and a value of 0 skips the
        // rebuild altogether.
        const double last = containers.lastContainerRefresh();
        const double now = double(QDateTime::currentMSecsSinceEpoch()) / 1000;
        if (last > 0 && now - last > modelRefreshSeconds)
            containers.containersWithGroups(QStringLiteral("0"));
    }

    // The previous opening's controller goes with everything it placed.
    m_kitView->kitWindow()->setRootViewController(nullptr);
    // The view is reached through its controller, so it has to be removed before the reset. A
    // controller whose view was not loaded has nothing to remove.
    if (m_filterViewController && m_filterViewController->isViewLoaded())
        m_filterViewController->view()->removeAndRelease();
    m_filterViewController.reset();

    // Replaced only after the old view controller is gone, because that one held a plain pointer
    // to the previous delegate. An override that has been set takes precedence over the standard
    // delegate.
    m_delegate = m_delegateOverride ? m_delegateOverride
                                    : std::make_shared<FilterOpenerDelegate>(m_toolBox, mode);
    // The links are plain pointers; the window, the toolbar controller and the delegate stay owned
    // here and must outlive the view controller.
    FilterViewControllerImpl::Links links;
    links.toolBox = m_toolBox;
    links.toolBar = FilterModes::takesToolbarController(mode) ? m_filterToolBarController.get() : nullptr;
    links.nsWindow = m_window.get();
    links.kitView = m_kitView;
    links.parmDelegate = m_delegate.get();
    links.refreshTouchBar = [this] { refreshTouchBarFilter(); };
    links.selectAllSegmentWindow = [this](const QString &segment, const QString &enabled) {
        // Segment "0" goes to the first slot and every other number to the second. Only the text
        // "1" enables; any other text disables.
        m_touchBarSegments[segment.toInt() == 0 ? 0 : 1] = enabled == QLatin1String("1");
    };
    m_filterViewController = std::make_unique<FilterViewControllerImpl>(mode, links);
    FilterModel &model = m_filterViewController->model();
    if (mode == FilterModeGroups && m_toolBox)
        model.parmPreventEdit = m_toolBox->mailingMode();
    if (mode == FilterModeMailingState && m_toolBox)
        model.parmNfPersonExisting = m_toolBox->nfPersonExisting();
    if (mode == FilterModeMailingLabels && m_toolBox)
        model.parmDictAllLabels = m_toolBox->contactServices().dictAllEmailLabels();
    // From here on the model is complete: handleTitle() reads the mailing type from it, and
    // sizeForMode() the labels and field keys.
    prepare(*m_filterViewController);
    handleTitle();
    sizeForMode();
    if (m_toolBox)
        m_toolBox->setFilterViewController(m_filterViewController.get());
    // The lists are built now that the window has its size.
    m_kitView->kitWindow()->setRootViewController(m_filterViewController.get());
}

void FilterWindowControllerImpl::callForGroups()
{
    // These lists need no parameters beyond the mode, so the prepare step is empty.
    openMode([](FilterViewControllerImpl &) {});
}

void FilterWindowControllerImpl::callForAssign()
{
    openMode([](FilterViewControllerImpl &) {});
}

void FilterWindowControllerImpl::callForFilter()
{
    openMode([](FilterViewControllerImpl &) {});
}

void FilterWindowControllerImpl::callForMailingGroups(const TableMailingObj &mailing)
{
    callForMailingGroups(mailing.runNr(), mailing.type());
}

void FilterWindowControllerImpl::callForMailingAoN(const TableMailingObj &mailing)
{
    callForMailingAoN(mailing.runNr(), mailing.type());
}

void FilterWindowControllerImpl::callForMailingGroups(qint64 runNr, qint64 type)
{
    // Both mailing modes pass only the run number and type, copied into the closure, so the
    // mailing object is not needed after the call.
    openMode([runNr, type](FilterViewControllerImpl &vc) {
        vc.model().parmMailingRunNr = runNr;
        vc.model().parmMailingType = type;
    });
}

void FilterWindowControllerImpl::callForMailingAoN(qint64 runNr, qint64 type)
{
    openMode([runNr, type](FilterViewControllerImpl &vc) {
        vc.model().parmMailingRunNr = runNr;
        vc.model().parmMailingType = type;
    });
}

void FilterWindowControllerImpl::callForContactFields(const QVariantList &fields)
{
    // A list of any other length is refused: the window is still created and placed, but the flag
    // blocks showing it and storing its moves and sizes. The previous view controller stays as it
    // was.
    if (fields.size() != 2) {
        ensureWindow();
        m_openingValid = false;
        m_filterToolBarController->toolBar()->hide();
        windowSizeAndPos();
        return;
    }
    // Element 1 is not read; the mode comes from setParmFilter().
    const QString selected = fields.at(0).toString();
    QString all;
    if (m_toolBox) {
        ExportFieldCatalogue &catalogue = m_toolBox->exportFieldCatalogue();
        // The two print modes have their own catalogues and every other mode gets the export
        // fields. Without a tool box the list of all fields stays empty.
        all = m_parmFilter == FilterModePrintFieldsPerson    ? catalogue.allPrintFieldsPers(true)
              : m_parmFilter == FilterModePrintFieldsCompany ? catalogue.allPrintFieldsComp(true)
                                                             : catalogue.allExportFields(true);
    }
    openMode([selected, all](FilterViewControllerImpl &vc) {
        vc.model().parmAllLabels = all;
        vc.model().parmSelectedLabels = selected;
    });
}

void FilterWindowControllerImpl::callForExportAddresses(const QVariantList &addresses)
{
    // One element is expected here; otherwise the opening is refused in the same way as for
    // contact fields.
    if (addresses.size() != 1) {
        ensureWindow();
        m_openingValid = false;
        m_filterToolBarController->toolBar()->hide();
        windowSizeAndPos();
        return;
    }
    const QString selected = addresses.at(0).toString();
    openMode([selected](FilterViewControllerImpl &vc) {
        // The full list is the same for every export and needs no tool box; only the chosen parts
        // come from the caller.
        vc.model().parmAllLabels = FilterModes::allAddressParts();
        vc.model().parmSelectedLabels = selected;
    });
}

void FilterWindowControllerImpl::handleTitle()
{
    // Type 2 is the fallback while there is no view controller.
    const qint64 type = m_filterViewController ? m_filterViewController->model().parmMailingType : 2;
    m_window->setWindowTitle(FilterModes::title(m_parmFilter, type));
}

// Size and place --------------------------------------------------------------------

void FilterWindowControllerImpl::windowSizeAndPos()
{
    ensureWindow();
    // Starts the period in which windowDidResize() takes size changes for the program's own. A
    // resize 150 ms later is not stored, one 250 ms later is.
    m_ignoreResizeOnce.start();
    m_windowWidth = FilterModes::windowWidth(m_parmFilter);
    if (m_toolBox)
        m_toolBox->setFilterWindow(m_window.get());
    // The previous mode's limits must not hold the new size.
    m_window->setMinimumSize(0, 0);
    m_window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // Only the width changes here; the height has to wait until the model is filled.
    m_window->resize(int(m_windowWidth), m_window->height());
    const QWidget *mainWindow = m_toolBox ? m_toolBox->nsWindow() : nullptr;
    const double leftWidth = m_toolBox ? m_toolBox->leftWidth() : 0;
    // Places are stored as offsets from the main window and its left width, so the dialog follows
    // the main window instead of a fixed screen point.
    const QString stored = Defaults::string(stringForPosKey());
    if (!stored.isEmpty()) {
        WindowPlacement::placeAtOffset(m_window.get(), mainWindow, leftWidth, GeometryText::pointFromString(stored));
    } else {
        // No place is stored for this mode and screen yet. sizeForMode() passes the flag to the
        // height calculation of the field modes.
        m_veryFirstCall = true;
        WindowPlacement::placeAtOffset(m_window.get(), mainWindow, leftWidth, FilterGeometry::defaultOffset(m_parmFilter));
    }
}

double FilterWindowControllerImpl::manualMaxHeightNum() const
{
    const QString stored = Defaults::string(stringForHeightKey());
    // 0 means that no height was stored by hand. The entry holds a whole frame, of which only the
    // height is used.
    return stored.isEmpty() ? 0 : GeometryText::rectFromString(stored).height();
}

void FilterWindowControllerImpl::setWindowHeightProposed(double proposed)
{
    // The proposal is combined with the window's chrome, its current frame, the dock height and
    // the remembered manual height; the width is always the one of the mode.
    const QRectF frame = UiCoordinates::frameOfWindow(m_window.get());
    const FilterGeometry::Frame sized = FilterGeometry::setWindowHeightProposed(
        proposed, FilterWindowSizer::chrome(m_window.get(), m_kitView), frame.height(), frame.y(),
        UiCoordinates::heightOfDock(), manualMaxHeightNum());
    FilterWindowSizer::apply(m_window.get(), sized, m_windowWidth);
}

void FilterWindowControllerImpl::sizeForMode()
{
    // Pending layout work is finished first, so that the chrome measured below matches the
    // toolbar's present visibility.
    if (QLayout *layout = m_window->layout())
        layout->activate();
    const double rowHeight = m_toolBox ? m_toolBox->heightFilterRow() : 37;
    const FilterModel &model = m_filterViewController->model();
    const qint64 mode = m_parmFilter;
    // Started again because the containers rebuild since windowSizeAndPos() may have used up the
    // first period.
    m_ignoreResizeOnce.start();
    // Each branch derives the height from what its mode lists. A mode that matches no branch keeps
    // the window's current height.
    if (FilterModes::listsSources(mode)) {
        const QList<ContainerObj> containers =
            m_toolBox ? m_toolBox->contactServices().containers().arrayContainersAndGroups() : QList<ContainerObj>();
        // Sources hidden in the settings enter the count too, so the height can reflect what the
        // list will show.
        const FilterGeometry::Count count = FilterGeometry::countSourcesAndRows(
            mode, containers, Defaults::string(QStringLiteral("settingsHiddenSources")));
        setWindowHeightProposed(FilterGeometry::filterHeightNum(
            mode, count, rowHeight, Defaults::integer(QStringLiteral("usageSmall")) == 1,
            m_toolBox ? m_toolBox->usageHeightBig() : 78));
    } else if (mode == FilterModeMailingState) {
        FilterWindowSizer::apply(m_window.get(), FilterGeometry::mailingStateOpening(rowHeight, model.parmNfPersonExisting),
                                 m_windowWidth);
    } else if (mode == FilterModeMailingLabels) {
        FilterWindowSizer::apply(m_window.get(),
                                 FilterGeometry::mailingLabelsOpening(rowHeight, model.parmDictAllLabels.size(),
                                                                      FilterWindowSizer::screenHeight()),
                                 m_windowWidth);
    } else if (FilterModes::isFieldMode(mode)) {
        const qint64 keys = StoredFormats::splitEntries(model.parmAllLabels, StoredFormats::listSeparator).size();
        FilterWindowSizer::apply(m_window.get(),
                                 FilterGeometry::fieldsOpening(rowHeight, keys, FilterWindowSizer::screenHeight(),
                                                               m_veryFirstCall,
                                                               FilterWindowSizer::frameHeight(m_window.get())),
                                 m_windowWidth);
    }
    // Resize events can still follow the sizing above, so the period starts afresh before the
    // layout is settled.
    m_ignoreResizeOnce.start();
    if (QLayout *layout = m_window->layout())
        layout->activate();
}

bool FilterWindowControllerImpl::resetWindowPos()
{
    if (!m_window)
        return false;
    const QString stored = Defaults::string(stringForPosKey());
    const QWidget *mainWindow = m_toolBox ? m_toolBox->nsWindow() : nullptr;
    const double leftWidth = m_toolBox ? m_toolBox->leftWidth() : 0;
    // With nothing stored, the current place is saved instead, provided windowDidMove() accepts
    // it. The result is false only if there is no window.
    if (stored.isEmpty())
        windowDidMove();
    else
        WindowPlacement::placeAtOffset(m_window.get(), mainWindow, leftWidth, GeometryText::pointFromString(stored));
    return true;
}

void FilterWindowControllerImpl::windowDidMove()
{
    // Placing a window that is still hidden, as before its first show, must not be stored as if
    // the user had moved it.
    if (!m_window || !m_window->isVisible() || !m_openingValid)
        return;
    const QWidget *mainWindow = m_toolBox ? m_toolBox->nsWindow() : nullptr;
    WindowPlacement::savePlace(m_window.get(), mainWindow, m_toolBox ? m_toolBox->leftWidth() : 0, stringForPosKey());
}

void FilterWindowControllerImpl::windowDidResize()
{
    if (!m_window)
        return;
    // Only a height the user made by hand is remembered.
    if (m_window->isVisible() && m_openingValid
        && (!m_ignoreResizeOnce.isValid() || m_ignoreResizeOnce.elapsed() > ownResizeMilliseconds))
        Defaults::setString(stringForHeightKey(),
                            GeometryText::stringFromRect(UiCoordinates::frameOfWindow(m_window.get())));
    // Passed on for the program's own resizes as well, since the content has to follow every size.
    if (m_filterViewController)
        m_filterViewController->windowDidResize();
}

void FilterWindowControllerImpl::windowDidBecomeMain()
{
    if (m_filterViewController)
        m_filterViewController->didBecomeActive();
}

// Commands ------------------------------------------------------------------------------

void FilterWindowControllerImpl::cancel()
{
    // While group names are edited, the first cancel ends the editing and leaves the window open;
    // in all other cases cancel closes it.
    if (m_parmFilter == FilterModeGroups && m_filterViewController && m_filterViewController->isEditing())
        m_filterViewController->cancel();
    else
        close();
}

void FilterWindowControllerImpl::edit()
{
    if (m_filterViewController)
        m_filterViewController->edit();
}

void FilterWindowControllerImpl::save()
{
    if (m_filterViewController)
        m_filterViewController->save();
}

void FilterWindowControllerImpl::exportFieldsDefault()
{
    if (m_filterViewController)
        m_filterViewController->exportFieldsDefault();
}

void FilterWindowControllerImpl::selectAllItem(const QString &segment)
{
    // Text that is not a number parses to 0 and so acts as segment 0.
    if (m_filterViewController)
        m_filterViewController->buttonChangeAllPressedItem(segment.toLongLong());
}

QStringList FilterWindowControllerImpl::touchBarItemIdentifiers() const
{
    QStringList items;
    const bool selectAll = m_filterViewController && m_filterViewController->isSelectAllVisible();
    if (m_parmFilter == FilterModeGroups) {
        // Cancel takes the place of the select-all item during editing, and the edit item comes
        // last either way. Editing thus gives filterTbCancel, filterTbEdit.
        if (m_filterViewController && m_filterViewController->isEditing())
            items.append(QStringLiteral("filterTbCancel"));
        else if (selectAll)
            items.append(QStringLiteral("filterTbAll"));
        items.append(QStringLiteral("filterTbEdit"));
        return items;
    }
    if (selectAll)
        items.append(QStringLiteral("filterTbAll"));
    if (FilterModes::hasDefaultFields(m_parmFilter))
        items.append(QStringLiteral("filterTbDefault"));
    return items;
}

void FilterWindowControllerImpl::refreshTouchBarFilter()
{
    // The touch bar is a model asked for its items when needed; nothing is
    // kept that could go stale.
}
