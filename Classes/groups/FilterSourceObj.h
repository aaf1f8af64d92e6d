#pragma once

#include "groups/FilterGroupObj.h"

#include <QList>
#include <QString>

#include <memory>

// One source section of the group lists: a container of the contact store,
// or the pseudo-source "vd991460" of the program's own groups, with its rows
// in display order.
class FilterSourceObj
{
public:
    using Row = std::shared_ptr<FilterGroupObj>;

    QString containerId() const { return m_containerId; }
    void setContainerId(const QString &containerId) { m_containerId = containerId; }
    // The source's display name, the section title.
    QString nameSource() const { return m_nameSource; }
    void setNameSource(const QString &nameSource) { m_nameSource = nameSource; }
    // 1 local, 2 Exchange, 3 CardDAV, 99 the own groups; the first sort key.
    qint64 sourceType() const { return m_sourceType; }
    void setSourceType(qint64 sourceType) { m_sourceType = sourceType; }
    // The source accepts groups; only such sources take part in editing.
    bool ssGrouping() const { return m_ssGrouping; }
    void setSsGrouping(bool ssGrouping) { m_ssGrouping = ssGrouping; }

    const QList<Row> &arrayGroups() const { return m_arrayGroups; }
    QList<Row> &arrayGroups() { return m_arrayGroups; }

    // Rows that are shown while names are edited: active and not the
    // no-group row.
    QList<Row> editableRows() const;
    bool isVdSource() const;

private:
    QString m_containerId = QStringLiteral("");
    QString m_nameSource = QStringLiteral("");
    qint64 m_sourceType = -1;
    bool m_ssGrouping = false;
    QList<Row> m_arrayGroups;
};
