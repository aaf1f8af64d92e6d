/*
 * Fills a person's group list from two places: the model's groups that list the person's
 * identifier, and the program's own groups named in a text. sources() gathers the model snapshot,
 * its member index and the sources that support groups; addGroupsToPersonObj then works from these
 * for each person and sorts the result by name. The index is filled by add, finished by seal and
 * only then searched; it is rebuilt when the model snapshot is another one.
 */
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

void appendMembership(PersonObj &person, const ContainerObj &container, const GroupObj &group)
{
    AssignedObj membership;
    membership.setContainerId(container.containerId());
    membership.setGroupId(group.groupId());
    membership.setGroupName(group.groupName());
    person.arrayGroups().append(membership);
}

} // namespace

Memberships::Memberships(ContactServices &services)
    : m_services(services)
{
}

Memberships::Sources Memberships::sources()
{
    Sources sources;
    sources.model = m_services.containers().model();
    sources.groupsByMember = groupsByMember(sources.model);
    sources.groupSupportedSources = m_services.containerSupport().sourcesWhereGroupsSupported();
    return sources;
}

void Memberships::addGroupsToPersonObj(PersonObj &person, const QString &vdGroups, VdMemberCounts &counts,
                                       const Sources &sources)
{
    const bool linked = person.contactType() == linkedContactType;
    // A linked contact spans containers, so its own container's lack of group support does not
    // rule out store groups. The program's own groups are added in either case.
    if (!linked && !ContainerSupport::isGroupSupportedSourceIn(person.containerId(), sources.groupSupportedSources))
        person.setSsGrouping(false);
    else
        addStoreGroups(person, sources);
    addVdGroups(person, vdGroups, counts);
    person.sortGroupsByName();
}

void Memberships::addStoreGroups(PersonObj &person, const Sources &sources)
{
    // Places are positions in the containers and groups of the snapshot the index was built from,
    // so both must come from the same Sources.
    const std::span<const GroupPlace> places = sources.groupsByMember->find(person.personId());
    if (places.empty())
        return;
    const QList<ContainerObj> &containers = sources.model->arrayContainersAndGroups();
    const bool linked = person.contactType() == linkedContactType;
    // A person's own container is the first one of its identifier; only a
    // linked contact looks beyond it, into every shown store container.
    qsizetype own = -1;
    // If no container matches, `own` stays -1, which equals no place, and an unlinked person gets
    // no store groups.
    for (qsizetype c = 0; c < containers.size() && own < 0; ++c) {
        if (containers.at(c).containerId() == person.containerId())
            own = c;
    }
    // Read the hidden sources once, for a linked contact only.
    const QString hidden =
        linked ? StoredFormats::getUserDefaultsString(QStringLiteral("settingsHiddenSources")) : QString();
    for (const GroupPlace &place : places) {
        const ContainerObj &container = containers.at(place.container);
        // For a linked contact the container named by the person itself counts even when hidden;
        // the others count only if they are store containers and not hidden.
        const bool taken = linked ? container.containerId() == person.containerId()
                                        || (!container.isVdContainer()
                                            && !ContainersModel::isHiddenSourceIn(container.containerId(), hidden))
                                  : place.container == own;
        if (taken)
            appendMembership(person, container, container.arrayGroups().at(place.group));
    }
}

std::shared_ptr<const Memberships::MemberIndex>
Memberships::groupsByMember(const std::shared_ptr<const ContainersModel> &model)
{
    // Held through the whole build, so threads asking at the same time wait for one index instead
    // of each building their own.
    QMutexLocker lock(&m_indexMutex);
    // Comparing pointers is enough: m_indexedModel keeps the old snapshot alive, so a new one
    // cannot appear at its address.
    if (m_indexedModel == model)
        return m_groupsByMember;
    auto index = std::make_shared<MemberIndex>();
    const QList<ContainerObj> &containers = model->arrayContainersAndGroups();
    for (qsizetype c = 0; c < containers.size(); ++c) {
        const QList<GroupObj> &groups = containers.at(c).arrayGroups();
        for (qsizetype g = 0; g < groups.size(); ++g) {
            for (const QString &member : groups.at(g).arrayMembers())
                index->add(member, GroupPlace{qint32(c), qint32(g)});
        }
    }
    index->seal();
    m_indexedModel = model;
    m_groupsByMember = std::move(index);
    return m_groupsByMember;
}

void Memberships::MemberIndex::add(const QString &member, GroupPlace place)
{
    m_added.emplace_back(member, place);
}

// Turns the listings into one array with a range per identifier, in three passes. For listings A,
// B, A the counts are A 2 and B 1; if the table yields A first, A starts at 0 and B at 2 in an
// array of three.
void Memberships::MemberIndex::layOut()
{
    // Counted first, then each identifier's places written at its own.
    for (const auto &[member, place] : m_added)
        ++m_places[member].second;
    qint32 from = 0;
    for (auto it = m_places.begin(); it != m_places.end(); ++it) {
        const qint32 count = it.value().second;
        // The count goes back to 0 because the last pass uses it as the fill position within the
        // range.
        it.value() = {from, 0};
        from += count;
    }
    m_all.resize(std::size_t(from));
    for (const auto &[member, place] : m_added) {
        std::pair<qint32, qint32> &own = m_places[member];
        // One membership per group, however often a list names it.
        if (own.second > 0 && m_all[std::size_t(own.first + own.second - 1)] == place)
            continue;
        m_all[std::size_t(own.first + own.second)] = place;
        ++own.second;
    }
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<std::pair<QString, GroupPlace>>().swap(m_added);
}

// Sixteen bits per member and two bits each: about one person in seventy
// of those in no group still searches the table.
void Memberships::MemberIndex::seal()
{
    // Must come first: the size of the bit table and the bits set in it are taken from m_places.
    layOut();
    std::size_t bits = 64;
    // Doubling keeps the size a power of two, so that `bits - 1` works as a mask. 1000 identifiers
    // need 16000 bits and get 16384, which is 256 words.
    while (bits < std::size_t(m_places.size()) * 16)
        bits *= 2;
    m_mask = bits - 1;
    m_listed.assign(bits / 64, 0);
    for (auto it = m_places.cbegin(); it != m_places.cend(); ++it) {
        const std::size_t hash = hashOf(it.key());
        // Two parts of one hash give the two positions. Position 130 is bit 2 of word 2.
        for (const std::size_t bit : {hash & m_mask, (hash >> 32) & m_mask})
            m_listed[bit / 64] |= quint64(1) << (bit % 64);
    }
}

std::span<const Memberships::GroupPlace> Memberships::MemberIndex::find(const QString &id) const
{
    // Also covers an index not yet sealed, whose bit table has no words to test.
    if (m_places.isEmpty())
        return {};
    const std::size_t hash = hashOf(id);
    // One clear bit proves the identifier is not listed. Two set bits may stem from other
    // identifiers, so the table still decides.
    for (const std::size_t bit : {hash & m_mask, (hash >> 32) & m_mask}) {
        if (!(m_listed[bit / 64] & (quint64(1) << (bit % 64))))
            return {};
    }
    const auto places = m_places.constFind(id);
    if (places == m_places.cend())
        return {};
    // The span points into m_all and is valid only as long as the index, which the caller's
    // Sources keeps alive.
    return std::span<const GroupPlace>(m_all.data() + places.value().first, std::size_t(places.value().second));
}

std::size_t Memberships::MemberIndex::hashOf(const QString &id)
{
    // A fixed seed: the bits are set and tested within one index.
    return qHash(id, std::size_t(0x9e3779b97f4a7c15ULL));
}

void Memberships::addVdGroups(PersonObj &person, const QString &vdGroups, VdMemberCounts &counts)
{
    for (const QString &groupId : StoredFormats::splitEntries(vdGroups, StoredFormats::vdGroupSeparator)) {
        // A group that `counts` does not know is neither added to the person nor counted.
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
