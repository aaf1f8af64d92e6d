#pragma once

#include "controls/CellEnvironment.h"
#include "kit/KitControl.h"

#include <QImage>
#include <QString>

class KitView;
class ListCell;
class ListView;
class SharedBox;

// The standard row layouts of the program's lists: one label; a title column
// and a text column; a label with a switch; a text with a counter badge and
// an icon; a coloured date row. Each builder makes its subviews the first
// time and finds them again by tag when told the cell is re-used, so a data
// source calls the same builder for fresh and dequeued cells.
//
// Made on the shared services object (CellBuilders(toolBox)), the builders
// read its current fonts, sizes and colours at every call; made on their own
// they use the environment last set.
class CellBuilders
{
public:
    CellBuilders() = default;
    explicit CellBuilders(const SharedBox *box)
        : m_box(box)
    {
    }

    // What the builders read of the shared services object.
    static CellEnvironment environmentOf(const SharedBox &box);

    double usableWidthOfTableView(const ListView *tableView) const;

    void simpleCellView(ListCell *cell, ListView *tableView, bool reuseCell, const QString &text,
                        const KitColor &textColor, double cellHeight, qint64 mode) const;
    void doubleCellView(ListCell *cell, ListView *tableView, bool reuseCell, const QString &title,
                        const QString &text, double cellHeight, qint64 mode) const;
    // The action runs at the switch's touch-down.
    void switchCellView(KitView *view, ListView *tableView, bool reuseCell, const QString &text, double cellHeight,
                        bool on, bool enabled, const KitControl::Action &action, qint64 tag) const;
    void filterCellView(ListCell *cell, ListView *tableView, bool reuseCell, const QString &text, qint64 counter,
                        const QImage &icon, bool selectable) const;
    void dateCellView(KitView *view, ListView *tableView, bool reuseCell, const QString &text,
                      const QString &subText, qint64 sizeList, bool showPhoto, qint64 caller) const;

    void setCellEnvironment(const CellEnvironment &environment) { m_environment = environment; }

private:
    CellEnvironment cellEnvironment() const;

    const SharedBox *m_box = nullptr;
    CellEnvironment m_environment;
};
