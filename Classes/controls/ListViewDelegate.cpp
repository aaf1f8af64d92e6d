/*
 * Heights are read from the calling list on each call, so a changed list setting shows in the next
 * answer; the other answers are constants or the given path, and notifications do nothing.
 */
#include "controls/ListViewDelegate.h"

#include "controls/ListView.h"

double ListViewDelegate::tableViewHeightForRowAtIndexPath(ListView *tableView, const IndexPath &)
{
    // A rowHeight of 0 gives 43 here; a rowHeight of 30 gives 30.
    return tableView->defaultRowHeight();
}

bool ListViewDelegate::tableViewRowsShareOneHeightInSection(ListView *, qint64)
{
    // False fits rows of differing heights; true would make the first row's height stand for the
    // whole section.
    return false;
}

double ListViewDelegate::tableViewHeightForHeaderInSection(ListView *tableView, qint64)
{
    return tableView->sectionHeaderHeight();
}

double ListViewDelegate::tableViewHeightForFooterInSection(ListView *tableView, qint64)
{
    return tableView->sectionFooterHeight();
}

KitView *ListViewDelegate::tableViewViewForHeaderInSection(ListView *, qint64)
{
    return nullptr;
}

KitView *ListViewDelegate::tableViewViewForFooterInSection(ListView *, qint64)
{
    return nullptr;
}

IndexPath ListViewDelegate::tableViewWillSelectRowAtIndexPath(ListView *, const IndexPath &indexPath)
{
    return indexPath;
}

void ListViewDelegate::tableViewDidSelectRowAtIndexPath(ListView *, const IndexPath &) {}

IndexPath ListViewDelegate::tableViewWillDeselectRowAtIndexPath(ListView *, const IndexPath &indexPath)
{
    return indexPath;
}

void ListViewDelegate::tableViewDidDeselectRowAtIndexPath(ListView *, const IndexPath &) {}

void ListViewDelegate::tableViewWillBeginEditingRowAtIndexPath(ListView *, const IndexPath &) {}

void ListViewDelegate::tableViewDidEndEditingRowAtIndexPath(ListView *, const IndexPath &) {}

bool ListViewDelegate::respondsToTitleForMenuButton() const
{
    // Override this together with tableViewTitleForMenuButtonAtIndexPath, since returning items
    // there does not by itself announce a menu.
    return false;
}

QList<QAction *> ListViewDelegate::tableViewTitleForMenuButtonAtIndexPath(ListView *, const IndexPath &)
{
    return {};
}

void ListViewDelegate::didEndLoadTableView(ListView *) {}
