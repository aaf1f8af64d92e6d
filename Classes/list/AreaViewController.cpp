/*
 * Runs the list side of the main window: it builds the list view, index strip, refresh indicators
 * and bottom bar, lays them out, colours them and hands list commands to the object behind
 * listData(). Layout starts from the toolbox and the bars' current state, goes through
 * PanelLayout, and comes back as frames that arrange() applies; resizing, zooming and showing or
 * hiding a bar end in that call. The toolbox holds the list width shared by the window and divider
 * paths, where 0 means not yet read from the settings. The toolbox has to be set before
 * viewDidLoad(), which otherwise builds nothing. Header, progress and footer bars come later and
 * are skipped while null or hidden.
 */
#include "list/AreaViewController.h"

#include "core/GlobalLoc.h"
#include "core/ToolBox.h"
#include "foundation/Defaults.h"
#include "kit/KitActivityIndicator.h"
#include "kit/KitFont.h"
#include "kit/KitHostView.h"
#include "kit/KitImage.h"
#include "kit/KitImageView.h"
#include "kit/KitWindow.h"
#include "list/AreaListStandIn.h"
#include "list/AssignmentHeaderBar.h"
#include "list/ContactCellBuilder.h"
#include "list/MainWindowController.h"
#include "list/StepProgressPanel.h"
#include "controls/ListView.h"
#include "controls/PaletteColor.h"
#include "list/RegisterView.h"
#include "controls/SCGradiantView.h"
#include "list/ToolBarController.h"
#include "controls/SCButtonAction.h"
#include "controls/SCScroller.h"
#include "controls/SCTextField.h"
#include "ui/SplitView.h"
#include "ui/UiCoordinates.h"
#include "ui/WindowOrder.h"

#include <QAbstractButton>
#include <QMainWindow>
#include <QPushButton>
#include <QTimer>

#include <cmath>

namespace {

const QString leftWidthKey = QStringLiteral("leftWidth");
constexpr int reloadDelayMs = 100;

void setBackground(QWidget *view, const QColor &color)
{
    if (!view)
        return;
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, color);
    view->setPalette(palette);
    // A plain child widget does not paint its palette's window colour unless it fills its
    // background.
    view->setAutoFillBackground(true);
}

void setTextColor(SCTextField *field, const QColor &color)
{
    if (field)
        field->setTextColor(color);
}

// Places a view by a frame measured from the bottom of its parent. The parent's height enters the
// conversion, so a bar has to be placed before the controls inside it. Null views are skipped,
// which lets a bar lack some of its controls.
void placeIn(QWidget *view, const QRectF &bottomUpFrame)
{
    if (view)
        UiCoordinates::setFrameInParent(view, bottomUpFrame);
}

void setFontSize(QWidget *view, double size)
{
    if (view)
        view->setFont(KitFont::systemFont(size));
}

} // namespace

AreaViewController::AreaViewController(QObject *parent)
    : KitViewController(parent)
    , m_standIn(std::make_unique<AreaListStandIn>())
{
    m_standIn->setLoadCompleted([this] {
        // Without the contact list nothing is busy once the load is done.
        if (ToolBarController *toolbar = m_toolBox ? m_toolBox->toolBarController() : nullptr) {
            for (auto enable : {&ToolBarController::enableButtonAdd, &ToolBarController::enableButtonListSettings,
                                &ToolBarController::enableButtonGroup, &ToolBarController::enableButtonExport,
                                &ToolBarController::enableButtonPrint, &ToolBarController::enableButtonMailing,
                                &ToolBarController::searchFieldEnable})
                (toolbar->*enable)(QStringLiteral("1"));
            toolbar->enableButtonAssign(QStringLiteral("1"));
        }
    });
}

// Deletes the settings button only while it has no parent; a Qt parent deletes its own children.
AreaViewController::~AreaViewController()
{
    // The button lies in no view while no placeholder row shows it.
    if (m_buttonSysPref && !m_buttonSysPref->parent())
        delete m_buttonSysPref;
}

void AreaViewController::setScrollerArea(SCScroller *scroller)
{
    // Without this the previous scroll bar would go on moving the list. Passing null just detaches
    // it.
    if (m_scrollerArea)
        disconnect(m_scrollerArea, nullptr, this, nullptr);
    m_scrollerArea = scroller;
    if (scroller)
        connect(scroller, &SCScroller::scrollerAction, this, &AreaViewController::scrollerVerticalChanged);
}

AreaListData *AreaViewController::listData() const
{
    return m_listData ? m_listData : m_standIn.get();
}

void AreaViewController::setListData(AreaListData *data)
{
    m_listData = data;
    if (m_tableView) {
        m_tableView->setDataSource(listData()->tableDataSource());
        m_tableView->setDelegate(listData()->tableDelegate());
        m_tableView->reloadData();
    }
}

// Null without a toolbox, when the window is not a QMainWindow, or when it has no central widget.
QWidget *AreaViewController::contentView()
{
    const auto *window = m_toolBox ? qobject_cast<QMainWindow *>(m_toolBox->nsWindow()) : nullptr;
    return window ? window->centralWidget() : nullptr;
}

// Construction ---------------------------------------------------------------------

void AreaViewController::viewDidLoad()
{
    // Only 1 and 2 are kept; a stored 0 or 3, for example, is replaced by 1.
    const qint64 modeDisplay = Defaults::integer(QStringLiteral("modeDisplay"));
    if (modeDisplay != 1 && modeDisplay != 2)
        Defaults::setInteger(QStringLiteral("modeDisplay"), 1);
    m_oldSearchTerm.clear();
    if (!m_toolBox)
        return;
    m_toolBox->setLoadThreadExecuting(false);
    m_toolBox->setMailingThreadExecuting(false);
    m_toolBox->determineAccentColor();
    ToolBarController *toolbar = m_toolBox->toolBarController();
    if (toolbar)
        toolbar->addButtonFilter(QStringLiteral("0"));

    buildListRegion();
    buildBottomBar();

    if (toolbar)
        toolbar->initToolBar();
    // Comes after initToolBar(), since completing the load can enable toolbar items straight away.
    // If either call answers true, no load is requested from here.
    if (!m_toolBox->doInstall() && !m_toolBox->doUpdate())
        handleLoadLaunch();

    // The order matters: watchSplitView() may replace the list width by the stored one,
    // windowDidResize() then lays out again with that width and sets the divider, and the colours
    // come last, when the views they apply to exist.
    arrange();
    watchSplitView();
    windowDidResize();
    changeThemeArea();
}

void AreaViewController::buildListRegion()
{
    const double leftWidth = m_toolBox->leftWidth();
    m_tableView = new ListView(QRectF(0, 44, leftWidth, m_toolBox->smallNetHeight() - 44), ListView::StylePlain);
    m_tableView->setDataSource(listData()->tableDataSource());
    m_tableView->setDelegate(listData()->tableDelegate());
    m_tableView->setKeepSelected(true);
    m_tableView->setShowsVerticalScrollIndicator(false);
    m_tableView->setBackgroundColor(PaletteColor::clearColor());
    view()->addSubview(m_tableView);
    // One half of a two-way link: scrolling the list moves the scroll bar, while
    // scrollerVerticalChanged() moves the list after the scroll bar was used.
    connect(m_tableView, &KitScrollView::didScroll, this, &AreaViewController::updateScroller);

    m_viewRegister = new RegisterView(QRectF(0, 44, 25, 911));
    m_viewRegister->setDelegate(this);
    view()->addSubview(m_viewRegister);

    // Spinner and refresh image share this frame, and arrange() keeps them together. The image
    // starts hidden and appears only for a refresh that writes, see startActivityInd().
    const QRectF indicator(leftWidth + 21, 2, 19, 19);
    m_activityIndRefresh = new KitActivityIndicator(indicator, 4);
    m_imageRefresh = new KitImageView(indicator);
    m_imageRefresh->setImage(KitImage::named(QStringLiteral("refresh7")));
    m_imageRefresh->setHidden(true);
    view()->addSubview(m_activityIndRefresh);
    view()->addSubview(m_imageRefresh);

    // Shown by the placeholder row while contact access is missing.
    m_buttonSysPref = new QPushButton(m_toolBox->nameSystemPref());
    m_buttonSysPref->setGeometry(0, 0, 32, 24);
    // Replaces the size set above by one that fits the title. Later only the centre is moved, so
    // this size stays.
    m_buttonSysPref->adjustSize();
    m_buttonSysPref->hide();
    // Connected once, here: the button changes parents when the list view
    // is made again, and a lambda cannot be connected uniquely.
    connect(m_buttonSysPref, &QPushButton::clicked, this, [this] {
        if (AreaListData *data = listData())
            data->buttonSysPrefPressed();
    });
}

// The bar starts hidden and without a useful frame; arrange() shows and places it when PanelLayout
// reports bottomBarShown.
void AreaViewController::buildBottomBar()
{
    QWidget *content = contentView();
    m_viewBottom = new SCGradiantView(content);
    m_viewBottom->setTopLine(true);
    m_textEntries = new SCTextField(QRectF(), m_viewBottom);
    m_textEntries->setAlignment(Qt::AlignCenter);
    m_viewBottom->hide();
}

void AreaViewController::watchSplitView()
{
    auto *split = qobject_cast<SplitView *>(m_toolBox->splitView());
    if (!split)
        return;
    split->setConstraints(PanelLayout::minimumPaneWidth, PanelLayout::maximumPaneWidth);
    // The split view keeps this callback and is not owned here, so the guarded pointer turns a
    // report into nothing once the panel is gone.
    split->setResizeCallback([self = QPointer<AreaViewController>(this)] {
        if (self)
            self->splitViewDidResizeSubviews();
    });
    // The first report takes the stored width.
    splitViewDidResizeSubviews();
}

// Layout -----------------------------------------------------------------------------

bool AreaViewController::barShown(const QWidget *bar) const
{
    // isHidden() asks for the bar's own state. isVisible() would also be false while the window is
    // not on screen yet, and the layout would then leave no room for the bar.
    return bar && !bar->isHidden();
}

// Collects what PanelLayout needs, so that the geometry itself depends on plain values and not on
// widgets. Without a toolbox the default input is returned; sizes of missing buttons keep their
// defaults.
PanelLayout::Input AreaViewController::layoutInput() const
{
    PanelLayout::Input in;
    if (!m_toolBox)
        return in;
    in.leftWidth = m_toolBox->leftWidth();
    in.windowHeight = m_toolBox->windowHeight();
    in.sizeValueList = m_toolBox->sizeValueList();
    in.scrollBarOnTheRight = m_toolBox->scrollBarOnTheRight();
    in.bottomBarVisible = m_toolBox->bottomBarVisible();
    in.headerShown = barShown(m_header.view);
    if (m_header.done) {
        // The size hint follows the button's title, whereas its current width is whatever
        // placeHeader() set last.
        in.doneWidth = m_header.done->sizeHint().width();
        in.doneHeight = m_header.done->height();
    }
    in.progressShown = barShown(m_progress.view);
    in.assignMode = m_toolBox->assignMode();
    in.footerShown = barShown(m_footer.view);
    if (m_footer.continueButton) {
        in.continueWidth = m_footer.continueButton->width();
        in.continueHeight = m_footer.continueButton->height();
    }
    return in;
}

// Applies one complete layout and may be called at any time: before the list view is built it does
// nothing. It reads the toolbox but does not change the list width, so the resize methods can call
// it without starting another round.
void AreaViewController::arrange()
{
    if (!m_toolBox || !m_tableView)
        return;
    const PanelLayout::Frames frames = PanelLayout::arrange(layoutInput());
    placeBars(frames);

    m_viewRegister->setFrame(frames.indexStrip);
    m_tableView->setFrame(frames.list);
    // The strip shows as many entries as fit above the list's foot, which
    // the new frames may have moved.
    sectionIndexTitlesForTableView();
    m_activityIndRefresh->setFrame(frames.activityIndicator);
    m_imageRefresh->setFrame(frames.activityIndicator);

    if (m_viewBottom) {
        m_viewBottom->setVisible(frames.bottomBarShown);
        if (frames.bottomBarShown) {
            // Raised at each layout, so that sibling views added to the content later do not cover
            // it.
            m_viewBottom->raise();
            placeIn(m_viewBottom, frames.bottomBar);
            placeIn(m_textEntries, frames.textEntries);
            setFontSize(m_textEntries, frames.entriesFontSize);
        }
    }
    // The scroll bar moves its backing view with it, also while hidden.
    if (m_scrollerArea && m_scrollerArea->parentWidget())
        m_scrollerArea->setFrame(
            UiCoordinates::toTopDownInView(frames.scroller, m_scrollerArea->parentWidget()->height()));
    // Comes last, so the right pane lays out its content when the frames of this side are already
    // in place.
    callArrangeDetail();
}

// A hidden bar keeps its old frame. Whoever shows one therefore has to call arrange() afterwards,
// as showMailingFooter() does.
void AreaViewController::placeBars(const PanelLayout::Frames &frames)
{
    if (barShown(m_header.view))
        placeHeader(frames.header);
    if (barShown(m_progress.view))
        placeProgress(frames.progress);
    if (barShown(m_footer.view))
        placeFooter(frames.footer);
}

void AreaViewController::placeHeader(const PanelLayout::Header &f)
{
    placeIn(m_header.view, f.bar);
    // Needs no null check, because placeBars() comes here only for a header that exists and is
    // shown.
    m_header.view->setLineRect(f.line);
    placeIn(m_header.done, f.done);
    placeIn(m_header.text, f.text);
    placeIn(m_header.allOn, f.allOn);
    placeIn(m_header.allOff, f.allOff);
    placeIn(m_header.textChangeAll, f.textChangeAll);
    setFontSize(m_header.text, f.fontSize);
    setFontSize(m_header.textChangeAll, f.fontSize);
}

void AreaViewController::placeProgress(const PanelLayout::Progress &f)
{
    placeIn(m_progress.view, f.panel);
    placeIn(m_progress.indicator, f.indicator);
    placeIn(m_progress.image, f.image);
    placeIn(m_progress.text, f.text);
    placeIn(m_progress.bar, f.bar);
    placeIn(m_progress.status, f.status);
    placeIn(m_progress.cancel, f.cancel);
    setFontSize(m_progress.text, f.fontSize);
    setFontSize(m_progress.status, f.fontSize);
}

void AreaViewController::placeFooter(const PanelLayout::Footer &f)
{
    // The bar is placed before its children, whose frames are measured from its bottom edge.
    placeIn(m_footer.view, f.bar);
    placeIn(m_footer.continueButton, f.continueButton);
    placeIn(m_footer.textOk, f.textOk);
    placeIn(m_footer.textError, f.textError);
    setFontSize(m_footer.textOk, f.fontSize);
    setFontSize(m_footer.textError, f.fontSize);
}

// Fits the kit window and the panel's view to the space beside the left panel, then restores the
// divider and lays out. A change of window size is thus taken up by the other pane while the list
// keeps its width.
void AreaViewController::windowDidResize()
{
    if (!m_toolBox)
        return;
    const double width = m_toolBox->windowWidth() - m_toolBox->leftPanelWidth();
    const double height = m_toolBox->windowHeight();
    if (KitHostView *host = m_toolBox->kitView(); host && host->kitWindow()) {
        KitWindow *window = host->kitWindow();
        window->setFrame(QRectF(0, 0, width, height));
        // A single subview is stretched over the whole window; with several, their frames are left
        // alone.
        if (window->subviews().size() == 1)
            window->subviews().first()->setFrame(QRectF(0, 0, window->frame().width(), height));
    }
    if (isViewLoaded())
        view()->setFrame(QRectF(0, 0, width, height));
    // The divider goes back to the list's width; the split view reports the
    // move, which keeps the list's width as it is.
    const double listWidth = std::trunc(m_toolBox->leftWidth());
    // Widths 0 and -1 are special states and leave the divider where it is. A list width of 250.7
    // puts the divider at 250 + paneExtra.
    if (listWidth > 0) {
        if (auto *split = qobject_cast<SplitView *>(m_toolBox->splitView()))
            split->setPosition(listWidth + PanelLayout::paneExtra);
    }
    arrange();
    // Follows arrange() because it reads the list's new height.
    updateScroller();
}

// Reacts to a divider position according to the toolbox's list width. At -1 the report is ignored;
// at 0 the stored setting decides and the divider is moved to it; otherwise the divider decides
// and the width follows it.
void AreaViewController::splitViewDidResizeSubviews()
{
    if (!m_toolBox)
        return;
    const double leftWidth = m_toolBox->leftWidth();
    if (leftWidth == -1)
        return;
    auto *split = qobject_cast<SplitView *>(m_toolBox->splitView());
    if (leftWidth == 0) {
        // Set before the divider moves: the split view reports that move back to this method,
        // which must no longer find 0 and start over.
        m_toolBox->setLeftWidth(PanelLayout::leftWidthFromSetting(Defaults::integer(leftWidthKey)));
        if (split)
            split->setPosition(m_toolBox->leftWidth() + PanelLayout::paneExtra);
        arrange();
        return;
    }
    // Before the window is laid out the panes have no width yet.
    if (!split || !split->isVisible() || split->position() <= 0)
        return;
    const double paneWidth = split->position();
    // Reverses the sum used when the divider is set. With the divider at 300 the list width
    // becomes 300 - paneExtra, and windowDidResize() later adds paneExtra again and arrives at
    // 300.
    m_toolBox->setLeftWidth(paneWidth - PanelLayout::paneExtra);
    // Reports can repeat a position, for instance after windowDidResize(). Comparing with the
    // value last written here keeps those from writing the setting again.
    const qint64 stored = PanelLayout::settingFromPaneWidth(paneWidth);
    if (stored != m_storedPaneWidth) {
        // The change starts its save to the file at once, on a worker: saved
        // here, every step of a dragged divider waited for the disk.
        Defaults::setInteger(leftWidthKey, stored);
        m_storedPaneWidth = stored;
    }
    // The frames follow the divider at once, while the rows wait until the reports pause, see
    // handleReloadTableView().
    arrange();
    handleReloadTableView();
}

// Passes content height, visible height and offset to the scroll bar. It has to be called after a
// change of the first two; scrolling itself calls it through didScroll.
void AreaViewController::updateScroller()
{
    if (!m_scrollerArea)
        return;
    if (!m_tableView) {
        m_scrollerArea->setVisible(false);
        return;
    }
    m_scrollerArea->follow(m_tableView->contentSize().height(), m_tableView->frame().height(),
                           m_tableView->contentOffset().y());
}

void AreaViewController::scrollerVerticalChanged()
{
    if (!m_scrollerArea || !m_tableView)
        return;
    const QPointF offset = m_tableView->contentOffset();
    const std::optional<double> y =
        SCScroller::offsetForPart(m_scrollerArea->hitPart(), m_scrollerArea->doubleValue(),
                                  m_tableView->contentSize().height(), m_tableView->frame().height(), offset.y());
    // No value means that the part of the scroll bar that was hit asks for no movement.
    if (!y)
        return;
    m_tableView->setContentOffset(QPointF(offset.x(), *y), false);
    // If the list did not end up at the offset, the request is made once more. It is not repeated
    // beyond that, so an offset the list refuses cannot cause a loop.
    if (m_tableView->contentOffset().y() != *y)
        m_tableView->setContentOffset(QPointF(offset.x(), *y), false);
}

// Does not change the zoom step: arrange() reads it through the toolbox's sizeValueList(), so the
// new step has to be set before this call.
void AreaViewController::buttonZoomPressed(bool)
{
    if (!m_tableView)
        return;
    // Read before the reload and put back after it, without animation or scrolling, so zooming
    // keeps the user's selection.
    const IndexPath selected = m_tableView->indexPathForSelectedRow();
    arrange();
    m_tableView->reloadData();
    if (!selected.isNull())
        m_tableView->selectRowAtIndexPath(selected, false, ListView::ScrollPositionNone);
    listData()->zoomChanged();
    if (m_toolBox)
        WindowOrder::makeKeyAndOrderFront(m_toolBox->nsWindow());
    // The reload may have changed the content height, so the scroll bar is adjusted at the end.
    updateScroller();
}

// Applies the toolbox's current dark or light mode to whatever exists at the moment. It can be
// called repeatedly, also just to colour views added since the last call, but it reloads the list
// each time.
void AreaViewController::changeThemeArea()
{
    if (!m_toolBox)
        return;
    // Comes before the reload below, so rows do not pick up images cached under the previous
    // appearance.
    KitImage::clearCache();
    const bool dark = m_toolBox->darkMode();
    const auto grey = [](double level) { return QColor::fromRgbF(level, level, level); };
    if (m_scrollerArea)
        setBackground(m_scrollerArea->viewBackAlways(), dark ? grey(0.2314) : grey(0.98));
    KitWindow *left = m_toolBox->kitView() ? m_toolBox->kitView()->kitWindow() : nullptr;
    KitWindow *right = m_toolBox->kitViewRight() ? m_toolBox->kitViewRight()->kitWindow() : nullptr;
    if (left)
        left->setBackgroundColor(dark ? PaletteColor::systemGray6Color() : PaletteColor::whiteColor());
    if (right)
        right->setBackgroundColor(dark ? PaletteColor::colorWithRed(35.0 / 255, 35.0 / 255, 36.0 / 255, 1)
                                       : PaletteColor::systemGray6Color());
    if (m_tableView)
        m_tableView->setSeparatorColor(dark ? PaletteColor::systemGray4Color() : PaletteColor::colorWithWhite(0.88, 1));
    const QColor strong = dark ? QColor(Qt::white) : QColor(Qt::black);
    // Header and footer texts may still be null here and are then skipped. headerBarChanged() and
    // buildMailingFooter() take care of their colours once they exist.
    setTextColor(m_header.text, strong);
    setTextColor(m_header.textChangeAll, strong);
    setTextColor(m_textEntries, dark ? PaletteColor::lightGrayColor().toQColor()
                                     : PaletteColor::darkGrayColor().toQColor());
    setTextColor(m_footer.textOk, dark ? m_toolBox->colorOKnorm() : QColor(Qt::blue));
    setTextColor(m_footer.textError, dark ? m_toolBox->colorNOKnorm() : QColor(Qt::red));
    if (m_viewBottom)
        m_viewBottom->update();
    listData()->changeThemeDetail();
    // Comes last, so the rows are made again with the new colours in place.
    if (m_tableView)
        m_tableView->reloadData();
}

// Collapses requests in quick succession into one reload, because starting a running timer begins
// its wait anew. Calls at 0, 40 and 90 ms lead to a single reload at about 190 ms.
void AreaViewController::handleReloadTableView()
{
    if (!m_timerReloadTableView) {
        // Made on first use and then kept; as a child of the panel it is deleted with it, so it
        // cannot fire afterwards.
        m_timerReloadTableView = new QTimer(this);
        m_timerReloadTableView->setSingleShot(true);
        m_timerReloadTableView->setInterval(reloadDelayMs);
        connect(m_timerReloadTableView, &QTimer::timeout, this, &AreaViewController::reloadTableViewLaunch);
    }
    m_timerReloadTableView->start();
}

void AreaViewController::reloadTableViewLaunch()
{
    if (m_tableView)
        m_tableView->reloadData();
}

// Search field -------------------------------------------------------------------------

qint64 AreaViewController::searchRequestFor(const QString &oldTerm, const QString &newTerm, qint64 shownSections)
{
    // Text added at the end can only narrow the result. From "Ann" to "Anna" the answer is 1 if
    // sections are shown and -1, no run, if nothing is left to narrow. Going back to "Ann", or
    // changing to "Hanna", gives 0, a full run. An empty old term is a prefix of any text, so a
    // first letter counts as added.
    const bool appended = newTerm.size() > oldTerm.size() && newTerm.startsWith(oldTerm);
    if (!appended)
        return 0;
    return shownSections > 0 ? 1 : -1;
}

// Compares the whole text in any letter case. The two words give 1 and 0; anything else, including
// either word with a space around it, gives -1 and is treated as a normal search.
qint64 AreaViewController::serviceCommandValue(const QString &text)
{
    const QString lower = text.toLower();
    if (lower == QLatin1String("tandem-crates-bold"))
        return 1;
    if (lower == QLatin1String("tandem-crates-faint"))
        return 0;
    return -1;
}

void AreaViewController::searchFieldDidChange()
{
    if (!m_toolBox)
        return;
    const QString text = m_toolBox->textSearchField();
    qint64 request = 0;
    // searchDidEndEditing() resets the flag but leaves the old term, which may thus stem from an
    // earlier search. The first change of a new search therefore ignores it and keeps request 0, a
    // full run.
    if (m_isSearching)
        request = searchRequestFor(m_oldSearchTerm, text, listData()->numberOfShownSections());
    m_isSearching = true;
    m_oldSearchTerm = text;

    const qint64 service = serviceCommandValue(text);
    if (service >= 0) {
        // The setting is read at the next launch; the program ends the way
        // it always does, so the window and settings are saved first.
        Defaults::setInteger(QStringLiteral("exchangeGrouping"), service);
        // Setting a value starts its save on a worker, so the settings are synchronised before the
        // program is told to end. Without a terminate handler the program goes on, and the word is
        // still not searched for.
        Defaults::synchronize();
        if (m_terminate)
            m_terminate();
        return;
    }
    // A request of -1 starts nothing: the shown list is already empty and a longer term cannot
    // fill it.
    if (request >= 0)
        handleSearch(request);
}

void AreaViewController::searchDidEndEditing()
{
    // Before the first load has completed there is no list to restore, and the search state stays
    // as it is.
    if (!listData()->firstStartupCompleted())
        return;
    m_isSearching = false;
    if (ToolBarController *toolbar = m_toolBox ? m_toolBox->toolBarController() : nullptr)
        toolbar->cancelSearchForList();
    // Mode 0 builds the shown list from the full one again, which undoes the narrowing of the
    // search.
    handleSearch(0);
}

// The contact list ------------------------------------------------------------------------

void AreaViewController::handleSearch(qint64 mode)
{
    listData()->handleSearch(mode);
}

void AreaViewController::handleLoadLaunch()
{
    listData()->handleLoadLaunch();
}

// Unlike the commands around it, this goes to a callback and not to listData(); without a callback
// it does nothing.
void AreaViewController::handleRefreshContacts()
{
    if (m_refreshContacts)
        m_refreshContacts();
}

void AreaViewController::moveRowUp()
{
    listData()->moveRowUp();
}

void AreaViewController::moveRowDown()
{
    listData()->moveRowDown();
}

// Reloads at once, without the delay of handleReloadTableView(), and then adjusts the scroll bar
// to the new content height. It does not switch threads itself, so it has to be called on the main
// thread.
void AreaViewController::loadTableViewOnMain()
{
    if (m_tableView)
        m_tableView->reloadData();
    updateScroller();
}

// The spinner runs for any activity; only a refresh that writes also shows the image and clears an
// earlier failure. The text restored then is the count last given to setCountText(), even if it
// arrived while the failure was shown.
void AreaViewController::startActivityInd(bool refreshWrites)
{
    // A new refresh: a failure of the last one is no longer the news.
    if (refreshWrites && !m_refreshFailure.isEmpty()) {
        m_refreshFailure.clear();
        if (m_textEntries) {
            m_textEntries->setStringValue(m_countText);
            m_textEntries->setToolTip(QString());
        }
    }
    if (m_activityIndRefresh)
        m_activityIndRefresh->startAnimating();
    if (refreshWrites && m_imageRefresh)
        m_imageRefresh->setHidden(false);
}

// Leaves the refresh image as it is; hideImageRefresh() removes it separately.
void AreaViewController::stopActivityInd()
{
    if (m_activityIndRefresh)
        m_activityIndRefresh->stopAnimating();
}

void AreaViewController::hideImageRefresh()
{
    if (m_imageRefresh)
        m_imageRefresh->setHidden(true);
}

// While a refresh failure is shown the count is only remembered, so that it does not overwrite the
// message. The next writing refresh brings it back.
void AreaViewController::setCountText(const QString &text)
{
    m_countText = text;
    if (m_textEntries && m_refreshFailure.isEmpty())
        m_textEntries->setStringValue(text);
}

// Puts the message in place of the count until the next writing refresh. An empty message would
// not hold that place, since the other methods take an empty m_refreshFailure as no failure.
void AreaViewController::refreshFailed(const QString &message)
{
    m_refreshFailure = message;
    if (m_textEntries) {
        m_textEntries->setStringValue(message);
        m_textEntries->setToolTip(message);
    }
    // Without the bottom bar the failure would go unseen: the first one of
    // the run is told in an alert (the refresh tries again on its own).
    if (m_toolBox && !m_toolBox->bottomBarVisible() && !m_refreshFailureAlerted) {
        // Set before the alert is requested and not reset afterwards, so repeated failures do not
        // pile up alerts.
        m_refreshFailureAlerted = true;
        m_toolBox->alertOnMain({GlobalLoc::localized(QStringLiteral("refresh-failed")), message});
    }
}

// Called from arrange() after both frames are set, because the room depends on them. A strip
// starting at 44 and a list ending at 700 leave 656; without a list view the room is passed as -1.
void AreaViewController::sectionIndexTitlesForTableView()
{
    if (!m_viewRegister || !m_toolBox)
        return;
    // Room from the strip's top down to the list's foot; the strip's own
    // frame reaches past it.
    const double room = m_tableView ? m_tableView->frame().bottom() - m_viewRegister->frame().y() : -1;
    ContactCellBuilder::indexStrip(m_viewRegister, listData()->shownSectionKeys(), m_toolBox->sizeValueList(), room);
}

void AreaViewController::showSysPrefButton(bool shown, const QPointF &centre)
{
    if (!m_buttonSysPref)
        return;
    if (!shown || !m_tableView) {
        m_buttonSysPref->hide();
        return;
    }
    // setParent() hides the button and moves it to the new parent's origin, so placing and showing
    // it have to come afterwards. The check avoids this when the list view already holds it.
    if (m_buttonSysPref->parentWidget() != m_tableView)
        m_buttonSysPref->setParent(m_tableView);
    QRect frame = m_buttonSysPref->geometry();
    // The centre is taken in the list view's coordinates; the size stays the one fitted to the
    // title.
    frame.moveCenter(centre.toPoint());
    m_buttonSysPref->setGeometry(frame);
    m_buttonSysPref->show();
    m_buttonSysPref->raise();
}

void AreaViewController::setToolbarItems(const ListCommands::ToolbarStatus &status)
{
    ToolBarController *toolbar = m_toolBox ? m_toolBox->toolBarController() : nullptr;
    if (!toolbar)
        return;
    // The toolbar takes these states as text, "1" for enabled and "0" for disabled. Deleting a
    // contact is the exception and takes the bool itself.
    const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    toolbar->enableButtonPrint(flag(status.print));
    toolbar->enableButtonAdd(flag(status.add));
    toolbar->enableButtonListSettings(flag(status.listSettings));
    toolbar->searchFieldEnable(flag(status.searchField));
    toolbar->enableButtonGroup(flag(status.groups));
    toolbar->enableButtonAssign(flag(status.assign));
    toolbar->enableButtonMailing(flag(status.mailing));
    toolbar->enableButtonExport(flag(status.exportItem));
    toolbar->enableMenuDeleteContact(status.deleteContact);
}

void AreaViewController::refreshTouchBar()
{
    if (MainWindowController *controller = m_toolBox ? MainWindowController::of(m_toolBox->nsWindow()) : nullptr)
        controller->refreshTouchBar();
}

// Copies the bar's view pointers and keeps no reference to the bar itself. The whole set is
// replaced, so a control the bar no longer has becomes null here too and is left out of the
// layout. It has to be called whenever the bar makes or drops its views.
void AreaViewController::headerBarChanged(const AssignmentHeaderBar &bar)
{
    HeaderBar header;
    header.view = bar.viewHeader();
    header.done = bar.buttonHeaderDone();
    header.text = bar.textHeader();
    header.allOn = bar.buttonAllOn();
    header.allOff = bar.buttonAllOff();
    header.textChangeAll = bar.textChangeAll();
    m_header = header;
    // The new texts missed earlier calls of changeThemeArea(), so they get their colour here.
    const QColor strong = m_toolBox && m_toolBox->darkMode() ? QColor(Qt::white) : QColor(Qt::black);
    setTextColor(m_header.text, strong);
    setTextColor(m_header.textChangeAll, strong);
    arrange();
}

// Takes over the panel's controls as one set, like headerBarChanged(). The following arrange()
// makes room for a shown panel, or gives the room back if its view is null or hidden.
void AreaViewController::progressPanelChanged(const StepProgressPanel &panel)
{
    ProgressPanel progress;
    progress.view = panel.progressView();
    progress.indicator = panel.progressIndicator();
    progress.image = panel.progressImage();
    progress.text = panel.progressText();
    progress.bar = panel.progressBar();
    progress.status = panel.progressStatus();
    progress.cancel = panel.progressCancel();
    m_progress = progress;
    if (m_progress.view)
        m_progress.view->raise();
    arrange();
}

void AreaViewController::searchFieldEnable(const QString &enable)
{
    if (ToolBarController *toolbar = m_toolBox ? m_toolBox->toolBarController() : nullptr)
        toolbar->searchFieldEnable(enable);
}

void AreaViewController::buttonGroupOn(const QString &on)
{
    if (ToolBarController *toolbar = m_toolBox ? m_toolBox->toolBarController() : nullptr)
        toolbar->buttonGroupOn(on);
}

void AreaViewController::buttonFilterOn(const QString &on)
{
    if (ToolBarController *toolbar = m_toolBox ? m_toolBox->toolBarController() : nullptr)
        toolbar->buttonFilterOn(on);
}

void AreaViewController::handleToolBarButtonStatus()
{
    listData()->handleToolBarButtonStatus();
}

void AreaViewController::done()
{
    listData()->done();
}

void AreaViewController::add()
{
    listData()->add();
}

void AreaViewController::buttonMailingAreaPressed()
{
    listData()->buttonMailingAreaPressed();
}

void AreaViewController::handlePrintFromMenu()
{
    listData()->handlePrintFromMenu();
}

void AreaViewController::buttonGroupsSetSelected(const QString &selected)
{
    listData()->buttonGroupsSetSelected(selected);
}

void AreaViewController::buttonFilterSetSelected(const QString &selected)
{
    listData()->buttonFilterSetSelected(selected);
}

// Also the slot of the footer's Continue button, connected in buildMailingFooter().
void AreaViewController::buttonContinuePressed()
{
    listData()->buttonContinuePressed();
}

void AreaViewController::indexPressedForSection(qint64 section)
{
    listData()->indexPressedForSection(section);
}

// Unless the list overrides it, this ends in its handleSearch(0), a full run.
void AreaViewController::applyFilter()
{
    listData()->applyFilter();
}

void AreaViewController::controlBackWithParam(const QString &word, const QString &param)
{
    listData()->controlBackWithParam(word, param);
}

void AreaViewController::callArrangeDetail()
{
    listData()->callArrangeDetail();
}

void AreaViewController::handleBarButtons()
{
    // Only adds or removes the Assign item by the groups there are.
    if (ToolBarController *toolbar = m_toolBox ? m_toolBox->toolBarController() : nullptr)
        toolbar->enableButtonAssign(QStringLiteral("2"));
}

void AreaViewController::updateCountOfAssign(const QList<AssignedObj> &newGroups, const QList<AssignedObj> &oldGroups)
{
    listData()->updateCountOfAssign(newGroups, oldGroups);
}

void AreaViewController::updateGroupOfPerson(const PersonObj &person)
{
    listData()->updateGroupOfPerson(person);
}

void AreaViewController::controlBack(const QString &word)
{
    listData()->controlBack(word);
}

void AreaViewController::deleteNotFoundPerson(const PersonObj &placeholder)
{
    listData()->deleteNotFoundPerson(placeholder);
}

// Makes the footer once, on first showing. Without a content view m_footer stays empty, which the
// caller has to check. The content view owns the bar, and the bar owns its controls.
void AreaViewController::buildMailingFooter()
{
    QWidget *content = contentView();
    if (!content)
        return;
    auto *bar = new SCGradiantView(content);
    bar->setObjectName(QStringLiteral("mailingFooter"));
    auto *button = new SCButtonAction(QRectF(0, 0, 50, 32), bar);
    button->setText(GlobalLoc::text(QStringLiteral("continue")));
    // Fits the button to its translated title. layoutInput() passes the resulting size to
    // PanelLayout, which places the button by it.
    button->sizeToFit();
    // A click on the button leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    button->setDefault(true);
    connect(button, &QPushButton::clicked, this, &AreaViewController::buttonContinuePressed);
    m_footer.view = bar;
    m_footer.continueButton = button;
    m_footer.textOk = new SCTextField(QRectF(), bar);
    m_footer.textError = new SCTextField(QRectF(), bar);
    // Colours the two new texts. The bar is still hidden at this point, so no layout is needed
    // yet.
    changeThemeArea();
}

// Hiding ignores the footer values and lays out again only if the bar was shown. The bar is kept
// when hidden and used again the next time.
void AreaViewController::showMailingFooter(bool shown, const MailingCounters::Footer &footer)
{
    if (!shown) {
        if (m_footer.view && !m_footer.view->isHidden()) {
            m_footer.view->hide();
            arrange();
        }
        return;
    }
    if (!m_footer.view)
        buildMailingFooter();
    // Building fails without a content view, and then there are no controls to fill.
    if (!m_footer.view)
        return;
    m_footer.textOk->setText(footer.okText);
    m_footer.textError->setText(footer.errorText);
    m_footer.continueButton->setEnabled(footer.continueEnabled);
    m_footer.view->show();
    m_footer.view->raise();
    // Has to follow show(), because the layout counts only bars that are not hidden; called
    // earlier it would leave the footer without room and without a frame.
    arrange();
}

void AreaViewController::determineNfExisting()
{
    listData()->determineNfExisting();
}

void AreaViewController::filterMailingCount()
{
    listData()->filterMailingCount();
}

// Has no effect unless the list overrides it, since the default in AreaListData is empty.
void AreaViewController::handleBlocking()
{
    listData()->handleBlocking();
}

void AreaViewController::arrayPersonObjectsForExport()
{
    listData()->arrayPersonObjectsForExport();
}
