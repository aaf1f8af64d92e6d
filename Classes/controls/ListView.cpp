/*
 * Shows a scrolling list of sections and asks for cells only for rows in sight. A reload turns the
 * answers of the data source and delegate into ListSection records with running offsets. Layout
 * looks up the visible rows there, keeps or requests their cells in m_cachedCells, and moves the
 * others to a reuse pool. A pending reload has to run before the records are used, so layout and
 * selection start with reloadDataIfNeeded. m_selectedRow holds the selection, and layout brings
 * each shown cell into line with it. Presses and arrow keys go through
 * setUserSelectedRowAtIndexPath, which wraps selectRowAtIndexPath in the delegate's calls.
 */
#include "controls/ListView.h"

#include "kit/KitCursor.h"
#include "controls/ListCell.h"
#include "controls/ListViewDataSource.h"
#include "controls/ListViewDelegate.h"
#include "controls/PaletteColor.h"
#include "controls/SectionFooterLabel.h"
#include "controls/SectionTitleLabel.h"

#include <QSet>
#include <QAction>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace {
constexpr double GroupedCornerRadius = 12;
constexpr qsizetype MinimumReusePool = 64;
} // namespace

ListView::ListView(const QRectF &frame, qint64 style)
    : KitScrollView(frame), m_style(style),
      m_separatorColor(KitColor::fromComponents(double(0.88f), double(0.88f), double(0.88f), 1))
{
    // Holds one more entry than there are sections: entry s is the top of section s, the last one
    // the total height. The leading 0 must be there even without sections, because
    // updateContentSize and layoutSubviews call last() on the list.
    m_sectionStarts = {0};
    if (style == StylePlain)
        setBackgroundColor(PaletteColor::whiteColor());
    setShowsHorizontalScrollIndicator(false);
    setAlwaysBounceVertical(true);
    // Without strong focus the list would get no key events, and the arrow and page keys would do
    // nothing.
    setFocusPolicy(Qt::StrongFocus);
    requestReload();
}

ListView::~ListView() = default;

void ListView::setDataSource(ListViewDataSource *dataSource)
{
    m_dataSource = dataSource;
    requestReload();
}

void ListView::setDelegate(ListViewDelegate *delegate)
{
    m_delegate = delegate;
}

void ListView::requestReload()
{
    // Only marks the list; the work is done by the next layout, so several requests before that
    // layout cost one reload.
    m_needsReload = true;
    setNeedsLayout();
}

void ListView::reloadDataIfNeeded()
{
    if (m_needsReload)
        reloadData();
}

void ListView::setRowHeight(double height)
{
    m_rowHeight = height;
    setNeedsLayout();
}

void ListView::setEditing(bool editing, bool)
{
    m_editing = editing;
}

void ListView::setTableHeaderView(KitView *view)
{
    // Setting the same view again must stop here, otherwise the lines below would release the view
    // that is about to be shown.
    if (view == m_tableHeaderView)
        return;
    if (m_tableHeaderView)
        m_tableHeaderView->removeAndRelease();
    m_tableHeaderView = view;
    // Reads the height from the view's frame, so a header needs its height before it is handed
    // over. Layout later sets its width and position but keeps that height.
    updateContentSize();
    if (view)
        addSubview(view);
    setNeedsLayout();
}

void ListView::setTableFooterView(KitView *view)
{
    if (view == m_tableFooterView)
        return;
    if (m_tableFooterView)
        m_tableFooterView->removeAndRelease();
    m_tableFooterView = view;
    updateContentSize();
    if (view)
        addSubview(view);
    setNeedsLayout();
}

void ListView::setBackgroundView(KitView *view)
{
    if (view == m_backgroundView)
        return;
    if (m_backgroundView)
        m_backgroundView->removeAndRelease();
    m_backgroundView = view;
    if (view) {
        // Index 0 puts the view behind cells and headers. Each layout sets its frame to the bounds
        // again, so it stays in place while the rows scroll over it.
        insertSubviewAtIndex(view, 0);
        view->setFrame(bounds());
    }
}

// ---- reload and section cache -------------------------------------------

void ListView::reloadData()
{
    // The shown cells wait in the reuse pool: the layout after the reload
    // fills them with the new rows instead of building every cell anew,
    // which held the window for several milliseconds at each reload.
    for (ListCell *cell : std::as_const(m_cachedCells)) {
        // A cell with a null identifier can't be asked for again through
        // dequeueReusableCellWithIdentifier, so it is released instead of waiting in the pool.
        if (!cell->reuseIdentifier().isNull())
            addToReusePool(cell);
        else
            cell->removeAndRelease();
    }
    // The cells now belong to the pool or are released; the map must not go on naming them for
    // rows that may no longer exist.
    m_cachedCells.clear();
    // Cells handed out by dequeue but never shown.
    const QSet<ListCell *> pooled(m_reusableCells.cbegin(), m_reusableCells.cend());
    // Pooled cells are subviews too and have to survive this sweep, hence the set. What remains
    // are cells that left the pool, or were added as subviews, without being placed by a layout.
    for (KitView *view : subviews()) {
        auto *cell = qobject_cast<ListCell *>(view);
        if (cell && !pooled.contains(cell))
            cell->removeAndRelease();
    }
    // A path may mean a different row after the reload, so neither selection nor highlight is
    // carried over. Callers that want to keep a selection must set it again.
    m_selectedRow = IndexPath();
    m_highlightedRow = IndexPath();
    // The order matters: the content size is the sum of the new section heights, and the offset
    // can only be limited once that size is known.
    rebuildSectionCache();
    updateContentSize();
    m_needsReload = false;
    keepOffsetInContent();
    // Makes the next layout tell the delegate, once, that the list has finished loading.
    m_didEndOpen = true;
    setNeedsLayout();
}

void ListView::keepOffsetInContent()
{
    const QPointF min = minimumContentOffset();
    const QPointF max = maximumContentOffset();
    const QPointF target = targetContentOffset();
    // After the content has shrunk, the old offset may lie beyond its end. With a greatest offset
    // of 200, a target of 500 becomes 200 and one of 150 stays. std::clamp needs each minimum to
    // be no greater than its maximum.
    const QPointF kept(std::clamp(target.x(), min.x(), max.x()), std::clamp(target.y(), min.y(), max.y()));
    if (kept != target)
        setContentOffset(kept, false);
}

void ListView::insertSections(const QList<qint64> &, qint64)
{
    // The sections given are not used: every insertion or deletion, of sections or rows, is a full
    // reload without animation, and so also clears the selection. The data source must already
    // give the new counts when this is called.
    reloadData();
}

void ListView::deleteSections(const QList<qint64> &, qint64)
{
    reloadData();
}

void ListView::insertRowsAtIndexPaths(const QList<IndexPath> &, qint64)
{
    reloadData();
}

void ListView::deleteRowsAtIndexPaths(const QList<IndexPath> &, qint64)
{
    reloadData();
}

qint64 ListView::numberOfSections() const
{
    if (!m_dataSource)
        return 0;
    // Asks the data source each time instead of reading m_sections. The cast is needed because the
    // data source takes a non-const list, while this method is const.
    return m_dataSource->numberOfSectionsInTableView(const_cast<ListView *>(this));
}

qint64 ListView::numberOfRowsInSection(qint64 section) const
{
    if (!m_dataSource)
        return 0;
    return m_dataSource->tableViewNumberOfRowsInSection(const_cast<ListView *>(this), section);
}

void ListView::rebuildSectionCache()
{
    // Header and footer views belong to the records, so they have to be released before the
    // records that point to them are dropped. The QPointers are null for views already destroyed
    // elsewhere.
    for (ListSection &section : m_sections) {
        if (section.headerView)
            section.headerView->removeAndRelease();
        if (section.footerView)
            section.footerView->removeAndRelease();
    }
    m_sections.clear();
    m_sectionStarts = {0};
    if (!m_dataSource)
        return;

    const double rowDefault = defaultRowHeight();
    const qint64 count = std::max<qint64>(0, numberOfSections());
    // Title labels are given this width when they are made. With a frame of 300, insets of 10 on
    // both sides and a header shift of 5, it is 300 - 20 - 10 = 270.
    double labelWidth = frame().width() - m_cellInset.left - m_cellInset.right;
    if (m_addHeaderPos.x() != 0)
        labelWidth -= 2 * m_addHeaderPos.x();

    m_sections.reserve(count);
    m_sectionStarts.reserve(count + 1);
    // One buffer serves all sections; rowHeights fills it anew each time, and setNumberOfRows
    // copies what it needs before the next round.
    QList<double> heights;
    for (qint64 s = 0; s < count; ++s) {
        ListSection section;
        const qint64 rows = std::max<qint64>(0, m_dataSource->tableViewNumberOfRowsInSection(this, s));
        section.headerTitle = m_dataSource->tableViewTitleForHeaderInSection(this, s);
        section.footerTitle = m_dataSource->tableViewTitleForFooterInSection(this, s);
        // With a delegate its answer counts, even 0; the list's own header and footer heights are
        // used only without one.
        section.headerHeight = m_delegate ? m_delegate->tableViewHeightForHeaderInSection(this, s)
                                          : m_sectionHeaderHeight;
        section.footerHeight = m_delegate ? m_delegate->tableViewHeightForFooterInSection(this, s)
                                          : m_sectionFooterHeight;
        KitView *header = nullptr;
        KitView *footer = nullptr;
        // A height of 0 means no header at all: the delegate isn't asked for a view, and a title
        // is ignored.
        if (section.headerHeight > 0 && m_delegate)
            header = m_delegate->tableViewViewForHeaderInSection(this, s);
        if (section.footerHeight > 0 && m_delegate)
            footer = m_delegate->tableViewViewForFooterInSection(this, s);
        if (!header && section.headerHeight > 0 && !section.headerTitle.isNull()) {
            auto *label = SectionTitleLabel::sectionLabelWithTitle(section.headerTitle, m_sectionHeaderTextColor,
                                                                    labelWidth, m_addHeaderPos.x());
            // The label may need more room than was asked for. A label 30 high with an asked
            // height of 24 gives 38, while an asked height of 50 stays 50.
            section.headerHeight = std::max(label->frame().height() + 8, section.headerHeight);
            if (!m_sectionHeaderBackgroundColor.isNull())
                label->setBackgroundColor(m_sectionHeaderBackgroundColor);
            header = label;
        }
        // Hidden until layout has given it a frame, which happens when its section first comes
        // into sight.
        if (header)
            header->setHidden(true);
        if (!footer && section.footerHeight > 0 && !section.footerTitle.isNull()) {
            auto *label = SectionFooterLabel::sectionFooterWithTitle(section.footerTitle, 10);
            if (!m_sectionFooterBackgroundColor.isNull())
                label->setBackgroundColor(m_sectionFooterBackgroundColor);
            footer = label;
        }
        // A height without a view would leave an empty gap, so it is set back to 0 here. This must
        // come before sectionHeight() is added to the running sums.
        if (header)
            addSubview(header);
        else
            section.headerHeight = 0;
        if (footer)
            addSubview(footer);
        else
            section.footerHeight = 0;
        section.headerView = header;
        section.footerView = footer;

        section.setNumberOfRows(rows, rowHeights(s, rows, rowDefault, heights));
        // Adds the end of this section, which is also the start of the next. Sections 100 and 150
        // high give 0, 100, 250.
        m_sectionStarts.append(m_sectionStarts.last() + section.sectionHeight());
        m_sections.append(std::move(section));
    }
}

const QList<double> &ListView::rowHeights(qint64 section, qint64 rows, double rowDefault, QList<double> &heights)
{
    // The returned reference is this same buffer, so the result holds only until the next call
    // with it.
    heights.resize(rows);
    if (!m_delegate) {
        std::fill(heights.begin(), heights.end(), rowDefault);
        return heights;
    }
    // For sections whose rows share a height, one question about row 0 replaces one per row, which
    // counts in long lists. An empty section must not ask, as it has no row 0.
    if (rows > 0 && m_delegate->tableViewRowsShareOneHeightInSection(this, section)) {
        const double shared =
            m_delegate->tableViewHeightForRowAtIndexPath(this, IndexPath::indexPathForRow(0, section));
        std::fill(heights.begin(), heights.end(), shared);
        return heights;
    }
    for (qint64 r = 0; r < rows; ++r)
        heights[r] = m_delegate->tableViewHeightForRowAtIndexPath(this, IndexPath::indexPathForRow(r, section));
    return heights;
}

void ListView::ensureSectionCache()
{
    // No sections also looks like no cache, so a list without sections asks its data source again
    // at each call.
    if (m_sections.isEmpty())
        rebuildSectionCache();
}

void ListView::updateContentSize()
{
    // Row cells need not exist for this: the height comes from the records alone. The width of 0
    // means that rows add nothing to scroll sideways.
    double height = tableHeaderHeight() + m_sectionStarts.last();
    if (m_tableFooterView)
        height += m_tableFooterView->frame().height();
    setContentSize(QSizeF(0, height));
}

double ListView::tableHeaderHeight() const
{
    return m_tableHeaderView ? m_tableHeaderView->frame().height() : 0;
}

// ---- geometry -------------------------------------------------------------

double ListView::sectionOffset(qint64 section) const
{
    // Takes sections from 0 up to the number of sections without a check; callers test the range
    // first.
    return tableHeaderHeight() + m_sectionStarts.at(section);
}

QRectF ListView::rowRectangle(double y, double height) const
{
    // Rows, headers and footers share these left and right edges. A frame 300 wide with insets of
    // 10 gives x 10 and width 280.
    return QRectF(m_cellInset.left, y, frame().width() - m_cellInset.left - m_cellInset.right, height);
}

QRectF ListView::rectForSection(qint64 section)
{
    ensureSectionCache();
    if (section < 0 || section >= m_sections.size())
        return QRectF();
    return rowRectangle(sectionOffset(section), m_sections.at(section).sectionHeight());
}

QRectF ListView::rectForHeaderInSection(qint64 section)
{
    ensureSectionCache();
    if (section < 0 || section >= m_sections.size())
        return QRectF();
    return rowRectangle(sectionOffset(section), m_sections.at(section).headerHeight);
}

QRectF ListView::rectForFooterInSection(qint64 section)
{
    ensureSectionCache();
    if (section < 0 || section >= m_sections.size())
        return QRectF();
    const ListSection &s = m_sections.at(section);
    return rowRectangle(sectionOffset(section) + s.headerHeight + s.rowsHeight, s.footerHeight);
}

QRectF ListView::rectForRowAtIndexPath(const IndexPath &indexPath)
{
    ensureSectionCache();
    // A null rectangle answers a path that has no row, such as one kept from before a reload.
    // scrollRectAtPosition then does nothing, and meets() is false.
    if (indexPath.isNull() || indexPath.section >= m_sections.size())
        return QRectF();
    const ListSection &s = m_sections.at(indexPath.section);
    if (indexPath.row >= s.numberOfRows())
        return QRectF();
    return rowRectangle(sectionOffset(indexPath.section) + s.headerHeight + s.rowOffset(indexPath.row),
                        s.rowHeight(indexPath.row));
}

QRectF ListView::rectForTitleAtSection(qint64 section)
{
    return rectForHeaderInSection(section);
}

bool ListView::meets(const QRectF &a, const QRectF &b)
{
    if (a.width() <= 0 || a.height() <= 0 || b.width() <= 0 || b.height() <= 0)
        return false;
    // The comparisons are strict, so touching edges don't count: a row from 0 to 20 doesn't meet
    // an area that starts at 20. Otherwise layout would ask for a cell that shows nothing.
    return a.left() < b.right() && b.left() < a.right() && a.top() < b.bottom() && b.top() < a.bottom();
}

qint64 ListView::firstSectionEndingAfter(double y) const
{
    const double relative = y - tableHeaderHeight();
    // Searches the section ends, which is why the first entry is left out. With starts 0, 100,
    // 250, a point at 99 gives section 0 and one at 100 gives section 1; past the end the result
    // is the number of sections. The search needs heights that are never negative.
    auto it = std::upper_bound(m_sectionStarts.cbegin() + 1, m_sectionStarts.cend(), relative);
    return qint64(it - (m_sectionStarts.cbegin() + 1));
}

QList<IndexPath> ListView::indexPathsForRowsInRect(const QRectF &rect)
{
    ensureSectionCache();
    QList<IndexPath> paths;
    const qint64 count = m_sections.size();
    for (qint64 s = firstSectionEndingAfter(rect.top()); s < count; ++s) {
        const double offset = sectionOffset(s);
        if (offset >= rect.bottom())
            break;
        const ListSection &section = m_sections.at(s);
        const double rowsTop = offset + section.headerHeight;
        // Only in the first section found can the area start below the first row. In later ones
        // the offset is negative or 0 and the search starts at the top of the section.
        for (qint64 r = section.firstRowEndingAfter(rect.top() - rowsTop); r < section.numberOfRows(); ++r) {
            const QRectF row = rowRectangle(rowsTop + section.rowOffset(r), section.rowHeight(r));
            if (row.top() >= rect.bottom())
                break;
            // Still needed after the search: a row without height, or one beside the area because
            // of the insets, has to be left out.
            if (meets(row, rect))
                paths.append(IndexPath::indexPathForRow(r, s));
        }
    }
    return paths;
}

IndexPath ListView::indexPathForRowAtPoint(const QPointF &point)
{
    // The small area can cover two rows. At 39.5 it reaches 40.5 and so meets the rows on both
    // sides of an edge at 40; the first one, which holds the point, is taken.
    const QList<IndexPath> paths = indexPathsForRowsInRect(QRectF(point, QSizeF(1, 1)));
    return paths.isEmpty() ? IndexPath() : paths.first();
}

ListCell *ListView::cellForRowAtIndexPath(const IndexPath &indexPath) const
{
    // Finds a cell only while its row is laid out; rows out of sight give null, so every caller
    // has to test the result.
    return m_cachedCells.value(indexPath, nullptr);
}

ListCell *ListView::availableCellAtIndexPath(const IndexPath &indexPath) const
{
    return cellForRowAtIndexPath(indexPath);
}

IndexPath ListView::indexPathForCell(const ListCell *cell) const
{
    // Searches all placed cells, as the map leads only from path to cell. A cell waiting in the
    // pool gives a null path.
    for (auto it = m_cachedCells.cbegin(); it != m_cachedCells.cend(); ++it) {
        if (it.value() == cell)
            return it.key();
    }
    return IndexPath();
}

QList<IndexPath> ListView::indexPathsForVisibleRows()
{
    // The map is only as fresh as the last layout, so a layout is forced first. This can run a
    // pending reload and so call the data source and the delegate.
    setNeedsLayout();
    layoutIfNeeded();
    const QRectF visible = bounds();
    QList<IndexPath> paths;
    for (auto it = m_cachedCells.cbegin(); it != m_cachedCells.cend(); ++it) {
        if (meets(rectForRowAtIndexPath(it.key()), visible))
            paths.append(it.key());
    }
    // The map has no order of its own, and pageUp and pageDown rely on the first and last entry.
    std::sort(paths.begin(), paths.end());
    return paths;
}

QList<ListCell *> ListView::visibleCells()
{
    QList<ListCell *> cells;
    for (const IndexPath &path : indexPathsForVisibleRows())
        cells.append(m_cachedCells.value(path));
    return cells;
}

ListCell *ListView::dequeueReusableCellWithIdentifier(const QString &identifier)
{
    for (qsizetype i = 0; i < m_reusableCells.size(); ++i) {
        // The cell leaves the pool but stays a hidden subview with its old content. The caller has
        // to fill it; layout shows it, or the next reload releases it if it was never placed.
        if (m_reusableCells.at(i)->reuseIdentifier() == identifier)
            return m_reusableCells.takeAt(i);
    }
    return nullptr;
}

qsizetype ListView::reusePoolLimit(qsizetype shownCells)
{
    // Keeps three times the cells on show, but at least the minimum: 10 shown cells allow 64
    // waiting ones, 30 allow 90.
    return std::max(MinimumReusePool, 3 * shownCells);
}

void ListView::addToReusePool(ListCell *cell)
{
    // Waiting cells stay subviews, hidden so they never show stale content.
    cell->setHidden(true);
    // New arrivals go to the end and layout trims from the front, so the cells that have waited
    // longest are released first.
    m_reusableCells.append(cell);
}

// ---- layout -----------------------------------------------------------------

void ListView::setFrame(const QRectF &newFrame)
{
    const QRectF old = frame();
    if (newFrame == old)
        return;
    KitScrollView::setFrame(newFrame);
    // Title labels are made for a certain width, so a new width needs new ones; the row heights
    // are asked again as well. A change of height alone keeps the records.
    if (newFrame.width() != old.width())
        rebuildSectionCache();
    updateContentSize();
    // A pending reload limits the offset itself, once it knows the new content.
    if (!m_needsReload)
        keepOffsetInContent();
}

void ListView::layoutSubviews()
{
    if (m_backgroundView)
        m_backgroundView->setFrame(bounds());
    // Must come before anything reads m_sections or m_cachedCells, because a reload replaces both.
    reloadDataIfNeeded();

    const double width = frame().width();
    const QRectF visible(0, contentOffset().y(), width, frame().height());
    double running = 0;
    if (m_tableHeaderView) {
        m_tableHeaderView->setFrame(QRectF(0, 0, width, m_tableHeaderView->frame().height()));
        running = m_tableHeaderView->frame().height();
    }
    running += m_sectionStarts.last();

    QHash<IndexPath, ListCell *> available;
    // Takes the old map aside. Cells still in sight are moved back one by one, and whatever is
    // left at the end has scrolled out. Until the loop is done, cellForRowAtIndexPath finds only
    // the rows placed so far.
    available.swap(m_cachedCells);

    const qint64 count = m_sections.size();
    for (qint64 s = firstSectionEndingAfter(visible.top()); s < count; ++s) {
        if (sectionOffset(s) >= visible.bottom())
            break;
        if (!meets(rectForSection(s), visible))
            continue;
        // Refers into m_sections, so the data source and delegate must not reload the list while
        // they are called in this loop.
        const ListSection &section = m_sections.at(s);
        if (section.headerView) {
            QRectF r = rectForHeaderInSection(s);
            if (m_addHeaderPos.x() != 0)
                r.adjust(m_addHeaderPos.x(), 0, -m_addHeaderPos.x(), 0);
            if (m_addHeaderPos.y() != 0)
                r.translate(0, m_addHeaderPos.y());
            section.headerView->setFrame(r);
            section.headerView->setHidden(false);
        }
        if (section.footerView)
            section.footerView->setFrame(rectForFooterInSection(s).adjusted(10, 0, -10, 0));

        const double rowsTop = sectionOffset(s) + section.headerHeight;
        const qint64 rows = section.numberOfRows();
        for (qint64 r = section.firstRowEndingAfter(visible.top() - rowsTop); r < rows; ++r) {
            const QRectF rect = rowRectangle(rowsTop + section.rowOffset(r), section.rowHeight(r));
            if (rect.top() >= visible.bottom())
                break;
            if (rect.height() <= 0 || !meets(rect, visible))
                continue;
            const IndexPath path = IndexPath::indexPathForRow(r, s);
            // Taking the cell out marks it as still used. Only a row that had no cell asks the
            // data source, so scrolling by a few points costs no new cells.
            ListCell *cell = available.take(path);
            const bool wasShown = cell != nullptr;
            if (!cell && m_dataSource)
                cell = m_dataSource->tableViewCellForRowAtIndexPath(this, path);
            if (!cell)
                continue;
            m_cachedCells.insert(path, cell);

            // A cell from the pool may still have the state of its former row, so both states are
            // compared with the list's own record and changed only where they differ.
            const bool highlighted = path == m_highlightedRow;
            if (cell->isHighlighted() != highlighted)
                cell->setHighlighted(highlighted);
            const bool selected = path == m_selectedRow;
            if (cell->isSelected() != selected) {
                // Lets the delegate give the cell its selection colour first.
                if (selected && cell->selectedBackgroundColor().isNull() && m_delegate)
                    m_delegate->tableViewWillSelectRowAtIndexPath(this, path);
                cell->setSelected(selected);
            }

            cell->setFrame(rect);
            // Resets the look first, as the cell may have been the first or last row of a group
            // before.
            cell->setCornerRadius(0);
            cell->setClipsToBounds(false);
            cell->setMaskedCorners(KitView::AllCorners);
            const bool first = r == 0;
            const bool last = r == rows - 1;
            // In a grouped list the first row rounds its upper corners and the last its lower
            // ones; the only row of a section is both and rounds all four.
            if (m_style == StyleGrouped && (first || last)) {
                int corners = 0;
                if (first)
                    corners |= KitView::TopLeftCorner | KitView::TopRightCorner;
                if (last)
                    corners |= KitView::BottomLeftCorner | KitView::BottomRightCorner;
                cell->setCornerRadius(GroupedCornerRadius);
                cell->setMaskedCorners(corners);
                cell->setClipsToBounds(true);
            }
            // The last row of a group gets style 0, since its rounded edge closes the group
            // without a line.
            cell->setSeparatorStyle(m_style == StyleGrouped && last ? 0 : m_separatorStyle, m_separatorColor);
            if (!wasShown) {
                // Cells do not overlap, so only a newly shown cell needs to
                // go on top (above the header views made at the reload).
                cell->setHidden(false);
                addSubview(cell);
            }
        }
    }

    for (ListCell *cell : std::as_const(available)) {
        if (!cell->reuseIdentifier().isNull())
            addToReusePool(cell);
        else
            cell->removeAndRelease();
    }
    // Trimmed only after the loop, so that cells which have just scrolled out count as well and
    // the limit follows the number now on show.
    const qsizetype limit = reusePoolLimit(m_cachedCells.size());
    while (m_reusableCells.size() > limit)
        m_reusableCells.takeFirst()->removeAndRelease();

    if (m_tableFooterView)
        m_tableFooterView->setFrame(QRectF(0, running + 8, width, m_tableFooterView->frame().height()));

    if (m_didEndOpen) {
        // Cleared before the call, so a layout started by the delegate doesn't report the same
        // load again.
        m_didEndOpen = false;
        if (m_delegate)
            m_delegate->didEndLoadTableView(this);
    }
}

// ---- selection ------------------------------------------------------------

void ListView::setUserSelectedRowAtIndexPath(IndexPath indexPath)
{
    // The delegate may answer with another path, and that one is used from here on; this is why
    // the path is passed by value.
    if (m_delegate)
        indexPath = m_delegate->tableViewWillSelectRowAtIndexPath(this, indexPath);
    if (!m_selectedRow.isNull() && m_selectedRow != indexPath) {
        const IndexPath old = m_delegate ? m_delegate->tableViewWillDeselectRowAtIndexPath(this, m_selectedRow)
                                         : m_selectedRow;
        deselectRowAtIndexPath(old, false);
        if (m_delegate)
            m_delegate->tableViewDidDeselectRowAtIndexPath(this, old);
    }
    // The delegate hears of the old row's deselection before the new row is selected, and of the
    // selection only once m_selectedRow and the cell have changed.
    selectRowAtIndexPath(indexPath, false, ScrollPositionNone);
    if (m_delegate)
        m_delegate->tableViewDidSelectRowAtIndexPath(this, indexPath);
}

void ListView::userSelectedRowAtIndexPath(const IndexPath &indexPath)
{
    setUserSelectedRowAtIndexPath(indexPath);
}

void ListView::selectRowAtIndexPath(const IndexPath &indexPath, bool animated, qint64 scrollPosition)
{
    // A reload clears the selection. Left pending, it would wipe out the row chosen here at the
    // next layout.
    reloadDataIfNeeded();
    if (m_selectedRow != indexPath) {
        if (ListCell *old = cellForRowAtIndexPath(m_selectedRow))
            old->setSelected(false);
        m_selectedRow = indexPath;
    }
    // A row out of sight has no cell yet; layout gives it the selected look when it scrolls in.
    if (ListCell *cell = cellForRowAtIndexPath(m_selectedRow))
        cell->setSelected(true);
    scrollToRowAtIndexPath(indexPath, scrollPosition, animated);
}

void ListView::deselectRowAtIndexPath(const IndexPath &indexPath, bool)
{
    // Only the selected row can be deselected. Other paths are ignored, so an outdated one can't
    // clear a newer selection.
    if (indexPath.isNull() || indexPath != m_selectedRow)
        return;
    if (ListCell *cell = cellForRowAtIndexPath(m_selectedRow))
        cell->setSelected(false);
    m_selectedRow = IndexPath();
}

void ListView::touchesBegan(const KitTouch &touch)
{
    // Rows are selected at the press, not at the release. A press beside the rows keeps the
    // selection, and touchesEnded then looks for a row at the point of release.
    m_highlightedRow = indexPathForRowAtPoint(touch.locationInView(this));
    if (m_highlightedRow.isNull())
        return;
    if (m_delegate)
        m_delegate->tableViewWillSelectRowAtIndexPath(this, m_highlightedRow);
    ListCell *cell = cellForRowAtIndexPath(m_highlightedRow);
    if (cell)
        cell->setSelected(true);
    ListCell *previous = cellForRowAtIndexPath(m_selectedRow);
    if (previous && previous != cell)
        previous->setSelected(false);
    m_selectedRow = m_highlightedRow;
    setUserSelectedRowAtIndexPath(m_highlightedRow);
}

void ListView::touchesMoved(const KitTouch &) {}

void ListView::touchesEnded(const KitTouch &touch)
{
    if (m_highlightedRow.isNull()) {
        m_highlightedRow = indexPathForRowAtPoint(touch.locationInView(this));
        if (m_highlightedRow.isNull())
            return;
        if (ListCell *cell = cellForRowAtIndexPath(m_highlightedRow))
            cell->setHighlighted(true);
    }
    if (!m_keepSelected) {
        // Takes away only the look; m_selectedRow stays, so the arrow keys go on from this row.
        // The cell is looked up when the timer fires, because a reload may have replaced it by
        // then. With the list as context, nothing runs once the list is gone.
        QTimer::singleShot(200, this, [this] {
            if (ListCell *cell = cellForRowAtIndexPath(m_selectedRow))
                cell->setSelected(false);
        });
    }
}

void ListView::touchesCancelled(const KitTouch &)
{
    if (ListCell *cell = cellForRowAtIndexPath(m_highlightedRow))
        cell->setHighlighted(false);
    m_highlightedRow = IndexPath();
}

// ---- row menu -------------------------------------------------------------

bool ListView::rowMenuAllowed(const IndexPath &indexPath)
{
    // A menu needs a delegate, as it supplies the entries. Without a data source each row counts
    // as editable.
    if (!m_delegate || !m_delegate->respondsToTitleForMenuButton())
        return false;
    return !m_dataSource || m_dataSource->tableViewCanEditRowAtIndexPath(this, indexPath);
}

void ListView::rightClick(const KitTouch &touch)
{
    const IndexPath path = indexPathForRowAtPoint(touch.locationInView(this));
    if (path.isNull() || !rowMenuAllowed(path))
        return;
    m_editing = true;
    m_delegate->tableViewWillBeginEditingRowAtIndexPath(this, path);
    // The menu runs an event loop of its own, so it is opened from the main loop after this click
    // has been handled. The path is copied into the call.
    QTimer::singleShot(0, this, [this, path] { showRowMenu(path); });
}

void ListView::showRowMenu(const IndexPath &indexPath)
{
    // Asked again, because the list or its delegate may have changed since the click.
    if (rowMenuAllowed(indexPath)) {
        // Selecting the row calls the delegate, and the open menu handles other events; either can
        // destroy the cell. The guarded pointer is therefore tested again before each later use.
        QPointer<ListCell> cell = cellForRowAtIndexPath(indexPath);
        const qint64 style = cell ? cell->editingStyle() : 0;
        // Styles 0 and 2 open no menu, and neither does a row whose cell is no longer shown.
        if (cell && (style == 1 || style == 3 || style == 4)) {
            if (indexPath != m_selectedRow) {
                m_selectAfterRightClick = true;
                setUserSelectedRowAtIndexPath(indexPath);
            }
            if (cell)
                cell->setHighlighted(true);
            const QList<QAction *> items = m_delegate->tableViewTitleForMenuButtonAtIndexPath(this, indexPath);
            QMenu menu;
            menu.setTitle(QString());
            for (QAction *item : items) {
                if (!item)
                    continue;
                // An action without a parent is given to the menu and is deleted with it when this
                // block ends. One that has a parent stays with its owner.
                if (!item->parent())
                    item->setParent(&menu);
                menu.addAction(item);
            }
            if (!menu.actions().isEmpty())
                menu.exec(QCursor::pos());
            KitView::cancelAllTouches();
            m_selectAfterRightClick = false;
            if (cell)
                cell->setHighlighted(cell->isSelected());
        }
    }
    // Reached with or without a menu, so the begin call made in rightClick is matched by an end
    // call. The flag is cleared first, so the delegate already sees the list out of editing.
    if (m_editing) {
        m_editing = false;
        if (m_delegate)
            m_delegate->tableViewDidEndEditingRowAtIndexPath(this, indexPath);
    }
}

// ---- cell buttons -----------------------------------------------------------

void ListView::commitEditingStyle(const IndexPath &indexPath)
{
    if (!m_dataSource)
        return;
    const ListCell *cell = cellForRowAtIndexPath(indexPath);
    // A row without a shown cell is reported with style 0, as the style is kept in the cell.
    m_dataSource->tableViewCommitEditingStyleForRowAtIndexPath(this, cell ? cell->editingStyle() : 0, indexPath);
}

void ListView::buttonMoveUpPressed(const IndexPath &indexPath)
{
    if (m_dataSource)
        m_dataSource->tableViewMoveUpIndexPath(this, indexPath);
}

void ListView::buttonMoveDownPressed(const IndexPath &indexPath)
{
    if (m_dataSource)
        m_dataSource->tableViewMoveDownIndexPath(this, indexPath);
}

// ---- scrolling --------------------------------------------------------------

void ListView::scrollRectAtPosition(QRectF rect, qint64 scrollPosition, bool animated)
{
    // Rows that don't exist and headers without height end here, so callers needn't check their
    // paths.
    if (rect.isNull() || rect.height() <= 0)
        return;
    const double height = frame().height();
    // Grows the row to a rectangle as high as the list, placed so that the row ends up where it is
    // wanted. For a row 40 high at 1000 in a list 400 high, top gives 1000 to 1400, middle 820 to
    // 1220 and bottom 640 to 1040. The shift uses the row's own height, so it must come before
    // setHeight.
    switch (scrollPosition) {
    case ScrollPositionTop:
        rect.setHeight(height);
        break;
    case ScrollPositionMiddle:
        rect.translate(0, -(height - rect.height()) / 2);
        rect.setHeight(height);
        break;
    case ScrollPositionBottom:
        rect.translate(0, -(height - rect.height()));
        rect.setHeight(height);
        break;
    // Without a position the row's own rectangle is used, which asks only for the row to be in
    // view.
    default:
        break;
    }
    scrollRectToVisible(rect, animated);
}

void ListView::scrollToRowAtIndexPath(const IndexPath &indexPath, qint64 scrollPosition, bool animated)
{
    scrollRectAtPosition(rectForRowAtIndexPath(indexPath), scrollPosition, animated);
}

void ListView::scrollToNearestSelectedRowAtScrollPosition(qint64 scrollPosition, bool animated)
{
    scrollToRowAtIndexPath(m_selectedRow, scrollPosition, animated);
}

void ListView::scrollToTitleAtIndexPath(const IndexPath &indexPath, qint64 scrollPosition, bool animated)
{
    if (indexPath.section < 0)
        return;
    scrollRectAtPosition(rectForHeaderInSection(indexPath.section), scrollPosition, animated);
}

// ---- keys -------------------------------------------------------------------

IndexPath ListView::firstRow() const
{
    // Skips empty sections; a list without rows gives a null path, on which moveUp and moveDown do
    // nothing.
    const qint64 count = numberOfSections();
    for (qint64 s = 0; s < count; ++s) {
        if (numberOfRowsInSection(s) > 0)
            return IndexPath::indexPathForRow(0, s);
    }
    return IndexPath();
}

void ListView::moveUp()
{
    const IndexPath from = m_selectedRow;
    IndexPath target = from;
    if (from.isNull()) {
        // With nothing selected, either arrow starts at the top of the list.
        target = firstRow();
    } else if (from.row > 0) {
        target = IndexPath::indexPathForRow(from.row - 1, from.section);
    } else {
        // From the top row of a section, goes to the last row of the nearest section above that
        // has rows. From row 0 of section 2, with section 1 empty and 3 rows in section 0, this is
        // row 2 of section 0. If there is none, the target stays the old row and nothing happens.
        for (qint64 s = from.section - 1; s >= 0; --s) {
            const qint64 rows = numberOfRowsInSection(s);
            if (rows > 0) {
                target = IndexPath::indexPathForRow(rows - 1, s);
                break;
            }
        }
    }
    if (!target.isNull() && target != from)
        setUserSelectedRowAtIndexPath(target);
}

void ListView::moveDown()
{
    const IndexPath from = m_selectedRow;
    IndexPath target = from;
    if (from.isNull()) {
        target = firstRow();
    } else if (from.row + 1 < numberOfRowsInSection(from.section)) {
        // Stays in the section while a row follows: with 3 rows, row 1 leads to row 2, but from
        // row 2 the search below goes on to the next section that has rows.
        target = IndexPath::indexPathForRow(from.row + 1, from.section);
    } else {
        const qint64 count = numberOfSections();
        for (qint64 s = from.section + 1; s < count; ++s) {
            if (numberOfRowsInSection(s) > 0) {
                target = IndexPath::indexPathForRow(0, s);
                break;
            }
        }
    }
    if (!target.isNull() && target != from)
        setUserSelectedRowAtIndexPath(target);
}

void ListView::pageUp()
{
    const QList<IndexPath> rows = indexPathsForVisibleRows();
    if (!rows.isEmpty())
        scrollToRowAtIndexPath(rows.first(), ScrollPositionBottom, true);
    KitCursor::hideUntilMouseMoves();
    flashScrollIndicators();
}

void ListView::pageDown()
{
    const QList<IndexPath> rows = indexPathsForVisibleRows();
    // The mirror of pageUp: the last visible row goes to the top. With rows 40 high and 1000 to
    // 1400 in sight, the row at 1360 becomes the first one.
    if (!rows.isEmpty())
        scrollToRowAtIndexPath(rows.last(), ScrollPositionTop, true);
    KitCursor::hideUntilMouseMoves();
    flashScrollIndicators();
}

void ListView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up:
        moveUp();
        break;
    case Qt::Key_Down:
        moveDown();
        break;
    case Qt::Key_PageUp:
        pageUp();
        break;
    case Qt::Key_PageDown:
        pageDown();
        break;
    default:
        // Other keys go to the base class, which decides whether to accept them; the return keeps
        // accept() below from claiming them.
        KitScrollView::keyPressEvent(event);
        return;
    }
    event->accept();
}
