#pragma once

#include "list/ListRows.h"

#include <QByteArrayView>

#include <cstdint>
#include <string>

class SqlStatement;

// Gathers the rows of a statement ordered by contact (its first column the
// contact's identifier) into runs of whole contacts. Each row carries the
// place of its contact, counted from 0 in the order they come; a run is
// complete once it holds `runContacts` contacts and the next one begins, so
// no contact is ever split between two runs.
class ContactRuns
{
public:
    struct Run
    {
        ListRows rows;
        // Places of the run's contacts.
        qsizetype from = 0;
        qsizetype to = 0;
    };

    ContactRuns(int columnCount, std::uint64_t integerColumns, qsizetype runContacts);

    // Whether the statement's row begins a contact after those seen.
    bool beginsContact(const SqlStatement &statement) const;
    // Adds the statement's row at its contact's place. True when the row
    // began a contact after a complete run, which takeComplete() then gives.
    bool add(const SqlStatement &statement);
    Run takeComplete();
    // After the last row: the rows since the last complete run; none when
    // there are none.
    bool hasRest() const { return m_rows.size() > 0; }
    Run takeRest();
    // Contacts seen so far.
    qsizetype contacts() const { return m_position + 1; }

private:
    Run take();

    const int m_columnCount;
    const std::uint64_t m_integerColumns;
    const qsizetype m_runContacts;
    ListRows m_rows;
    Run m_complete;
    std::string m_contactId;
    qsizetype m_position = -1;
    // The first contact of the rows being gathered.
    qsizetype m_runFrom = 0;
};
