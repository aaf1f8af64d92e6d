/*
 * Runs one round of editing on the model's sources: beginEditing adds blank entries, deletions are
 * marked or made in memory only, and then save or cancelEditing ends the round. An empty
 * identifier means the entry was never stored, and a stored entry that is no longer active waits
 * for deletion; saveAction reads both to choose what happens to it. Rows are shared pointers, so
 * the lists handed back refer to the same entries the model holds.
 */
#include "groups/GroupEditing.h"

#include "groups/FilterModel.h"
#include "groups/GroupManagement.h"

GroupEditing::GroupEditing(FilterModel &model)
    : m_model(model)
{
}

// Stops at the first other character from each side: a tab, a blank, "Choir" and a blank give
// start 2 and end 7, hence "Choir". In a text of blanks alone, start meets end and the result is
// empty, which saveAction takes as no name.
QString GroupEditing::trimmedName(const QString &typed)
{
    qsizetype start = 0;
    qsizetype end = typed.size();
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (start < end && blank(typed.at(start)))
        ++start;
    while (end > start && blank(typed.at(end - 1)))
        --end;
    return typed.mid(start, end - start);
}

// The missing identifier is tested first, so an entry that was never stored can't end in Delete or
// Rename. A cleared name deletes only a group without members: with 0 members it gives Delete,
// with 3 it gives ShowStoredName and the group stays.
GroupEditing::Action GroupEditing::saveAction(const QString &groupId, bool active, const QString &name,
                                              const QString &nameGroup, qint64 countMembers)
{
    if (groupId.isEmpty())
        return active && !name.isEmpty() ? Action::Create : Action::RemoveEntry;
    if (!active || (name.isEmpty() && countMembers < 1))
        return Action::Delete;
    if (name.isEmpty())
        return Action::ShowStoredName;
    return name == nameGroup ? Action::None : Action::Rename;
}

// Entries ---------------------------------------------------------------------------

FilterSourceObj::Row GroupEditing::addNewEntryToCustomSection(qsizetype sourceIndex)
{
    if (sourceIndex < 0 || sourceIndex >= m_model.arraySourceObjects.size())
        return nullptr;
    auto row = std::make_shared<FilterGroupObj>();
    m_model.arraySourceObjects[sourceIndex].arrayGroups().append(row);
    return row;
}

QList<FilterSourceObj::Row> GroupEditing::beginEditing()
{
    QList<FilterSourceObj::Row> added;
    for (qsizetype i = 0; i < m_model.arraySourceObjects.size(); ++i) {
        if (m_model.arraySourceObjects.at(i).ssGrouping())
            added.append(addNewEntryToCustomSection(i));
    }
    m_model.isEditing = true;
    m_model.sectionsAndRows();
    return added;
}

QList<FilterSourceObj::Row> GroupEditing::cancelEditing()
{
    QList<FilterSourceObj::Row> restored;
    for (FilterSourceObj &source : m_model.arraySourceObjects) {
        QList<FilterSourceObj::Row> &rows = source.arrayGroups();
        // Walks from the last entry so that removeAt doesn't shift the ones still to be visited.
        for (qsizetype j = rows.size() - 1; j >= 0; --j) {
            const FilterSourceObj::Row row = rows.at(j);
            if (row->without())
                continue;
            if (row->groupId().isEmpty()) {
                rows.removeAt(j);
                continue;
            }
            row->setActive(true);
            restored.append(row);
        }
    }
    m_model.isEditing = false;
    m_model.sectionsAndRows();
    return restored;
}

// Takes a position in the shown list, which the model translates into source and entry; a position
// without an entry does nothing.
GroupEditing::DeleteStep GroupEditing::commitDelete(qint64 section, qint64 row)
{
    const IndexPath path = m_model.indexInGroupArray(section, row);
    if (path.isNull())
        return DeleteStep::None;
    // A copy of the pointer, since confirmDelete may take the entry out of the list this one came
    // from.
    const FilterSourceObj::Row entry = m_model.arraySourceObjects.at(path.section).arrayGroups().at(path.row);
    if (entry->countMembers() >= 1)
        return DeleteStep::Ask;
    confirmDelete(entry);
    return DeleteStep::Done;
}

void GroupEditing::confirmDelete(const FilterSourceObj::Row &row)
{
    // Looked up again by pointer, because the row's position may have changed or the row may be
    // gone since the user was asked.
    const IndexPath at = find(row.get());
    if (at.isNull())
        return;
    // A new entry has nothing stored to delete and goes at once; a stored one stays in the list as
    // inactive, so that cancelEditing can bring it back and save can delete it.
    if (row->groupId().isEmpty())
        m_model.arraySourceObjects[at.section].arrayGroups().removeAt(at.row);
    else
        row->setActive(false);
}

// Focus -------------------------------------------------------------------------------

qint64 GroupEditing::nextRow(const FilterSourceObj &source, qint64 index)
{
    // The search starts after the index, so -1 finds the source's first suitable entry.
    for (qint64 j = index + 1; j < source.arrayGroups().size(); ++j) {
        const FilterSourceObj::Row &row = source.arrayGroups().at(j);
        if (row->active() && !row->without())
            return j;
    }
    return -1;
}

qint64 GroupEditing::nextSectionAfter(qint64 sourceIndex) const
{
    // Only sources that take groups show entries while names are edited.
    for (qint64 i = sourceIndex + 1; i < m_model.arraySourceObjects.size(); ++i) {
        const FilterSourceObj &source = m_model.arraySourceObjects.at(i);
        if (source.ssGrouping() && !source.editableRows().isEmpty())
            return i;
    }
    return -1;
}

// Compares addresses rather than identifiers, as all new entries share the empty one.
IndexPath GroupEditing::find(const FilterGroupObj *row) const
{
    for (qsizetype i = 0; i < m_model.arraySourceObjects.size(); ++i) {
        const QList<FilterSourceObj::Row> &rows = m_model.arraySourceObjects.at(i).arrayGroups();
        for (qsizetype j = 0; j < rows.size(); ++j) {
            if (rows.at(j).get() == row)
                return IndexPath::indexPathForRow(j, i);
        }
    }
    return {};
}

bool GroupEditing::isLastEditableEntry(const FilterGroupObj *row) const
{
    const IndexPath at = find(row);
    if (at.isNull())
        return false;
    const QList<FilterSourceObj::Row> editable = m_model.arraySourceObjects.at(at.section).editableRows();
    return !editable.isEmpty() && editable.last().get() == row;
}

IndexPath GroupEditing::newEntryToShow() const
{
    IndexPath path;
    qint64 section = 0;
    // The section number counts just the sources that take groups, even those with a single entry,
    // which are not chosen. If the second of three sources takes none and the third has three
    // editable rows, the answer is section 1, row 2.
    for (const FilterSourceObj &source : std::as_const(m_model.arraySourceObjects)) {
        if (!source.ssGrouping())
            continue;
        if (source.arrayGroups().size() > 1)
            path = IndexPath::indexPathForRow(source.editableRows().size() - 1, section);
        ++section;
    }
    return path;
}

// Save ------------------------------------------------------------------------------

GroupEditing::SaveOutcome GroupEditing::save(const std::function<QString(const FilterGroupObj &)> &typedName,
                                             GroupManagement *management)
{
    SaveOutcome outcome;
    if (management) {
        for (FilterSourceObj &source : m_model.arraySourceObjects) {
            // saveEntry removes at most the entry at the index it is given, so going downwards
            // keeps the remaining indexes valid.
            for (qsizetype j = source.arrayGroups().size() - 1; j >= 0; --j) {
                const FilterSourceObj::Row row = source.arrayGroups().at(j);
                if (row->without())
                    continue;
                // Without a callback, the stored name stands in for the typed one.
                saveEntry(source, j, typedName ? typedName(*row) : row->nameGroup(), *management, outcome);
            }
        }
    }
    // Unlike beginEditing and cancelEditing, this doesn't call sectionsAndRows.
    m_model.isEditing = false;
    return outcome;
}

void GroupEditing::saveEntry(FilterSourceObj &source, qsizetype index, const QString &typed,
                             GroupManagement &management, SaveOutcome &outcome)
{
    // Holds the row itself, because the cases below may remove it from the source while it is
    // still in use.
    const FilterSourceObj::Row row = source.arrayGroups().at(index);
    const QString name = trimmedName(typed);
    const bool own = source.isVdSource();
    const auto fail = [&outcome](const GroupManagement::Result &result) { outcome.failures.append(result.message); };
    const auto setName = [&] {
        row->setNameGroup(name);
        outcome.renamed.append(row);
    };

    switch (saveAction(row->groupId(), row->active(), name, row->nameGroup(), row->countMembers())) {
    case Action::None:
        return;
    case Action::RemoveEntry:
        source.arrayGroups().removeAt(index);
        return;
    case Action::ShowStoredName:
        outcome.showStoredName.append(row);
        return;
    case Action::Rename: {
        const GroupManagement::Result result =
            own ? management.renameVdGroup(row->groupId(), name)
                : management.renameStoreGroup(row->groupId(), name, source.nameSource());
        // Set before the result is looked at, so the own groups are read again after a failed
        // rename too.
        outcome.rereadVdGroups = outcome.rereadVdGroups || own;
        // A group the store no longer finds is passed over without a message, and the row keeps
        // its old name.
        if (result.outcome == GroupManagement::Outcome::NotFound)
            return;
        if (!result.ok()) {
            // The old name stays, in the store and on screen.
            fail(result);
            outcome.showStoredName.append(row);
            return;
        }
        setName();
        // Renaming a group without members leaves the contact list as it is.
        outcome.reloadList = outcome.reloadList || row->countMembers() > 0;
        return;
    }
    case Action::Delete: {
        // When the name field was cleared, the stored name is passed instead, so the call still
        // gets a name.
        const GroupManagement::Result result =
            own ? management.deleteVdGroup(row->groupId(), name.isEmpty() ? row->nameGroup() : name)
                : management.deleteStoreGroup(row->groupId(), name.isEmpty() ? row->nameGroup() : name,
                                              source.nameSource());
        outcome.rereadVdGroups = outcome.rereadVdGroups || own;
        if (result.outcome == GroupManagement::Outcome::NotFound)
            return;
        if (!result.ok()) {
            fail(result);
            // The failed entry becomes active again under its stored name. An own group isn't
            // restored here; rereadVdGroups is already set for it.
            if (!own) {
                row->setActive(true);
                outcome.showStoredName.append(row);
            }
            return;
        }
        outcome.reloadList = outcome.reloadList || own || row->countMembers() > 0;
        source.arrayGroups().removeAt(index);
        return;
    }
    case Action::Create: {
        const GroupManagement::Result result = own ? management.createVdGroup(name)
                                                   : management.createStoreGroup(name, source.containerId(),
                                                                                 source.nameSource());
        outcome.rereadVdGroups = outcome.rereadVdGroups || own;
        // A group that couldn't be created leaves no entry behind, only its message.
        if (!result.ok()) {
            fail(result);
            source.arrayGroups().removeAt(index);
            return;
        }
        // With an identifier the entry counts as stored, so a later save compares its name instead
        // of creating the group a second time.
        row->setGroupId(result.groupId);
        setName();
        return;
    }
    }
}
