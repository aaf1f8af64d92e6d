/*
 * Holds the rows of the selection list, keeps their ticks, order and section numbers, and turns
 * them into separator-joined texts. buildRows comes first, then a setStored method brings in the
 * stored choice, and finishOpening derives ticks, counters and sections from it. Clicks, moves and
 * select-all then change the rows in place, and buildHiddenLabels composes the results. Source
 * modes work on shared group rows inside arraySourceObjects; the other modes use the label lists
 * arrayFix, arrayCustom1 and arrayCustom2.
 */
#include "groups/FilterModel.h"

#include "contacts/ContainersModel.h"
#include "core/StoredFormats.h"
#include "groups/FilterMode.h"

#include <QCollator>

#include <algorithm>

namespace {

const QString &listSeparator = StoredFormats::listSeparator;
const QString &fieldSeparator = StoredFormats::fieldSeparator;

QCollator localizedCollator()
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

// An empty list means that no entry came before, so the first one gets no separator: "a" and then
// "b" give "a£§-b".
void appendEntry(QString &list, const QString &entry)
{
    list = list.isEmpty() ? entry : list + listSeparator + entry;
}

} // namespace

FilterModel::FilterModel(qint64 mode)
    : parmFilter(mode)
{
}

// Building -------------------------------------------------------------------------

void FilterModel::buildRows(const Environment &env)
{
    // Starting from empty lists makes a repeated call give the same rows instead of doubled ones.
    // The old hidden labels go too, so stored settings have to be handed over after this method,
    // not before.
    arraySourceObjects.clear();
    arrayFix.clear();
    arrayCustom1.clear();
    arrayCustom2.clear();
    oldHiddenLabels.clear();
    keyLabels.clear();
    keyCombined.clear();
    keyInverted.clear();

    if (FilterModes::listsSources(parmFilter))
        buildSources(env);
    if (parmFilter == FilterModeGroups) {
        // The suffix gives the mailing its own set of setting keys, such as "areaHiddenGroups-ML",
        // so its choice does not overwrite the one of the contact list.
        const QString suffix = mailingMode ? QStringLiteral("-ML") : QString();
        keyLabels = QStringLiteral("areaHiddenGroups") + suffix;
        keyInverted = QStringLiteral("areaGroupsInverted") + suffix;
        keyCombined = QStringLiteral("areaCombinedGroups") + suffix;
    } else if (parmFilter == FilterModeMailingState) {
        keyLabels = QStringLiteral("areaHiddenMailing");
        buildStates();
    } else if (FilterModes::isFieldMode(parmFilter)) {
        buildFieldRows(env);
    }
}

// Without a store the list of sources stays empty. Otherwise each visible container becomes one
// source, even when it has no groups; such empty sources are left out later, when sections are
// counted.
void FilterModel::buildSources(const Environment &env)
{
    if (!env.storeAvailable)
        return;
    const bool groupModes = parmFilter == FilterModeGroups || parmFilter == FilterModeMailingGroups;
    for (const ContainerObj &container : env.containers) {
        if (ContainersModel::isHiddenSourceIn(container.containerId(), env.hiddenSources))
            continue;
        FilterSourceObj source;
        source.setContainerId(container.containerId());
        source.setNameSource(container.name());
        source.setSourceType(container.sourceType());
        source.setSsGrouping(container.ssGrouping());
        // In modes 2 and 3 a source other than the own groups starts with a row for its contacts
        // in no group. Being first matters to decideCombine, which can stop looking through a
        // source early.
        if (groupModes && !container.isVdContainer()) {
            auto none = std::make_shared<FilterGroupObj>();
            none->setGroupId(QStringLiteral("none") + container.containerId());
            if (container.ssGrouping()) {
                none->setWithout(true);
                none->setNameGroup(env.localized ? env.localized(QStringLiteral("filter-without"))
                                                 : QStringLiteral("filter-without"));
            } else {
                // A source that takes no groups is represented by this one row under its own name.
                // It is not marked as a no-group row, so decideCombine treats it like a group.
                none->setNameGroup(container.name());
            }
            none->setCountMembers(env.emptyCount ? env.emptyCount(container.containerId()) : 0);
            source.arrayGroups().append(none);
        }
        for (const GroupObj &group : container.arrayGroups()) {
            auto row = std::make_shared<FilterGroupObj>();
            row->setGroupId(group.groupId());
            row->setNameGroup(group.groupName());
            // Mode 4 shows a different member count for groups of a store than for own groups.
            const bool individualCount = parmFilter == FilterModeAssign && !container.isVdContainer();
            row->setCountMembers(individualCount ? group.numberOfIndiMembers() : group.numberOfMembers());
            source.arrayGroups().append(row);
        }
        if (parmFilter == FilterModeMailingGroups) {
            // To is the starting value for each row; setStoredMailingGroups overrides it
            // afterwards where the mailing stored something else.
            for (const FilterSourceObj::Row &row : source.arrayGroups())
                row->setToCcBcc(1);
        }
        arraySourceObjects.append(source);
    }
    sortSources();
}

// The source type decides first and the name only within one type. Names that differ only in case
// compare equal and keep the order of the containers, because the sort is stable.
void FilterModel::sortSources()
{
    const QCollator collator = localizedCollator();
    std::stable_sort(arraySourceObjects.begin(), arraySourceObjects.end(),
                     [&collator](const FilterSourceObj &a, const FilterSourceObj &b) {
                         if (a.sourceType() != b.sourceType())
                             return a.sourceType() < b.sourceType();
                         return collator.compare(a.nameSource(), b.nameSource()) < 0;
                     });
}

// The states form three sections of two rows each, and the last gets a third row when
// parmNfPersonExisting is set. That flag must therefore be set before buildRows; FilterGeometry
// counts the same 6 or 7 rows.
void FilterModel::buildStates()
{
    const auto row = [](const QString &key) {
        LabelObj label;
        label.setLabel(key);
        return label;
    };
    arrayFix = {row(QStringLiteral("notsel-auto")), row(QStringLiteral("notsel-manual"))};
    arrayCustom1 = {row(QStringLiteral("ok-auto")), row(QStringLiteral("ok-manual"))};
    if (parmNfPersonExisting)
        arrayCustom2.append(row(QStringLiteral("nf-person")));
    arrayCustom2 += {row(QStringLiteral("nf-auto")), row(QStringLiteral("nf-manual"))};
}

// With the full list A, B, C and the selection C, the chosen list gets C with position 3, the
// available list A and B with positions 1 and 2, and the hidden text becomes "A£§-B". The chosen
// rows keep the order of the selection, not that of the full list.
void FilterModel::buildFieldRows(const Environment &env)
{
    const auto shownText = [this, &env](const QString &key) {
        if (parmFilter == FilterModeExportAddresses)
            return env.localized ? env.localized(key) : key;
        return env.exportFieldName ? env.exportFieldName(key) : key;
    };
    for (const QString &key : StoredFormats::splitEntries(parmSelectedLabels, listSeparator)) {
        LabelObj row;
        row.setText(shownText(key));
        row.setLabel(key);
        row.setValue(1);
        arrayFix.append(row);
    }
    const QStringList all = StoredFormats::splitEntries(parmAllLabels, listSeparator);
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QString &key = all.at(i);
        const auto chosen = std::find_if(arrayFix.begin(), arrayFix.end(),
                                         [&key](const LabelObj &row) { return row.label() == key; });
        if (chosen != arrayFix.end()) {
            // The position counts from 1 in the full list. availablePlaceFor needs it to put the
            // row back in its place when it is deselected.
            chosen->setInd(i + 1);
            continue;
        }
        LabelObj row;
        row.setText(shownText(key));
        row.setLabel(key);
        row.setInd(i + 1);
        arrayCustom1.append(row);
        // Available keys are recorded as hidden, so that buildArrays later leaves them unticked
        // and ticks the chosen ones.
        appendEntry(oldHiddenLabels, key);
    }
}

void FilterModel::setStoredSettings(const QString &hidden, const QString &combined, qint64 inverted,
                                    bool combineSwitchOn)
{
    oldHiddenLabels = hidden;
    if (parmFilter != FilterModeGroups)
        return;
    oldCombined = combined;
    oldInverted = inverted;
    // The stored combination is also the result until buildHiddenLabels decides it anew, so
    // closing without a change gives back the same text.
    retCombined = combined;
    combinedOn = combineSwitchOn;
}

// Needs the rows of buildRows, since it looks each stored identifier up among them. An entry such
// as "12£§:2" sets the send type of group 12 to Cc; the ticks themselves follow later in
// buildArrays.
void FilterModel::setStoredMailingGroups(const QString &txgroup)
{
    oldHiddenLabels = txgroup;
    for (const QString &entry : StoredFormats::splitEntries(txgroup, listSeparator)) {
        const QStringList fields = entry.split(fieldSeparator);
        // An entry without exactly one send type sets nothing here, but it stays in the stored
        // text and can still tick its row.
        if (fields.size() != 2)
            continue;
        const qint64 n = fields.at(1).toLongLong();
        // Each row already starts with 1, so the search can be saved.
        if (n == 1)
            continue;
        for (const FilterSourceObj &source : std::as_const(arraySourceObjects)) {
            const auto row = std::find_if(source.arrayGroups().begin(), source.arrayGroups().end(),
                                          [&fields](const FilterSourceObj::Row &r) {
                                              return r->groupId() == fields.at(0);
                                          });
            if (row != source.arrayGroups().end()) {
                (*row)->setToCcBcc(n);
                break;
            }
        }
    }
}

void FilterModel::setStoredMailingLabels(const QString &txlabel, const Environment &env)
{
    oldHiddenLabels = txlabel;
    arrayFix.clear();
    arrayCustom1.clear();
    const auto shown = [&env](const QString &key) { return env.textLabel ? env.textLabel(key) : key; };
    for (const QString &entry : StoredFormats::splitEntries(txlabel, listSeparator)) {
        LabelObj row;
        // The brackets take two characters on each side: ">>work<<" has 8, so 4 characters from
        // position 2 give "work".
        row.setText(shown(entry.mid(2, entry.size() - 4)));
        row.setLabel(entry);
        arrayFix.append(row);
    }
    QList<LabelsAllObj> available;
    for (const LabelsAllObj &census : parmDictAllLabels) {
        const QString wrapped = QStringLiteral(">>%1<<").arg(census.label());
        const auto chosen = std::find_if(arrayFix.begin(), arrayFix.end(),
                                         [&wrapped](const LabelObj &row) { return row.label() == wrapped; });
        // A label already chosen only receives its count here and is not offered a second time in
        // the available list.
        if (chosen != arrayFix.end())
            chosen->setCounter(census.counter());
        else
            available.append(census);
    }
    const QCollator collator = localizedCollator();
    std::sort(available.begin(), available.end(), [&collator](const LabelsAllObj &a, const LabelsAllObj &b) {
        return collator.compare(a.label(), b.label()) < 0;
    });
    for (const LabelsAllObj &census : std::as_const(available)) {
        LabelObj row;
        row.setText(shown(census.label()));
        // The key keeps its brackets, in the form of the stored entries, so that comparing keys
        // works for both lists.
        row.setLabel(QStringLiteral(">>%1<<").arg(census.label()));
        row.setCounter(census.counter());
        arrayCustom1.append(row);
    }
}

void FilterModel::finishOpening()
{
    // The copies must come first, because buildArrays reads the ticks from retHiddenLabels and not
    // from the old value.
    retHiddenLabels = oldHiddenLabels;
    retInverted = oldInverted;
    buildArrays();
    sectionsAndRows();
}

// Derived state -------------------------------------------------------------------

bool FilterModel::listed(const QString &key, const QStringList &entries)
{
    // Compares whole entries, so a key that is merely part of a longer one is not found.
    return entries.contains(key);
}

QStringList FilterModel::storedEntries() const
{
    QStringList entries = StoredFormats::splitEntries(retHiddenLabels, listSeparator);
    // A mailing's group entry carries its send type after the identifier.
    if (parmFilter == FilterModeMailingGroups) {
        // The entry "12£§:2" becomes "12", which can be compared with a group identifier. An entry
        // without a send type stays as it is.
        for (QString &entry : entries) {
            const qsizetype at = entry.indexOf(fieldSeparator);
            if (at >= 0)
                entry.truncate(at);
        }
    }
    return entries;
}

bool FilterModel::labelsTickedByStoredList() const
{
    // Modes 3 and 5 store the chosen keys; the others the hidden ones.
    return parmFilter == FilterModeMailingGroups || parmFilter == FilterModeMailingLabels;
}

// Derives ticks and counters afresh from retHiddenLabels. Ticks changed since then and not yet
// composed would be lost, which is why the click and select-all methods adjust the counters
// themselves.
void FilterModel::buildArrays()
{
    const QStringList entries = storedEntries();
    const bool chosenListed = labelsTickedByStoredList();
    const auto valueOf = [&](const LabelObj &row) -> qint64 {
        // Both ways of storing fit one comparison: "ok-auto" listed in mode 6 is hidden and gives
        // 0, while ">>work<<" listed in mode 5 is chosen and gives 1.
        return listed(row.label(), entries) == chosenListed ? 1 : 0;
    };
    numberOfRows = arrayFix.size();
    numberOfSelectedFixRows = 0;
    numberOfSelectedCustomRows = 0;
    for (LabelObj &row : arrayFix) {
        row.setValue(valueOf(row));
        numberOfSelectedFixRows += row.value();
    }
    if (parmFilter == FilterModeGroups || parmFilter == FilterModeMailingGroups) {
        for (const FilterSourceObj &source : std::as_const(arraySourceObjects)) {
            numberOfRows += source.arrayGroups().size();
            for (const FilterSourceObj::Row &row : source.arrayGroups()) {
                // groupEntry removes separators from the identifier when it writes the list, so
                // the same has to happen before looking it up.
                const QString key = StoredFormats::withoutSeparators(row->groupId());
                row->setSelected(listed(key, entries) == chosenListed);
                numberOfSelectedCustomRows += row->selected() ? 1 : 0;
            }
        }
    } else if (parmFilter != FilterModeAssign) {
        for (QList<LabelObj> *list : {&arrayCustom1, &arrayCustom2}) {
            numberOfRows += list->size();
            for (LabelObj &row : *list) {
                row.setValue(valueOf(row));
                numberOfSelectedCustomRows += row.value();
            }
        }
    }
}

// An empty list gets no section and keeps -1, and the following ones move up: without fixed rows
// the first custom list is section 0 and the second section 1.
void FilterModel::sectionsAndRows()
{
    counterSections = 0;
    sectionFix = sectionCustom = sectionCustom2 = -1;
    if (FilterModes::listsSources(parmFilter)) {
        counterSections = arraySourceObjects.size();
        return;
    }
    if (!arrayFix.isEmpty())
        sectionFix = counterSections++;
    if (!arrayCustom1.isEmpty())
        sectionCustom = counterSections++;
    if (!arrayCustom2.isEmpty())
        sectionCustom2 = counterSections++;
}

qint64 FilterModel::numberOfSsGroupingSourceObjects() const
{
    return std::count_if(arraySourceObjects.begin(), arraySourceObjects.end(),
                         [](const FilterSourceObj &s) { return s.ssGrouping(); });
}

qint64 FilterModel::numberOfNotEmptySourceObjects() const
{
    return std::count_if(arraySourceObjects.begin(), arraySourceObjects.end(),
                         [](const FilterSourceObj &s) { return !s.arrayGroups().isEmpty(); });
}

// Sources that are not shown take no number. With 2, 0 and 5 rows the sources map to sections 0,
// -1 and 1. While editing, accepting groups decides instead of having rows, so the same source can
// have another number then.
qint64 FilterModel::sectionOfSource(qsizetype sourceIndex) const
{
    qint64 section = 0;
    for (qsizetype i = 0; i < arraySourceObjects.size(); ++i) {
        const FilterSourceObj &source = arraySourceObjects.at(i);
        const bool shown = isEditing ? source.ssGrouping() : !source.arrayGroups().isEmpty();
        if (i == sourceIndex)
            return shown ? section : -1;
        if (shown)
            ++section;
    }
    return -1;
}

// The reverse of sectionOfSource, for a row as well: the result holds the index of the source as
// its section and the index in that source's full row list as its row. A position outside the list
// gives a null path.
IndexPath FilterModel::indexInGroupArray(qint64 section, qint64 row) const
{
    if (section < 0 || row < 0)
        return {};
    qint64 seen = 0;
    for (qsizetype i = 0; i < arraySourceObjects.size(); ++i) {
        const FilterSourceObj &source = arraySourceObjects.at(i);
        const bool shown = isEditing ? source.ssGrouping() : !source.arrayGroups().isEmpty();
        // The counter moves on only for shown sources, because the second test is not evaluated
        // for the others.
        if (!shown || seen++ != section)
            continue;
        if (!isEditing)
            return row < source.arrayGroups().size() ? IndexPath::indexPathForRow(row, i) : IndexPath();
        qint64 editable = 0;
        for (qsizetype j = 0; j < source.arrayGroups().size(); ++j) {
            const FilterSourceObj::Row &entry = source.arrayGroups().at(j);
            // Deleted rows and the no-group row are not shown while editing. In a source whose
            // no-group row stands at index 0, editable row 0 therefore leads to index 1.
            if (entry->active() && !entry->without() && editable++ == row)
                return IndexPath::indexPathForRow(j, i);
        }
        return {};
    }
    return {};
}

bool FilterModel::showsNoGroupsNotice() const
{
    return parmFilter == FilterModeGroups && !isEditing && numberOfNotEmptySourceObjects() == 0;
}

qint64 FilterModel::numberOfSections() const
{
    if (FilterModes::listsSources(parmFilter))
        return isEditing ? numberOfSsGroupingSourceObjects() : numberOfNotEmptySourceObjects();
    // A label list without any rows still reports one section; labelListOfSection then answers
    // with the empty arrayCustom1, so it has no rows.
    return std::max<qint64>(counterSections, 1);
}

const QList<LabelObj> *FilterModel::labelListOfSection(qint64 section) const
{
    // Missing sections are numbered -1, so a negative argument has to be refused before the
    // comparisons or it would match one of them.
    if (FilterModes::listsSources(parmFilter) || section < 0)
        return nullptr;
    if (section == sectionFix)
        return &arrayFix;
    if (section == sectionCustom2)
        return &arrayCustom2;
    return &arrayCustom1;
}

qint64 FilterModel::numberOfRowsInSection(qint64 section) const
{
    if (FilterModes::listsSources(parmFilter)) {
        for (qsizetype i = 0; i < arraySourceObjects.size(); ++i) {
            if (sectionOfSource(i) != section)
                continue;
            const FilterSourceObj &source = arraySourceObjects.at(i);
            return isEditing ? source.editableRows().size() : source.arrayGroups().size();
        }
        return 0;
    }
    const QList<LabelObj> *list = labelListOfSection(section);
    return list ? list->size() : 0;
}

QList<LabelObj> *FilterModel::mutableListOfSection(qint64 section)
{
    // Removing const is allowed here because this method runs on a changeable model, to which the
    // list belongs.
    return const_cast<QList<LabelObj> *>(std::as_const(*this).labelListOfSection(section));
}

// The pointer leads into the list itself and must not be kept across a click or move that changes
// the list.
const LabelObj *FilterModel::labelRowAt(qint64 section, qint64 row) const
{
    const QList<LabelObj> *list = labelListOfSection(section);
    if (!list || row < 0 || row >= list->size())
        return nullptr;
    return &list->at(row);
}

// Returns a share in the row, so the caller's row outlives a rebuilt list. A position that is not
// shown gives null.
FilterSourceObj::Row FilterModel::groupRowAt(qint64 section, qint64 row) const
{
    const IndexPath path = indexInGroupArray(section, row);
    if (path.isNull())
        return nullptr;
    return arraySourceObjects.at(path.section).arrayGroups().at(path.row);
}

bool FilterModel::isRowTicked(qint64 section, qint64 row) const
{
    if (FilterModes::listsSources(parmFilter)) {
        const FilterSourceObj::Row group = groupRowAt(section, row);
        return group && group->selected();
    }
    const LabelObj *label = labelRowAt(section, row);
    return label && label->value() == 1;
}

// Changes --------------------------------------------------------------------------

QString FilterModel::assignAnswer(const FilterSourceObj &source, const FilterGroupObj &row)
{
    // The answer is split at its separators: a name that carries one would
    // shift the parts and the list would refuse the answer.
    return QStringLiteral("%1£§-%2£§-%3£§-%4£§-%5")
        .arg(source.containerId())
        .arg(source.sourceType())
        .arg(row.groupId(), StoredFormats::withoutSeparators(row.nameGroup()))
        .arg(row.countMembers());
}

// What a click does depends on the mode: ordered lists move the row between chosen and available,
// name editing asks for the focus, mode 4 composes an answer, and the remaining modes flip the
// tick. A position outside the list returns the click as it was created.
FilterModel::Click FilterModel::clickRow(qint64 section, qint64 row)
{
    Click click;
    if (FilterModes::isOrdered(parmFilter)) {
        const QList<LabelObj> *list = labelListOfSection(section);
        if (!list || row < 0 || row >= list->size())
            return click;
        if (section == sectionFix)
            takeFromChosen(row);
        else
            addToChosen(row);
        click.kind = Click::Kind::Changed;
        return click;
    }
    if (FilterModes::listsSources(parmFilter)) {
        const IndexPath path = indexInGroupArray(section, row);
        if (path.isNull())
            return click;
        const FilterSourceObj &source = arraySourceObjects.at(path.section);
        click.row = source.arrayGroups().at(path.row);
        if (parmFilter == FilterModeGroups && isEditing) {
            // While names are edited a click leaves the tick alone and only hands the row to the
            // caller.
            click.kind = Click::Kind::FocusName;
        } else if (parmFilter == FilterModeAssign) {
            click.kind = Click::Kind::Assign;
            click.answer = assignAnswer(source, *click.row);
            retDisplayLabels = click.answer;
        } else {
            click.row->setSelected(!click.row->selected());
            // The counter follows by one step, so the buttons for selecting all stay right without
            // counting again.
            numberOfSelectedCustomRows += click.row->selected() ? 1 : -1;
            click.kind = Click::Kind::Changed;
        }
        return click;
    }
    if (parmFilter == FilterModeMailingState) {
        const QList<LabelObj> *list = labelListOfSection(section);
        if (!list || row < 0 || row >= list->size())
            return click;
        LabelObj &label = (*mutableListOfSection(section))[row];
        label.setValue(label.value() == 1 ? 0 : 1);
        // The first section has its own counter, while the two custom sections share one.
        qint64 &counter = section == sectionFix ? numberOfSelectedFixRows : numberOfSelectedCustomRows;
        counter += label.value() == 1 ? 1 : -1;
        click.kind = Click::Kind::Changed;
    }
    return click;
}

// Gives the index before the first row that sorts later, or the end. With positions 1, 2 and 5 in
// the list, a row with position 3 goes to index 2. Mode 5 has no positions and goes by the shown
// text.
qsizetype FilterModel::availablePlaceFor(const LabelObj &row) const
{
    if (parmFilter == FilterModeMailingLabels) {
        const QCollator collator = localizedCollator();
        for (qsizetype i = 0; i < arrayCustom1.size(); ++i) {
            if (collator.compare(arrayCustom1.at(i).text(), row.text()) > 0)
                return i;
        }
        return arrayCustom1.size();
    }
    for (qsizetype i = 0; i < arrayCustom1.size(); ++i) {
        if (arrayCustom1.at(i).ind() > row.ind())
            return i;
    }
    return arrayCustom1.size();
}

// The index must be valid; clickRow checks it first. The row returns to its sorted place, not to
// the end of the available list.
void FilterModel::takeFromChosen(qsizetype index)
{
    LabelObj row = arrayFix.takeAt(index);
    row.setValue(0);
    arrayCustom1.insert(availablePlaceFor(row), row);
    // This test has to come before the next one, which builds on sectionFix. If the only chosen
    // row moves into an empty available list, the section count goes from 1 to 0 and back to 1,
    // and the available list becomes section 0.
    if (arrayFix.isEmpty()) {
        --counterSections;
        sectionFix = -1;
        sectionCustom = 0;
    }
    // A size of one means that the list was empty before the insertion, so its section is new.
    if (arrayCustom1.size() == 1) {
        ++counterSections;
        sectionCustom = sectionFix + 1;
    }
}

// The chosen list keeps the order in which rows were picked, so the row goes to its end.
void FilterModel::addToChosen(qsizetype index)
{
    LabelObj row = arrayCustom1.takeAt(index);
    row.setValue(1);
    arrayFix.append(row);
    // Here too the order of the tests counts: choosing the only available row first makes two
    // sections, then the empty available list gives up its own and ends at -1.
    if (arrayFix.size() == 1) {
        ++counterSections;
        sectionFix = 0;
        sectionCustom = 1;
    }
    if (arrayCustom1.isEmpty()) {
        --counterSections;
        sectionCustom = -1;
    }
}

// The order of arrayFix is the order in which buildHiddenLabels writes the chosen keys. False
// means that nothing moved, also when both positions are equal.
bool FilterModel::moveChosen(qsizetype from, qsizetype to)
{
    if (!FilterModes::isOrdered(parmFilter) || from == to || from < 0 || to < 0 || from >= arrayFix.size()
        || to >= arrayFix.size())
        return false;
    arrayFix.move(from, to);
    return true;
}

bool FilterModel::moveRow(qint64 fromRow, qint64 toRow)
{
    return moveChosen(fromRow, toRow);
}

bool FilterModel::moveUp(qint64 row)
{
    return row > 0 && moveChosen(row, row - 1);
}

// With an empty list the limit is -1, so row 0 is refused too.
bool FilterModel::moveDown(qint64 row)
{
    return row < arrayFix.size() - 1 && moveChosen(row, row + 1);
}

// Rows can be dropped only within the chosen list. With three chosen rows, a target in the
// available list becomes row 2 of the chosen section.
IndexPath FilterModel::targetIndexPathForMove(const IndexPath &proposed) const
{
    if (proposed.section == sectionFix && proposed.row >= 0 && proposed.row < arrayFix.size())
        return proposed;
    return IndexPath::indexPathForRow(arrayFix.size() - 1, sectionFix);
}

bool FilterModel::buttonChangeAllPressedItem(qint64 item)
{
    // Item 0 selects all and any other item deselects all.
    const qint64 v = item == 0 ? 1 : 0;
    if (FilterModes::isFieldMode(parmFilter)) {
        if (v == 0) {
            while (!arrayFix.isEmpty()) {
                LabelObj row = arrayFix.takeFirst();
                row.setValue(0);
                // Inserting each row at its own place restores the order of the full list, however
                // the chosen rows were arranged.
                arrayCustom1.insert(availablePlaceFor(row), row);
            }
            sectionFix = -1;
            sectionCustom = 0;
            numberOfSelectedFixRows = 0;
            numberOfSelectedCustomRows = arrayCustom1.size();
        } else {
            // The rows already chosen stay in front in their order, and the available ones follow
            // in theirs.
            for (LabelObj row : std::as_const(arrayCustom1)) {
                row.setValue(1);
                arrayFix.append(row);
            }
            arrayCustom1.clear();
            sectionFix = 0;
            sectionCustom = -1;
            numberOfSelectedFixRows = arrayFix.size();
            numberOfSelectedCustomRows = 0;
        }
        // One of the two lists is empty now, so a single section remains, and the numbers are set
        // outright instead of being stepped.
        counterSections = 1;
        return true;
    }
    if (parmFilter == FilterModeGroups || parmFilter == FilterModeMailingGroups) {
        numberOfSelectedCustomRows = 0;
        for (const FilterSourceObj &source : std::as_const(arraySourceObjects)) {
            for (const FilterSourceObj::Row &row : source.arrayGroups()) {
                row->setSelected(v == 1);
                // The new tick value, 1 or 0, is also what each row adds to the counter.
                numberOfSelectedCustomRows += v;
            }
        }
        return true;
    }
    if (parmFilter == FilterModeMailingState) {
        for (QList<LabelObj> *list : {&arrayFix, &arrayCustom1, &arrayCustom2}) {
            for (LabelObj &row : *list)
                row.setValue(v);
        }
        numberOfSelectedFixRows = v ? arrayFix.size() : 0;
        numberOfSelectedCustomRows = v ? arrayCustom1.size() + arrayCustom2.size() : 0;
        return true;
    }
    return false;
}

// From available A, B, C the defaults "C£§-A" give the chosen list C, A and leave B available.
bool FilterModel::applyDefaultFields(const QString &defaultFields)
{
    if (!FilterModes::hasDefaultFields(parmFilter))
        return false;
    // Everything has to be available first, because the search below looks only there. It also
    // leaves the section numbers in the state from which addToChosen steps on.
    buttonChangeAllPressedItem(1);
    for (const QString &key : StoredFormats::splitEntries(defaultFields, listSeparator)) {
        const auto found = std::find_if(arrayCustom1.begin(), arrayCustom1.end(),
                                        [&key](const LabelObj &row) { return row.label() == key; });
        // A default key that is unknown, or named a second time, is not found among the available
        // rows and is passed over.
        if (found != arrayCustom1.end())
            addToChosen(found - arrayCustom1.begin());
    }
    // addToChosen moves rows without touching the counters, so they are set here at the end.
    numberOfSelectedFixRows = arrayFix.size();
    numberOfSelectedCustomRows = 0;
    return true;
}

// No value means that the mode has no such buttons, as in modes 4 and 5, which differs from a
// state that hides them.
std::optional<FilterModel::SelectAllState> FilterModel::handleChangeAllButtons() const
{
    SelectAllState state;
    if (FilterModes::isFieldMode(parmFilter)) {
        state.visible = true;
        state.selectAllEnabled = !arrayCustom1.isEmpty();
        state.deselectAllEnabled = arrayCustom1.isEmpty() || !arrayFix.isEmpty();
        return state;
    }
    if (parmFilter == FilterModeGroups || parmFilter == FilterModeMailingGroups
        || parmFilter == FilterModeMailingState) {
        // With one or two rows the default state is returned and the buttons are not made visible.
        if (numberOfRows < 3)
            return state;
        state.visible = true;
        const qint64 ticked = numberOfSelectedFixRows + numberOfSelectedCustomRows;
        // With 2 of 5 rows ticked both buttons work; with 5 of 5 only deselecting does, and with
        // none only selecting.
        state.selectAllEnabled = ticked != numberOfRows;
        state.deselectAllEnabled = ticked > 0;
        return state;
    }
    return std::nullopt;
}

// Composing -------------------------------------------------------------------------

QString FilterModel::groupEntry(const FilterGroupObj &row) const
{
    // An identifier with a separator inside would break the joined list apart when it is read
    // again. In mode 3 the send type follows, as in "12£§:2".
    const QString id = StoredFormats::withoutSeparators(row.groupId());
    if (parmFilter == FilterModeMailingGroups)
        return QStringLiteral("%1£§:%2").arg(id).arg(row.toCcBcc());
    return id;
}

void FilterModel::buildHiddenLabels()
{
    QString display;
    QString hidden;
    // Each row goes to exactly one of the two texts, by its tick. The fixed list is written first,
    // so in ordered modes the chosen keys appear in the user's order.
    for (const LabelObj &row : std::as_const(arrayFix))
        appendEntry(row.value() != 0 ? display : hidden, row.label());
    if (parmFilter == FilterModeGroups || parmFilter == FilterModeMailingGroups) {
        for (const FilterSourceObj &source : std::as_const(arraySourceObjects)) {
            for (const FilterSourceObj::Row &row : source.arrayGroups())
                appendEntry(row->selected() ? display : hidden, groupEntry(*row));
        }
    } else {
        for (const QList<LabelObj> *list : {&arrayCustom1, &arrayCustom2}) {
            for (const LabelObj &row : *list)
                appendEntry(row.value() != 0 ? display : hidden, row.label());
        }
    }
    // Has to wait until the display text is complete, because that whole text becomes the combined
    // result.
    if (parmFilter == FilterModeGroups)
        decideCombine(display);
    retDisplayLabels = display;
    retHiddenLabels = hidden;
}

// Combining is possible with two ticked own groups, with two of the same source, or with one own
// group and one of a source. A single group is not enough, and groups of two different sources or
// a ticked no-group row rule it out, whatever own groups are ticked.
void FilterModel::decideCombine(const QString &displayList)
{
    retCombined.clear();
    qint64 ownTicked = 0;
    for (const FilterSourceObj &source : std::as_const(arraySourceObjects)) {
        if (!source.isVdSource())
            continue;
        for (const FilterSourceObj::Row &row : source.arrayGroups())
            ownTicked += row->selected() ? 1 : 0;
    }
    bool possible = ownTicked > 1;
    const FilterSourceObj *remembered = nullptr;
    // The loops sit in a lambda so that a return leaves both at once when the answer is a final
    // no.
    [&] {
        for (const FilterSourceObj &source : std::as_const(arraySourceObjects)) {
            if (source.isVdSource())
                continue;
            for (const FilterSourceObj::Row &row : source.arrayGroups()) {
                if (!row->selected())
                    continue;
                if (row->without()) {
                    possible = false;
                    return;
                }
                if (!remembered) {
                    // The first ticked group of a source is enough only together with an own one;
                    // otherwise a second group has to follow.
                    possible = possible || ownTicked == 1;
                    remembered = &source;
                } else if (remembered == &source) {
                    possible = true;
                    // Leaves only this source: a ticked group in a later one can still turn the
                    // answer to no.
                    break;
                } else {
                    possible = false;
                    return;
                }
            }
        }
    }();
    combineEnabled = possible;
    // The switch itself is not changed, so it takes effect again once the ticked groups can be
    // combined.
    if (possible && combinedOn)
        retCombined = displayList;
}

FilterModel::Snapshot FilterModel::snapshot() const
{
    Snapshot s;
    s.arrayFix = arrayFix;
    s.arrayCustom1 = arrayCustom1;
    s.arrayCustom2 = arrayCustom2;
    // Group rows are shared, so copies of the sources would change along with the originals. Their
    // ticks and send types are therefore saved as plain values, in the order of the rows.
    for (const FilterSourceObj &source : arraySourceObjects) {
        for (const FilterSourceObj::Row &row : source.arrayGroups())
            s.groupStates.append({row->selected(), row->toCcBcc()});
    }
    s.counterSections = counterSections;
    s.sectionFix = sectionFix;
    s.sectionCustom = sectionCustom;
    s.sectionCustom2 = sectionCustom2;
    s.numberOfSelectedFixRows = numberOfSelectedFixRows;
    s.numberOfSelectedCustomRows = numberOfSelectedCustomRows;
    s.retDisplayLabels = retDisplayLabels;
    s.retHiddenLabels = retHiddenLabels;
    s.retCombined = retCombined;
    s.combineEnabled = combineEnabled;
    return s;
}

// The group states are matched by position alone, so the sources must hold the same rows in the
// same order as when the snapshot was taken. Names and deletion marks of groups are not part of
// it.
void FilterModel::restore(const Snapshot &s)
{
    arrayFix = s.arrayFix;
    arrayCustom1 = s.arrayCustom1;
    arrayCustom2 = s.arrayCustom2;
    qsizetype i = 0;
    for (const FilterSourceObj &source : std::as_const(arraySourceObjects)) {
        for (const FilterSourceObj::Row &row : source.arrayGroups()) {
            // Ends only the inner loop; a following source meets the same test at its first row,
            // so nothing is read past the end.
            if (i >= s.groupStates.size())
                break;
            row->setSelected(s.groupStates.at(i).first);
            row->setToCcBcc(s.groupStates.at(i).second);
            ++i;
        }
    }
    counterSections = s.counterSections;
    sectionFix = s.sectionFix;
    sectionCustom = s.sectionCustom;
    sectionCustom2 = s.sectionCustom2;
    numberOfSelectedFixRows = s.numberOfSelectedFixRows;
    numberOfSelectedCustomRows = s.numberOfSelectedCustomRows;
    retDisplayLabels = s.retDisplayLabels;
    retHiddenLabels = s.retHiddenLabels;
    retCombined = s.retCombined;
    combineEnabled = s.combineEnabled;
}

// The order gives each state its place in parmArrayMailingCount and differs from the shown order:
// "nf-person" is last here but leads its section in the list.
const QStringList &FilterModel::stateKeys()
{
    static const QStringList keys{QStringLiteral("notsel-auto"), QStringLiteral("notsel-manual"),
                                  QStringLiteral("ok-auto"),     QStringLiteral("ok-manual"),
                                  QStringLiteral("nf-auto"),     QStringLiteral("nf-manual"),
                                  QStringLiteral("nf-person")};
    return keys;
}

// "ok-manual" reads the count at index 3. An unknown key, or a count array that is empty or too
// short, gives 0.
qint64 FilterModel::mailingCountOf(const QString &stateKey) const
{
    const qsizetype index = stateKeys().indexOf(stateKey);
    return index >= 0 && index < parmArrayMailingCount.size() ? parmArrayMailingCount.at(index) : 0;
}
