#pragma once

#include "groups/FilterSourceObj.h"
#include "controls/IndexPath.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class FilterModel;
class GroupManagement;

// Editing the group names of the groups list, without widgets: the empty
// entry each source that takes groups gets for a new group, deleting and
// restoring entries, where the focus goes next, and the save that turns
// the edited entries into created, renamed and deleted groups. Nothing is
// written before Save; Cancel puts every entry back.
class GroupEditing
{
public:
    // What the save of one entry comes to.
    enum class Action { None, Rename, Delete, ShowStoredName, Create, RemoveEntry };
    // The decision table of the save: an identifier (empty for a new
    // entry), whether the entry is still active, the typed name with blanks
    // and tabs trimmed, the stored name and the member count.
    static Action saveAction(const QString &groupId, bool active, const QString &name, const QString &nameGroup,
                             qint64 countMembers);
    // Blanks and tabs at both ends removed (names keep other white space).
    static QString trimmedName(const QString &typed);

    // What a save did, for the dialog to follow up on.
    struct SaveOutcome
    {
        // The contact list must load its contacts again (members moved).
        bool reloadList = false;
        // The own groups were changed and must be read again.
        bool rereadVdGroups = false;
        // Rows whose name field shows the stored name again.
        QList<FilterSourceObj::Row> showStoredName;
        // Rows whose stored name changed (the field's placeholder follows).
        QList<FilterSourceObj::Row> renamed;
        // Messages of the failed entries, in walk order.
        QStringList failures;
    };

    explicit GroupEditing(FilterModel &model);

    // Appends the empty entry to every source that takes groups and starts
    // editing. Answers the new entries.
    QList<FilterSourceObj::Row> beginEditing();
    FilterSourceObj::Row addNewEntryToCustomSection(qsizetype sourceIndex);
    // Puts every entry back as stored and ends editing; answers the rows
    // whose fields show their stored names again.
    QList<FilterSourceObj::Row> cancelEditing();

    // The delete control of a row while editing: an entry without members
    // is marked at once (a new one removed); one with members asks first.
    enum class DeleteStep { None, Ask, Done };
    DeleteStep commitDelete(qint64 section, qint64 row);
    // The user confirmed deleting the entry that asked.
    void confirmDelete(const FilterSourceObj::Row &row);

    // The entry after `index` in the source that is active and not the
    // no-group row; -1 when none.
    static qint64 nextRow(const FilterSourceObj &source, qint64 index);
    // The next source after `sourceIndex` that takes groups and has such an
    // entry; -1 for none.
    qint64 nextSectionAfter(qint64 sourceIndex) const;
    // Where the row stands: its source and entry index; {-1, -1} for none.
    IndexPath find(const FilterGroupObj *row) const;
    // Whether the row is the last editable entry of its source.
    bool isLastEditableEntry(const FilterGroupObj *row) const;
    // The source and entry index of the last new entry of the last source
    // that takes groups and has more than one entry, as a list position
    // (section among the sources taking groups, row among its shown rows).
    IndexPath newEntryToShow() const;

    // Saves every edited entry (sources in order, entries from the last);
    // `typedName` is the text of an entry's name field. Without management
    // (no contact access) nothing is written. Ends editing.
    SaveOutcome save(const std::function<QString(const FilterGroupObj &)> &typedName, GroupManagement *management);

private:
    void saveEntry(FilterSourceObj &source, qsizetype index, const QString &typed, GroupManagement &management,
                   SaveOutcome &outcome);

    FilterModel &m_model;
};
