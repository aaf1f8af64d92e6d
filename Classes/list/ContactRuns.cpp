/*
 * Gathers statement rows in m_rows and cuts them into runs at contact boundaries. When a new
 * contact arrives and the run is full, add() first moves the gathered rows to m_complete and then
 * appends the new row. The caller has to fetch that run with takeComplete() before a later one
 * overwrites it, and the remainder with takeRest().
 */
#include "list/ContactRuns.h"

#include "core/SqlStatement.h"

#include <utility>

ContactRuns::ContactRuns(int columnCount, std::uint64_t integerColumns, qsizetype runContacts)
    : m_columnCount(columnCount)
    , m_integerColumns(integerColumns)
    , m_runContacts(runContacts)
    , m_rows(columnCount, integerColumns)
    , m_complete{ListRows(columnCount, integerColumns), 0, 0}
{
}

bool ContactRuns::beginsContact(const SqlStatement &statement) const
{
    // The first test holds before the first row and right after a take, when no contact is open,
    // so an old identifier cannot continue a run.
    return m_position < m_runFrom || statement.utf8(0) != QByteArrayView(m_contactId);
}

bool ContactRuns::add(const SqlStatement &statement)
{
    bool completed = false;
    if (beginsContact(statement)) {
        // With runContacts 2 and places 0 and 1 gathered, 1 + 1 - 0 = 2: the third contact closes
        // the run from 0 to 2 (end exclusive) and gets place 2.
        if (m_position + 1 - m_runFrom >= m_runContacts) {
            m_complete = take();
            completed = true;
        }
        ++m_position;
        const QByteArrayView id = statement.utf8(0);
        m_contactId.assign(id.begin(), id.end());
    }
    m_rows.append(statement, qint32(m_position));
    return completed;
}

ContactRuns::Run ContactRuns::takeComplete()
{
    return std::exchange(m_complete, Run{ListRows(m_columnCount, m_integerColumns), 0, 0});
}

ContactRuns::Run ContactRuns::takeRest()
{
    return take();
}

ContactRuns::Run ContactRuns::take()
{
    // The next rows get the room these took, and a little more: grown by
    // appending alone they would be copied again and again.
    ListRows next(m_columnCount, m_integerColumns);
    next.reserve(m_rows.size() + m_rows.size() / 8, m_rows.textBytes() + m_rows.textBytes() / 8);
    Run run{std::exchange(m_rows, std::move(next)), m_runFrom, m_position + 1};
    m_runFrom = m_position + 1;
    return run;
}
