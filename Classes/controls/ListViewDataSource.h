#pragma once

#include "controls/IndexPath.h"

#include <QString>

class ListCell;
class ListView;

// What a ListView asks of the object that supplies its rows. Only the row
// count and the cells are required; the defaults of the others are what the
// list does when a data source leaves them out (one section, no titles,
// every row may show a menu, button presses ignored).
class ListViewDataSource
{
public:
    virtual ~ListViewDataSource() = default;

    virtual qint64 numberOfSectionsInTableView(ListView *tableView);
    virtual qint64 tableViewNumberOfRowsInSection(ListView *tableView, qint64 section) = 0;
    // The cell of a row about to be shown; the list takes ownership. May be
    // null, which leaves the row empty.
    virtual ListCell *tableViewCellForRowAtIndexPath(ListView *tableView, const IndexPath &indexPath) = 0;
    // A null text means no title.
    virtual QString tableViewTitleForHeaderInSection(ListView *tableView, qint64 section);
    virtual QString tableViewTitleForFooterInSection(ListView *tableView, qint64 section);
    virtual bool tableViewCanEditRowAtIndexPath(ListView *tableView, const IndexPath &indexPath);
    virtual void tableViewCommitEditingStyleForRowAtIndexPath(ListView *tableView, qint64 editingStyle,
                                                              const IndexPath &indexPath);
    virtual void tableViewMoveUpIndexPath(ListView *tableView, const IndexPath &indexPath);
    virtual void tableViewMoveDownIndexPath(ListView *tableView, const IndexPath &indexPath);
};
