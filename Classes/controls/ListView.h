#pragma once

#include "controls/IndexPath.h"
#include "kit/KitEdgeInsets.h"
#include "kit/KitScrollView.h"
#include "controls/ListSection.h"

#include <QHash>
#include <QList>

class ListCell;
class ListViewDataSource;
class ListViewDelegate;

// The scrolling list of sections and rows that every list of the program
// uses. It asks its data source for counts, titles and cells and its delegate
// for heights, header views, selection and menus; it creates cells only for
// the rows in view and re-uses cells by their reuse identifier.
//
// A reload reads counts and heights only: each section keeps running sums of
// its row heights, so finding the rows in view is a binary search, whatever
// the number of rows. Cells waiting for re-use are kept in a bounded pool, so
// identifiers that never repeat (one per row) cannot make it grow without end.
//
// Main thread only. The data source and delegate are not owned.
class ListView : public KitScrollView
{
    Q_OBJECT
public:
    enum Style { StylePlain = 0, StyleGrouped = 1 };
    enum ScrollPosition {
        ScrollPositionNone = 0,
        ScrollPositionTop = 1,
        ScrollPositionMiddle = 2,
        ScrollPositionBottom = 3,
    };

    explicit ListView(const QRectF &frame = QRectF(), qint64 style = StylePlain);
    ~ListView() override;

    qint64 style() const { return m_style; }
    ListViewDataSource *dataSource() const { return m_dataSource; }
    void setDataSource(ListViewDataSource *dataSource);
    ListViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(ListViewDelegate *delegate);

    double rowHeight() const { return m_rowHeight; }
    void setRowHeight(double height);
    // The row height used when the delegate gives none: rowHeight, or 43
    // while that is 0.
    double defaultRowHeight() const { return m_rowHeight == 0 ? 43 : m_rowHeight; }
    qint64 separatorStyle() const { return m_separatorStyle; }
    void setSeparatorStyle(qint64 style) { m_separatorStyle = style; }
    const KitColor &separatorColor() const { return m_separatorColor; }
    void setSeparatorColor(const KitColor &color) { m_separatorColor = color; }

    KitView *tableHeaderView() const { return m_tableHeaderView; }
    void setTableHeaderView(KitView *view);
    KitView *tableFooterView() const { return m_tableFooterView; }
    void setTableFooterView(KitView *view);
    KitView *backgroundView() const { return m_backgroundView; }
    void setBackgroundView(KitView *view);

    bool allowsSelection() const { return m_allowsSelection; }
    void setAllowsSelection(bool allows) { m_allowsSelection = allows; }
    bool allowsSelectionDuringEditing() const { return m_allowsSelectionDuringEditing; }
    void setAllowsSelectionDuringEditing(bool allows) { m_allowsSelectionDuringEditing = allows; }
    bool isEditing() const { return m_editing; }
    void setEditing(bool editing, bool animated = false);

    double sectionHeaderHeight() const { return m_sectionHeaderHeight; }
    void setSectionHeaderHeight(double height) { m_sectionHeaderHeight = height; }
    double sectionFooterHeight() const { return m_sectionFooterHeight; }
    void setSectionFooterHeight(double height) { m_sectionFooterHeight = height; }
    const KitColor &sectionHeaderTextColor() const { return m_sectionHeaderTextColor; }
    void setSectionHeaderTextColor(const KitColor &color) { m_sectionHeaderTextColor = color; }
    const KitColor &sectionHeaderBackgroundColor() const { return m_sectionHeaderBackgroundColor; }
    void setSectionHeaderBackgroundColor(const KitColor &color) { m_sectionHeaderBackgroundColor = color; }
    const KitColor &sectionFooterBackgroundColor() const { return m_sectionFooterBackgroundColor; }
    void setSectionFooterBackgroundColor(const KitColor &color) { m_sectionFooterBackgroundColor = color; }
    QPointF addHeaderPos() const { return m_addHeaderPos; }
    void setAddHeaderPos(const QPointF &pos) { m_addHeaderPos = pos; }
    const KitEdgeInsets &cellInset() const { return m_cellInset; }
    void setCellInset(const KitEdgeInsets &inset) { m_cellInset = inset; }
    bool keepSelected() const { return m_keepSelected; }
    void setKeepSelected(bool keep) { m_keepSelected = keep; }
    bool selectAfterRightClick() const { return m_selectAfterRightClick; }
    void setSelectAfterRightClick(bool select) { m_selectAfterRightClick = select; }

    void reloadData();
    void insertSections(const QList<qint64> &sections, qint64 animation);
    void deleteSections(const QList<qint64> &sections, qint64 animation);
    void insertRowsAtIndexPaths(const QList<IndexPath> &paths, qint64 animation);
    void deleteRowsAtIndexPaths(const QList<IndexPath> &paths, qint64 animation);
    void beginUpdates() {}
    void endUpdates() {}

    qint64 numberOfSections() const;
    qint64 numberOfRowsInSection(qint64 section) const;

    // Rectangles in content coordinates. A null or out-of-range path gives
    // the zero rectangle.
    QRectF rectForSection(qint64 section);
    QRectF rectForHeaderInSection(qint64 section);
    QRectF rectForFooterInSection(qint64 section);
    QRectF rectForRowAtIndexPath(const IndexPath &indexPath);
    QRectF rectForTitleAtSection(qint64 section);

    ListCell *cellForRowAtIndexPath(const IndexPath &indexPath) const;
    ListCell *availableCellAtIndexPath(const IndexPath &indexPath) const;
    IndexPath indexPathForCell(const ListCell *cell) const;
    QList<IndexPath> indexPathsForRowsInRect(const QRectF &rect);
    IndexPath indexPathForRowAtPoint(const QPointF &point);
    QList<IndexPath> indexPathsForVisibleRows();
    QList<ListCell *> visibleCells();
    ListCell *dequeueReusableCellWithIdentifier(const QString &identifier);

    IndexPath indexPathForSelectedRow() const { return m_selectedRow; }
    void selectRowAtIndexPath(const IndexPath &indexPath, bool animated, qint64 scrollPosition);
    void deselectRowAtIndexPath(const IndexPath &indexPath, bool animated);
    // Selects the row the way a click does (the delegate hears of it).
    void userSelectedRowAtIndexPath(const IndexPath &indexPath);

    void scrollToRowAtIndexPath(const IndexPath &indexPath, qint64 scrollPosition, bool animated);
    void scrollToNearestSelectedRowAtScrollPosition(qint64 scrollPosition, bool animated);
    void scrollToTitleAtIndexPath(const IndexPath &indexPath, qint64 scrollPosition, bool animated);

    // Entry points of the cells' editing and move buttons.
    void commitEditingStyle(const IndexPath &indexPath);
    void buttonMoveUpPressed(const IndexPath &indexPath);
    void buttonMoveDownPressed(const IndexPath &indexPath);

    void moveUp();
    void moveDown();
    void pageUp();
    void pageDown();

    void setFrame(const QRectF &frame) override;
    void layoutSubviews() override;
    void touchesBegan(const KitTouch &touch) override;
    void touchesMoved(const KitTouch &touch) override;
    void touchesEnded(const KitTouch &touch) override;
    void touchesCancelled(const KitTouch &touch) override;
    void rightClick(const KitTouch &touch) override;

    // Cells waiting for re-use; for tests and measurements.
    qsizetype reusableCellCount() const { return m_reusableCells.size(); }
    static qsizetype reusePoolLimit(qsizetype shownCells);
    const QList<ListSection> &sections() const { return m_sections; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void reloadDataIfNeeded();
    void requestReload();
    void rebuildSectionCache();
    // The heights of a section's rows, in the scratch list given.
    const QList<double> &rowHeights(qint64 section, qint64 rows, double rowDefault, QList<double> &heights);
    void ensureSectionCache();
    void updateContentSize();
    // A list that got shorter (or taller in frame) would otherwise show an
    // offset past its end: nothing but empty rows.
    void keepOffsetInContent();
    double tableHeaderHeight() const;
    double sectionOffset(qint64 section) const;
    QRectF rowRectangle(double y, double height) const;
    // The first section that ends below the offset.
    qint64 firstSectionEndingAfter(double y) const;
    void setUserSelectedRowAtIndexPath(IndexPath indexPath);
    bool rowMenuAllowed(const IndexPath &indexPath);
    void showRowMenu(const IndexPath &indexPath);
    void scrollRectAtPosition(QRectF rect, qint64 scrollPosition, bool animated);
    void addToReusePool(ListCell *cell);
    IndexPath firstRow() const;
    static bool meets(const QRectF &a, const QRectF &b);

    qint64 m_style = StylePlain;
    ListViewDataSource *m_dataSource = nullptr;
    ListViewDelegate *m_delegate = nullptr;
    double m_rowHeight = 0;
    qint64 m_separatorStyle = 1;
    KitColor m_separatorColor;
    KitView *m_tableHeaderView = nullptr;
    KitView *m_tableFooterView = nullptr;
    KitView *m_backgroundView = nullptr;
    bool m_allowsSelection = true;
    bool m_allowsSelectionDuringEditing = false;
    bool m_editing = false;
    double m_sectionHeaderHeight = 22;
    double m_sectionFooterHeight = 37;
    KitColor m_sectionHeaderTextColor;
    KitColor m_sectionHeaderBackgroundColor;
    KitColor m_sectionFooterBackgroundColor;
    QPointF m_addHeaderPos;
    KitEdgeInsets m_cellInset;
    bool m_keepSelected = false;
    bool m_selectAfterRightClick = false;

    IndexPath m_selectedRow;
    IndexPath m_highlightedRow;
    QHash<IndexPath, ListCell *> m_cachedCells;
    QList<ListCell *> m_reusableCells; // oldest first
    QList<ListSection> m_sections;
    QList<double> m_sectionStarts; // running sums of section heights, one more than sections
    bool m_needsReload = false;
    bool m_didEndOpen = false;
};
