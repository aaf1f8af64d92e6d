#pragma once

#include "controls/ListViewDataSource.h"
#include "controls/ListViewDelegate.h"

#include <QList>
#include <QString>
#include <QStringList>

// A synthetic contact list for measurements and the demo: persons in
// lettered sections, rows and headers laid out like the main window's list
// at one list size, in the current appearance.
class ContactRowSource : public ListViewDataSource, public ListViewDelegate
{
public:
    struct Person
    {
        QString name;
        QString comment;
        QString groups;
        int source = 0;
    };

    // count persons spread over the letters A to Z and "#".
    explicit ContactRowSource(int count, int sizeValueList = 4);

    const QStringList &sectionKeys() const { return m_keys; }
    qint64 totalRows() const;

    qint64 numberOfSectionsInTableView(ListView *tableView) override;
    qint64 tableViewNumberOfRowsInSection(ListView *tableView, qint64 section) override;
    ListCell *tableViewCellForRowAtIndexPath(ListView *tableView, const IndexPath &indexPath) override;
    double tableViewHeightForRowAtIndexPath(ListView *tableView, const IndexPath &indexPath) override;
    double tableViewHeightForHeaderInSection(ListView *tableView, qint64 section) override;
    double tableViewHeightForFooterInSection(ListView *tableView, qint64 section) override;
    KitView *tableViewViewForHeaderInSection(ListView *tableView, qint64 section) override;

private:
    QStringList m_keys;
    QList<QList<Person>> m_sections;
    int m_size;
};
