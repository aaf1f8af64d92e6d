#pragma once

#include "contacts/ContainerObj.h"

#include <QList>
#include <QString>
#include <QStringList>

class AssignedObj;
class PersonObj;

// The program's picture of where contacts live: the store's containers in
// store order, each with its groups, and the pseudo-container of the
// program's own groups last. A snapshot: once published it never changes,
// so workers may read it while the main thread builds the next one.
class ContainersModel
{
public:
    ContainersModel() = default;
    ContainersModel(const QList<ContainerObj> &containers, qint64 totalGroups, qint64 counterShowColors);

    const QList<ContainerObj> &arrayContainersAndGroups() const { return m_containers; }
    // Groups over all containers as fetched (leftover probe groups
    // included), plus the program's own groups.
    qint64 totalGroups() const { return m_totalGroups; }
    qint64 counterShowColors() const { return m_counterShowColors; }
    qsizetype count() const { return m_containers.size(); }

    QStringList containerIds() const;
    const ContainerObj *containerWithId(const QString &containerId) const;

    // A container listed in the setting "settingsHiddenSources".
    static bool isHiddenSource(const ContainerObj &container);
    static bool isHiddenSourceIn(const QString &containerId, const QString &hiddenSources);
    // Whether the memberships cover every combined group; never with no
    // memberships at all.
    static bool isInCombined(const QStringList &combinedGroupIds, const QList<AssignedObj> &groups);
    // Whether every place of the person (its groups, or its no-group key
    // "none" + container) is hidden, hidden sources counting as hidden.
    bool isOnlyInHidden(const PersonObj &person, const QString &hiddenSources, const QString &hiddenGroups) const;

private:
    static bool inList(const QString &entry, const QString &list);
    static bool allGroupsHidden(const PersonObj &person, const QString &hiddenGroups);
    static bool allNoGroupKeysHidden(const PersonObj &person, const QStringList &exceptContainers,
                                     const QString &hiddenGroups);

    QList<ContainerObj> m_containers;
    qint64 m_totalGroups = 0;
    qint64 m_counterShowColors = 0;
};
