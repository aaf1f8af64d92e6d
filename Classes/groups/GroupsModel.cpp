/*
 * Sorts groups into the editor's three lists and answers the list view's questions about sections,
 * rows, titles and heights from them. buildArrays() fills the lists from the person's memberships,
 * then sectionsAndRows() numbers the sections that have rows, so it has to run again after the
 * lists or editMode change. Lookups go through listOfSection(), and toggle() changes only a row's
 * check state, leaving it in its list.
 */
#include "groups/GroupsModel.h"

#include "contacts/ContainersModel.h"
#include "core/TextUtils.h"

#include <algorithm>

bool GroupsModel::buildArrays(const QList<ContainerObj> &containers, const QString &hiddenSources,
                              qint64 totalGroups)
{
    arrayFix.clear();
    custom1Array.clear();
    array2Custom.clear();
    if (totalGroups < 1)
        return false;
    // The tests run in order, so a group lands in one list at most: memberships first, then the
    // person's own container, then the program's own groups. Groups of other containers that the
    // person isn't in are dropped. A membership counts only if container and group identifiers
    // both match.
    for (const ContainerObj &container : containers) {
        if (ContainersModel::isHiddenSourceIn(container.containerId(), hiddenSources))
            continue;
        for (const GroupObj &group : container.arrayGroups()) {
            Row row{container.containerId(), container.name(), group, 0};
            const bool member =
                std::any_of(personObj.arrayGroups().begin(), personObj.arrayGroups().end(),
                            [&](const AssignedObj &a) {
                                return a.containerId() == container.containerId() && a.groupId() == group.groupId();
                            });
            if (member) {
                row.indGroup = 1;
                arrayFix.append(row);
            } else if (container.containerId() == personObj.containerId()) {
                custom1Array.append(row);
            } else if (container.isVdContainer()) {
                array2Custom.append(row);
            }
        }
    }
    // True also when the hidden sources leave all three lists empty, since the answer rests on
    // totalGroups.
    return true;
}

// Sections are numbered without gaps. While editing with no memberships but rows in both other
// lists, sectionFix stays -1, sectionCustom is 0, sectionCustom2 is 1 and the count is 2.
void GroupsModel::sectionsAndRows()
{
    counterSections = 0;
    sectionFix = sectionCustom = sectionCustom2 = -1;
    if (!arrayFix.isEmpty())
        sectionFix = counterSections++;
    if (editMode && !custom1Array.isEmpty())
        sectionCustom = counterSections++;
    if (editMode && !array2Custom.isEmpty())
        sectionCustom2 = counterSections++;
}

QList<GroupsModel::Row> *GroupsModel::listOfSection(qint64 section)
{
    return const_cast<QList<Row> *>(std::as_const(*this).listOfSection(section));
}

const QList<GroupsModel::Row> *GroupsModel::listOfSection(qint64 section) const
{
    // A section that isn't shown has the number -1, so without this test a request for -1 would
    // find its list.
    if (section < 0)
        return nullptr;
    if (section == sectionFix)
        return &arrayFix;
    if (section == sectionCustom)
        return &custom1Array;
    if (section == sectionCustom2)
        return &array2Custom;
    return nullptr;
}

// numberOfSections() reports at least one section, so with no lists to show this is asked about
// section 0 and answers 0.
qint64 GroupsModel::numberOfRowsInSection(qint64 section) const
{
    const QList<Row> *list = listOfSection(section);
    return list ? list->size() : 0;
}

const GroupsModel::Row *GroupsModel::rowAt(qint64 section, qint64 row) const
{
    const QList<Row> *list = listOfSection(section);
    return list && row >= 0 && row < list->size() ? &list->at(row) : nullptr;
}

bool GroupsModel::toggle(qint64 section, qint64 row)
{
    QList<Row> *list = listOfSection(section);
    if (!editMode || !list || row < 0 || row >= list->size())
        return false;
    Row &r = (*list)[row];
    r.indGroup = r.indGroup == 1 ? 0 : 1;
    return true;
}

QString GroupsModel::titleForHeaderInSection(qint64 section, const QString &sourceName) const
{
    if (!editMode || array2Custom.isEmpty())
        return QString();
    if (section == sectionCustom)
        return sourceName;
    if (section == sectionCustom2)
        return TextUtils::productName();
    return QString();
}

bool GroupsModel::hasFooterInSection(qint64 section) const
{
    return editMode && !array2Custom.isEmpty() && section == sectionCustom2;
}

// With row height 37, editing, and lists of 3, 2 and 1 rows, this gives 6 * 37 + 67 = 289, plus
// 39, 59 and 5, so 392. A screen height of 500 would cap that at 360. An empty list is measured as
// one row, and the floor of 120 wins over the screen limit.
double GroupsModel::contentHeight(double rowHeight, double screenHeight) const
{
    qint64 rows = arrayFix.size();
    if (editMode)
        rows += custom1Array.size() + array2Custom.size();
    double h = rowHeight * double(std::max<qint64>(rows, 1)) + 45 + 22;
    if (editMode && !array2Custom.isEmpty()) {
        if (!custom1Array.isEmpty())
            h += 39;
        h += 39 + 20;
    }
    if (!array2Custom.isEmpty())
        h += 5;
    return std::max(120.0, std::min(screenHeight - 140, h));
}

// Two groups at row height 37 give 141, and none gives 120. The screen height plays no part here.
double GroupsModel::openingHeight(qint64 groupCount, double rowHeight)
{
    return std::max(120.0, rowHeight * double(groupCount) + 45 + 22);
}
