/*
 * Stateless fallbacks for the optional questions: each ignores its arguments and leans on no
 * other, so a subclass can override any one alone.
 */
#include "controls/ListViewDataSource.h"

qint64 ListViewDataSource::numberOfSectionsInTableView(ListView *)
{
    return 1;
}

QString ListViewDataSource::tableViewTitleForHeaderInSection(ListView *, qint64)
{
    // A default-constructed QString is null, which marks an absent title.
    return QString();
}

QString ListViewDataSource::tableViewTitleForFooterInSection(ListView *, qint64)
{
    return QString();
}

bool ListViewDataSource::tableViewCanEditRowAtIndexPath(ListView *, const IndexPath &)
{
    return true;
}

void ListViewDataSource::tableViewCommitEditingStyleForRowAtIndexPath(ListView *, qint64, const IndexPath &) {}

void ListViewDataSource::tableViewMoveUpIndexPath(ListView *, const IndexPath &) {}

void ListViewDataSource::tableViewMoveDownIndexPath(ListView *, const IndexPath &) {}
