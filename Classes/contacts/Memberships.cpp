#include "contacts/Memberships.h"

#include "contacts/AssignedObj.h"
#include "contacts/ContactServices.h"
#include "contacts/ContainerSupport.h"
#include "contacts/ContainersAndGroups.h"
#include "contacts/PersonObj.h"
#include "core/StoredFormats.h"
#include "contacts/VdMemberCounts.h"

namespace {

// The unified entry of a contact linked across containers.
constexpr qint64 linkedContactType = 1;

void appendMemberships(PersonObj &person, const ContainerObj &container)
{
    for (const GroupObj &group : container.arrayGroups()) {
        if (!group.hasMember(person.personId()))
            continue;
        AssignedObj membership;
        membership.setContainerId(container.containerId());
        membership.setGroupId(group.groupId());
        membership.setGroupName(group.groupName());
        person.arrayGroups().append(membership);
    }
}

} // namespace

Memberships::Memberships(ContactServices &services)
    : m_services(services)
{
}

void Memberships::addGroupsToPersonObj(PersonObj &person, const QString &vdGroups, VdMemberCounts &counts)
{
    const bool linked = person.contactType() == linkedContactType;
    if (!linked && !m_services.containerSupport().isGroupSupportedSource(person.containerId()))
        person.setSsGrouping(false);
    else
        addStoreGroups(person);
    addVdGroups(person, vdGroups, counts);
    person.sortGroupsByName();
}

void Memberships::addStoreGroups(PersonObj &person)
{
    const std::shared_ptr<const ContainersModel> model = m_services.containers().model();
    const bool linked = person.contactType() == linkedContactType;
    // Only a linked contact looks beyond its own container; read the
    // hidden sources once for it.
    const QString hidden =
        linked ? StoredFormats::getUserDefaultsString(QStringLiteral("settingsHiddenSources")) : QString();
    for (const ContainerObj &container : model->arrayContainersAndGroups()) {
        if (container.containerId() == person.containerId()) {
            appendMemberships(person, container);
            if (!linked)
                return;
        } else if (linked && !container.isVdContainer()
                   && !ContainersModel::isHiddenSourceIn(container.containerId(), hidden)) {
            appendMemberships(person, container);
        }
    }
}

void Memberships::addVdGroups(PersonObj &person, const QString &vdGroups, VdMemberCounts &counts)
{
    for (const QString &groupId : StoredFormats::splitEntries(vdGroups, StoredFormats::vdGroupSeparator)) {
        const AllVdGroupObj *group = counts.group(groupId);
        if (!group)
            continue;
        AssignedObj membership;
        membership.setContainerId(ContainerObj::vdContainerId);
        membership.setGroupId(group->groupId());
        membership.setGroupName(group->groupName());
        person.arrayGroups().append(membership);
        counts.count(groupId);
    }
}
