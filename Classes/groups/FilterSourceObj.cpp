/*
 * Picks the rows that can be edited and tells the program's own groups from those of other
 * containers.
 */
#include "groups/FilterSourceObj.h"

#include "contacts/ContainerObj.h"

QList<FilterSourceObj::Row> FilterSourceObj::editableRows() const
{
    QList<Row> rows;
    for (const Row &row : m_arrayGroups) {
        if (row->active() && !row->without())
            rows.append(row);
    }
    return rows;
}

bool FilterSourceObj::isVdSource() const
{
    return m_containerId == ContainerObj::vdContainerId;
}
