/*
 * Looks up containers in a finished list and decides whether a person has any place left that is
 * not hidden. Hidden sources and hidden groups arrive as list texts, and each test of them goes
 * through inList, so both use the same separator. isOnlyInHidden makes the main decision: it rules
 * on containers first, then on groups, then on the "none" + container keys of containers where the
 * person has no group. Nothing here changes the model.
 */
#include "contacts/ContainersModel.h"

#include "contacts/AssignedObj.h"
#include "contacts/PersonObj.h"
#include "core/StoredFormats.h"

ContainersModel::ContainersModel(const QList<ContainerObj> &containers, qint64 totalGroups, qint64 counterShowColors)
    : m_containers(containers), m_totalGroups(totalGroups), m_counterShowColors(counterShowColors)
{
}

QStringList ContainersModel::containerIds() const
{
    QStringList ids;
    ids.reserve(m_containers.size());
    for (const ContainerObj &container : m_containers)
        ids.append(container.containerId());
    return ids;
}

// The result points into this model's own list, so the caller must hold the snapshot for as long
// as it uses the pointer. Null when no container has the identifier.
const ContainerObj *ContainersModel::containerWithId(const QString &containerId) const
{
    for (const ContainerObj &container : m_containers) {
        if (container.containerId() == containerId)
            return &container;
    }
    return nullptr;
}

bool ContainersModel::inList(const QString &entry, const QString &list)
{
    return StoredFormats::entryExistsInList(entry, list, StoredFormats::listSeparator);
}

bool ContainersModel::isHiddenSource(const ContainerObj &container)
{
    return isHiddenSourceIn(container.containerId(),
                            StoredFormats::getUserDefaultsString(QStringLiteral("settingsHiddenSources")));
}

bool ContainersModel::isHiddenSourceIn(const QString &containerId, const QString &hiddenSources)
{
    return inList(containerId, hiddenSources);
}

bool ContainersModel::isInCombined(const QStringList &combinedGroupIds, const QList<AssignedObj> &groups)
{
    if (groups.isEmpty())
        return false;
    // With no combined groups the loop finds nothing missing, so a person with at least one
    // membership passes.
    for (const QString &groupId : combinedGroupIds) {
        const bool member = std::any_of(groups.cbegin(), groups.cend(),
                                        [&groupId](const AssignedObj &group) { return group.groupId() == groupId; });
        if (!member)
            return false;
    }
    return true;
}

bool ContainersModel::allGroupsHidden(const PersonObj &person, const QString &hiddenGroups)
{
    for (const AssignedObj &group : person.arrayGroups()) {
        if (!inList(group.groupId(), hiddenGroups))
            return false;
    }
    return true;
}

bool ContainersModel::allNoGroupKeysHidden(const PersonObj &person, const QStringList &exceptContainers,
                                           const QString &hiddenGroups)
{
    for (const QString &containerId : person.arrayContainer()) {
        if (exceptContainers.contains(containerId))
            continue;
        if (!inList(QStringLiteral("none") + containerId, hiddenGroups))
            return false;
    }
    return true;
}

bool ContainersModel::isOnlyInHidden(const PersonObj &person, const QString &hiddenSources,
                                     const QString &hiddenGroups) const
{
    const QStringList &containers = person.arrayContainer();
    const bool anyVisible = std::any_of(containers.cbegin(), containers.cend(), [&hiddenSources](const QString &id) {
        return !inList(id, hiddenSources);
    });
    // A person without a single container also ends here and counts as hidden.
    if (!anyVisible)
        return true;
    if (hiddenGroups.isEmpty())
        return false;
    if (person.arrayGroups().isEmpty())
        return allNoGroupKeysHidden(person, {}, hiddenGroups);
    // With one container at most, a person who has a group has no no-group place left to test.
    if (count() <= 1)
        return allGroupsHidden(person, hiddenGroups);

    if (!allGroupsHidden(person, hiddenGroups))
        return false;
    // A member of one of the program's own groups has a place in every
    // container, so its no-group keys do not count.
    QStringList groupContainers;
    for (const AssignedObj &group : person.arrayGroups()) {
        if (group.containerId() == ContainerObj::vdContainerId)
            return true;
        groupContainers.append(group.containerId());
    }
    // Containers already covered by a group are exempt. For a person in A and B with one hidden
    // group in A, only "noneB" is looked up, and the person stays visible unless it is listed.
    return allNoGroupKeysHidden(person, groupContainers, hiddenGroups);
}
