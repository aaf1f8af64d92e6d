#pragma once

#include "controls/IndexPath.h"

#include <QList>

class KitView;
class ListView;
class QAction;

// What a ListView tells and asks the object that follows it. Every operation
// is optional; the defaults are what the list does without an answer (its
// own heights, no header views, the row itself for the will-select and
// will-deselect questions). The row menu is the one operation whose mere
// presence matters: a delegate that offers row menus says so through
// respondsToTitleForMenuButton().
class ListViewDelegate
{
public:
    virtual ~ListViewDelegate() = default;

    virtual double tableViewHeightForRowAtIndexPath(ListView *tableView, const IndexPath &indexPath);
    // True when every row of the section is as high as its first: a reload
    // then asks for one height instead of one per row (tens of thousands in
    // a large list).
    virtual bool tableViewRowsShareOneHeightInSection(ListView *tableView, qint64 section);
    virtual double tableViewHeightForHeaderInSection(ListView *tableView, qint64 section);
    virtual double tableViewHeightForFooterInSection(ListView *tableView, qint64 section);
    // Asked only when the height is above 0; the list takes ownership.
    virtual KitView *tableViewViewForHeaderInSection(ListView *tableView, qint64 section);
    virtual KitView *tableViewViewForFooterInSection(ListView *tableView, qint64 section);

    // The answer replaces the row being selected.
    virtual IndexPath tableViewWillSelectRowAtIndexPath(ListView *tableView, const IndexPath &indexPath);
    virtual void tableViewDidSelectRowAtIndexPath(ListView *tableView, const IndexPath &indexPath);
    // The answer is the row that gets deselected.
    virtual IndexPath tableViewWillDeselectRowAtIndexPath(ListView *tableView, const IndexPath &indexPath);
    virtual void tableViewDidDeselectRowAtIndexPath(ListView *tableView, const IndexPath &indexPath);
    virtual void tableViewWillBeginEditingRowAtIndexPath(ListView *tableView, const IndexPath &indexPath);
    virtual void tableViewDidEndEditingRowAtIndexPath(ListView *tableView, const IndexPath &indexPath);

    virtual bool respondsToTitleForMenuButton() const;
    // The items of a row's right-click menu. Items without a parent are
    // deleted with the menu.
    virtual QList<QAction *> tableViewTitleForMenuButtonAtIndexPath(ListView *tableView,
                                                                    const IndexPath &indexPath);

    // Sent once after each reload, at the end of the first layout that
    // follows it.
    virtual void didEndLoadTableView(ListView *tableView);
};
