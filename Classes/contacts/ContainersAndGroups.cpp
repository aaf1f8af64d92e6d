/*
 * Builds the snapshot of containers and groups that the program reads, and replaces it as a whole
 * when something changes. A build takes over groups read ahead if they fit the store's revision,
 * reads what is still lacking, adds the program's own container last and publishes the result.
 * Groups and members are kept between builds in m_storeGroups, valid for one revision of the
 * store's groups. Smaller changes copy the current snapshot, edit the copy and publish that.
 * Contact counts are not part of a build and have to be added after it.
 */
#include "contacts/ContainersAndGroups.h"

#include "core/AppLog.h"
#include "contacts/ContactServices.h"
#include "contactstore/ContactStore.h"
#include "contacts/ContactStoreAccess.h"
#include "contacts/ContainerSupport.h"
#include "contacts/FlagText.h"
#include "foundation/Chores.h"
#include "foundation/MainThread.h"
#include "core/StoredFormats.h"
#include "core/TextUtils.h"
#include "contacts/VdGroups.h"

#include <QCollator>
#include <QColor>
#include <QHash>
#include <QVariantList>
#include <algorithm>
#include <utility>

namespace {

constexpr double channelMax = 255.0;

// A colour component as the settings keep it: single precision.
double single(double value)
{
    // Stored colours and file colours both pass through this rounding, which lets applyColor
    // compare them with plain equality. A component left in double precision would hardly ever
    // equal its stored twin.
    return static_cast<double>(static_cast<float>(value));
}

// Four numbers, or none when the stored value is anything else.
std::optional<QList<double>> storedColor(const QVariant &value)
{
    const QVariantList list = value.toList();
    // A value that cannot become a list converts to an empty one and is turned away here too.
    if (list.size() != 4)
        return std::nullopt;
    QList<double> out;
    for (const QVariant &item : list) {
        bool ok = false;
        const double component = item.toDouble(&ok);
        if (!ok)
            return std::nullopt;
        out.append(single(component));
    }
    return out;
}

} // namespace

ContainersAndGroups::ContainersAndGroups(ContactServices &services)
    : m_services(services), m_model(std::make_shared<const ContainersModel>())
{
}

namespace {

// Letting go of a model, or of the groups read for one, frees a member list
// per group that can hold every contact: tens of ms at 80,000 contacts,
// which the main thread leaves to a pool thread.
template <class T>
void releaseElsewhere(T value)
{
    // When the value is a model pointer, only this one reference is given up; a reader that still
    // holds the snapshot keeps it alive.
    auto held = std::make_shared<T>(std::move(value));
    Chores::start([held]() mutable { held.reset(); });
}

} // namespace

void ContainersAndGroups::publish(ContainersModel model)
{
    releaseElsewhere(m_model.exchange(std::make_shared<const ContainersModel>(std::move(model))));
}

void ContainersAndGroups::resetStoreGroups(quint64 revision)
{
    // An emptied set is no complete reading, so the held revision goes to 0; otherwise
    // prefetchStoreGroups would take the groups for present and skip its work.
    m_heldRevision.store(0);
    releaseElsewhere(std::exchange(m_storeGroups, StoreGroups{revision, {}, {}}));
}

// Local containers share one light grey wherever they stand; the others are coloured by position.
// Local ones still count in that position, so a CardDAV container listed after one local container
// gets the colour of case 1, not of case 0.
ContainersAndGroups::Color ContainersAndGroups::defaultColor(qint64 sourceType, qsizetype containersBefore)
{
    if (sourceType == static_cast<qint64>(StoreContainer::Type::Local))
        return {single(242 / channelMax), single(242 / channelMax), single(247 / channelMax), 1.0};
    switch (containersBefore) {
    case 0:
        return {single(0.996234), single(0.554948), 1.0, 1.0};
    case 1:
        return {single(0.857052), single(0.41715), single(0.105459), 1.0};
    case 2:
        return {1.0, single(0.741389), single(0.324802), 1.0};
    case 3:
        return {single(0.823225), 1.0, single(0.090226), 1.0};
    default: {
        // From the ninth container on the grey passes 1.0; it is kept as
        // computed, the colour code clamps it.
        const double grey = single((30.0 * static_cast<double>(containersBefore) + 30.0) / channelMax);
        // Four containers before this one give 150 / 255, about 0.588; seven give 240 / 255, about
        // 0.941.
        return {grey, grey, grey, 1.0};
    }
    }
}

namespace {

// The four components of a colour file's "#RRGGBB" or "#RRGGBBAA".
std::optional<QList<double>> fileColorComponents(const QString &text)
{
    // "#RRGGBBAA" puts the alpha last, where the toolkit's own 8-digit
    // form expects it first: the colour is read from the first six digits.
    if ((text.size() != 7 && text.size() != 9) || !text.startsWith(QLatin1Char('#')))
        return std::nullopt;
    const QColor color = QColor::fromString(text.left(7));
    if (!color.isValid())
        return std::nullopt;
    double alpha = 1.0;
    // For "#FF800080" the first six digits give red 1.0, green 128 / 255 and blue 0, and the last
    // two give an alpha of 128 / 255, about 0.502. Seven characters mean an opaque colour.
    if (text.size() == 9) {
        bool ok = false;
        alpha = text.right(2).toInt(&ok, 16) / channelMax;
        if (!ok)
            return std::nullopt;
    }
    return QList<double>{single(color.red() / channelMax), single(color.green() / channelMax),
                         single(color.blue() / channelMax), single(alpha)};
}

void setColor(ContainerObj &container, const QList<double> &components)
{
    container.setColorRed(components.at(0));
    container.setColorGreen(components.at(1));
    container.setColorBlue(components.at(2));
    container.setColorAlpha(components.at(3));
}

void storeColor(const QString &id, const QList<double> &components)
{
    StoredFormats::writeUserDefaultsObject(ContainersAndGroups::colorKeyPrefix + id,
                                           QVariantList{components.at(0), components.at(1), components.at(2),
                                                        components.at(3)});
}

} // namespace

// A stored colour takes precedence over the file and the table. On first sight of a container the
// colour is chosen and written to the settings at once, so the container keeps it when its
// position, and with it the table colour, changes later. Identifier and source type must be set
// before the call.
void ContainersAndGroups::applyColor(ContainerObj &container, qsizetype containersBefore, const QString &fileColor)
{
    const QString id = container.containerId();
    const std::optional<QList<double>> fromFile = fileColorComponents(fileColor);
    if (const auto stored = storedColor(StoredFormats::getUserDefaultsObject(colorKeyPrefix + id))) {
        // The colour file changed and the user kept the one it gave: the
        // new file colour takes its place.
        const QString takenFrom = StoredFormats::getUserDefaultsString(colorFileKeyPrefix + id);
        const std::optional<QList<double>> earlier = fileColorComponents(takenFrom);
        // If the file gave "#FF0000", the settings still hold that red and the file now says
        // "#00FF00", the green is taken. If the user has picked blue meanwhile, stored and earlier
        // differ and the blue stays. When takenFrom is no colour text, earlier is none and the
        // stored colour stays as well.
        if (fromFile && earlier && takenFrom != fileColor && *stored == *earlier) {
            storeColor(id, *fromFile);
            StoredFormats::writeUserDefaultsStringValue(colorFileKeyPrefix + id, fileColor);
            setColor(container, *fromFile);
        } else {
            setColor(container, *stored);
        }
        container.setShowColor(StoredFormats::getUserDefaultsInt(colorActiveKeyPrefix + id) == 1);
        return;
    }
    QList<double> color;
    if (fromFile) {
        color = *fromFile;
        // The file's text is remembered beside the colour, as a later build needs it to tell a
        // kept file colour from one the user picked.
        StoredFormats::writeUserDefaultsStringValue(colorFileKeyPrefix + id, fileColor);
    } else {
        const Color table = defaultColor(container.sourceType(), containersBefore);
        color = {table.red, table.green, table.blue, table.alpha};
    }
    setColor(container, color);
    container.setShowColor(false);
    storeColor(id, color);
    StoredFormats::writeUserDefaultsIntValue(colorActiveKeyPrefix + id, 0);
}

void ContainersAndGroups::sortGroupsByName(QList<GroupObj> &groups)
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The comparison ignores case, so "Work" and "work" are equal; the stable sort leaves such
    // groups in the store's order.
    std::stable_sort(groups.begin(), groups.end(), [&collator](const GroupObj &a, const GroupObj &b) {
        return collator.compare(a.groupName(), b.groupName()) < 0;
    });
}

ContainersAndGroups::Members ContainersAndGroups::fetchMembers(const ContactStore &store, const QString &groupId)
{
    return membersOf(store.groupMemberRevisions(groupId));
}

ContainersAndGroups::Members ContainersAndGroups::membersOf(const GroupMemberRevisions &listed)
{
    Members members;
    for (const ContactRevision &contact : listed.unified) {
        if (!contact.identifier.isEmpty())
            members.identifiers.append(contact.identifier);
    }
    // Counted before the cards join the list and before duplicates go. With unified contacts A and
    // B and cards A1, A2 and B, the members number 2, the individual cards 3, and the identifiers
    // end up as A, A1, A2, B. The length of the list is therefore neither count.
    members.numberOfMembers = members.identifiers.size();

    // Cards of linked contacts are listed by their own identifiers as well,
    // so that a membership test finds an individual card too.
    for (const ContactRevision &card : listed.cards)
        members.identifiers.append(card.identifier);
    members.numberOfIndiMembers = listed.cards.size();

    // Code-unit order without duplicates: the order binary searches rely on.
    QStringList &ids = members.identifiers;
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return members;
}

void ContainersAndGroups::fillMembers(GroupObj &group)
{
    // Members come from the prefetch or an earlier build at this revision if present; otherwise
    // the store is asked once and the answer kept. The iterator is used up before another insert
    // could invalidate it.
    auto known = m_storeGroups.members.constFind(group.groupId());
    if (known == m_storeGroups.members.constEnd())
        known = m_storeGroups.members.insert(group.groupId(), fetchMembers(*m_services.cnContactStore(), group.groupId()));
    group.setNumberOfMembers(known->numberOfMembers);
    group.setNumberOfIndiMembers(known->numberOfIndiMembers);
    group.setArrayMembers(known->identifiers);
}

QList<StoreGroup> ContainersAndGroups::storeGroupsOf(const QString &containerId)
{
    // An empty answer is remembered like any other, so the store is not asked again for this
    // container until the groups are reset.
    auto known = m_storeGroups.byContainer.constFind(containerId);
    if (known == m_storeGroups.byContainer.constEnd()) {
        known = m_storeGroups.byContainer.insert(
            containerId, m_services.cnContactStore()->groupsMatchingPredicate(GroupPredicate::inContainer(containerId)));
    }
    return *known;
}

// Reads groups and members ahead of a build into m_prefetched and leaves m_storeGroups, which
// belongs to the build, alone. It returns false only if the groups changed during the reading; no
// store, nothing new to read and a failed container fetch all give true.
bool ContainersAndGroups::prefetchStoreGroups()
{
    const ContactStore *store = m_services.cnContactStore();
    if (!store)
        return true;
    StoreGroups fetched;
    fetched.revision = store->groupsRevision();
    // Revision 0 cannot vouch for a reading, and adoptPrefetched would not take one; a revision
    // already held needs no second reading.
    if (fetched.revision == 0 || fetched.revision == m_heldRevision.load())
        return true;
    {
        // An earlier call read them at this revision, and no build took them yet.
        QMutexLocker lock(&m_prefetchMutex);
        if (m_prefetched && m_prefetched->settled && m_prefetched->revision == fetched.revision)
            return true;
    }
    StoreError error;
    const QList<StoreContainer> containers = store->containersMatchingPredicate(ContainerPredicate::all(), &error);
    if (error.isError())
        return true;
    QStringList listedGroups;
    for (const StoreContainer &container : containers) {
        const QList<StoreGroup> groups =
            store->groupsMatchingPredicate(GroupPredicate::inContainer(container.identifier()), &error);
        // The build asks again and meets the failure itself.
        if (error.isError())
            continue;
        for (const StoreGroup &group : groups) {
            if (!group.identifier().isEmpty() && group.name() != ContainerSupport::probeGroupName)
                listedGroups.append(group.identifier());
        }
        fetched.byContainer.insert(container.identifier(), groups);
    }
    // Every group's members from one look at the store.
    const QList<GroupMemberRevisions> listed = store->groupMemberRevisions(listedGroups);
    // Answers are matched to groups by position. If the answer is shorter than the list, value()
    // yields an empty entry where at() would go out of range.
    for (qsizetype i = 0; i < listedGroups.size(); ++i)
        fetched.members.insert(listedGroups.at(i), membersOf(listed.value(i)));
    // Read while the groups changed: of either state, kept only for a build
    // that may take it.
    fetched.settled = store->groupsRevision() == fetched.revision;
    // Copied out now, because fetched is moved away before the return.
    const bool settled = fetched.settled;
    QMutexLocker lock(&m_prefetchMutex);
    m_prefetched = std::move(fetched);
    return settled;
}

void ContainersAndGroups::adoptPrefetched(quint64 revision)
{
    std::optional<StoreGroups> taken;
    {
        QMutexLocker lock(&m_prefetchMutex);
        // The slot is emptied whether or not the reading fits, so a reading is offered to one
        // build only. The lock covers just the swap.
        taken.swap(m_prefetched);
    }
    if (taken && taken->settled && taken->revision == revision && revision != 0) {
        releaseElsewhere(std::exchange(m_storeGroups, std::move(*taken)));
        m_heldRevision.store(revision);
        return;
    }
    // Reached only for a build that accepts older groups. With the store at revision 7 and a
    // prefetch read at 6, the model is built from the groups of 6.
    if (m_takeUnsettled && revision != 0 && m_storeGroups.revision != revision) {
        // What was read last stands in for what the store has now: the
        // prefetch read while the groups changed, or the groups held since
        // before the latest change. Built from as if read now, dropped after.
        if (taken)
            releaseElsewhere(std::exchange(m_storeGroups, std::move(*taken)));
        else if (m_storeGroups.revision == 0)
            return;
        // Marking the groups with the current revision keeps containersWithGroups from resetting
        // them before the build. The held revision stays 0, so the next prefetch reads afresh, and
        // m_buildsUnsettled has them dropped afterwards.
        m_storeGroups.revision = revision;
        m_heldRevision.store(0);
        m_buildsUnsettled = true;
        return;
    }
    if (taken)
        releaseElsewhere(std::move(*taken));
}

// Builds at once from what was read last, even if the store has moved on. False means that the
// published model came from such groups and may be behind the store. The permission is a member
// set for this one call, so a plain containersWithGroups does not get it.
bool ContainersAndGroups::containersWithGroupsPrefetched(const QString &flag)
{
    m_takeUnsettled = true;
    m_builtUnsettled = false;
    containersWithGroups(flag);
    m_takeUnsettled = false;
    return !m_builtUnsettled;
}

QList<GroupObj> ContainersAndGroups::groupsOfContainer(const ContainerObj &container, bool withMembers,
                                                      qint64 &totalGroups, QStringList &signatureLines)
{
    ContactServices &s = m_services;
    QList<StoreGroup> storeGroups;
    const bool exchange = container.sourceType() == static_cast<qint64>(StoreContainer::Type::Exchange);
    // With Exchange grouping off, the store is not asked for an Exchange container's groups, and
    // the list stays empty.
    if (s.containerSupport().exchangeGrouping() || !exchange) {
        storeGroups = storeGroupsOf(container.containerId());
    }
    AppLog::addToLog(QStringLiteral("groups=%1").arg(storeGroups.size()));
    totalGroups += storeGroups.size();

    QList<GroupObj> groups;
    for (const StoreGroup &storeGroup : std::as_const(storeGroups)) {
        if (storeGroup.identifier().isEmpty())
            continue;
        if (storeGroup.name() == ContainerSupport::probeGroupName) {
            s.containerSupport().appendToArrayDeleteGroup(storeGroup.identifier());
            continue;
        }
        GroupObj group;
        group.setGroupId(storeGroup.identifier());
        group.setGroupName(storeGroup.name());
        if (withMembers)
            fillMembers(group);
        // Signature lines are gathered only while no comparison text exists. They follow the
        // store's order, as sorting comes after the loop.
        if (!m_stringCompareGroups) {
            signatureLines.append(QStringList{container.containerId(), group.groupId(), group.groupName(),
                                              QString::number(group.numberOfMembers())}
                                      .join(StoredFormats::listSeparator));
        }
        groups.append(group);
    }
    sortGroupsByName(groups);
    return groups;
}

// The order of the steps counts: the colour, the hidden test and the group reading all take
// identifier or source type from obj, so these are set first. A hidden container still gets its
// groups, but their members only when all are asked for.
ContainerObj ContainersAndGroups::containerObj(const StoreContainer &container, qsizetype containersBefore,
                                               bool fetchAllMembers, qint64 &totalGroups,
                                               QStringList &signatureLines)
{
    ContainerObj obj;
    obj.setContainerId(container.identifier());
    obj.setName(m_services.containerSupport().nameOfSource(container));
    obj.setSourceType(static_cast<qint64>(container.type()));
    obj.setSsGrouping(m_services.containerSupport().isGroupSupportedSource(container.identifier()));
    applyColor(obj, containersBefore, container.color());
    const bool withMembers = fetchAllMembers || !ContainersModel::isHiddenSource(obj);
    obj.setArrayGroups(groupsOfContainer(obj, withMembers, totalGroups, signatureLines));
    return obj;
}

// This container does not go through applyColor, so it takes no table colour and writes no colour
// settings.
ContainerObj ContainersAndGroups::vdContainer() const
{
    ContainerObj obj;
    obj.setContainerId(ContainerObj::vdContainerId);
    obj.setName(TextUtils::productName());
    obj.setSourceType(ContainerObj::vdSourceType);
    obj.setSsGrouping(true);
    obj.setShowColor(false);
    m_services.vdGroups().addVdGroupsToContainer(obj);
    return obj;
}

void ContainersAndGroups::containersWithGroups(const QString &flag)
{
    ContactStore *store = m_services.cnContactStore();
    if (!store) {
        publish(ContainersModel());
        return;
    }
    m_lastContainerRefresh.store(ContactStoreAccess::absoluteTimeNow());
    // Read before the groups, so that the comparison after the build shows whether they changed in
    // between.
    const quint64 revision = store->groupsRevision();
    adoptPrefetched(revision);
    // When the revision matches, groups and members already held are used again. Otherwise the
    // build starts with an empty set that fills as containers are read.
    if (revision == 0 || revision != m_storeGroups.revision)
        resetStoreGroups(revision);
    // A failed fetch counts as no containers.
    const QList<StoreContainer> containers = store->containersMatchingPredicate(ContainerPredicate::all());
    AppLog::addToLog(QStringLiteral("nrOfSources=%1").arg(containers.size()));

    const bool fetchAllMembers = FlagText::boolValue(flag);
    QList<ContainerObj> list;
    QString running;
    qint64 totalGroups = 0;
    qint64 counterShowColors = 0;
    QStringList signatureLines;
    for (const StoreContainer &container : containers) {
        AppLog::addToLog(QStringLiteral("%1, id=%2")
                             .arg(m_services.containerSupport().nameOfSource(container), container.identifier()));
        if (container.identifier().isEmpty())
            continue;
        running += container.identifier();
        // The size is taken before the append, so it is the number of containers in front of this
        // one: 0 for the first, 1 for the second. Containers without an identifier were skipped
        // and do not shift the colours.
        list.append(containerObj(container, list.size(), fetchAllMembers, totalGroups, signatureLines));
        if (list.last().showColor())
            ++counterShowColors;
    }
    if (!m_stringCompareGroups)
        m_stringCompareGroups = signatureLines.join(StoredFormats::joinSeparator);

    const ContainerObj vd = vdContainer();
    totalGroups += vd.arrayGroups().size();
    list.append(vd);

    // Groups and members read while they changed may be of either state:
    // they are not kept for the next build.
    if (m_buildsUnsettled)
        m_builtUnsettled = true;
    // Revision 0 matches no later build, so the next one reads everything again.
    if (revision == 0 || store->groupsRevision() != revision || std::exchange(m_buildsUnsettled, false))
        resetStoreGroups(0);

    // The identifiers are joined in the store's order, so a mere change of order counts as a
    // change of containers too.
    if (running != m_mergedContainers) {
        m_justChangedContainers.store(true);
        m_mergedContainers = running;
    }
    publish(ContainersModel(list, totalGroups, counterShowColors));
}

// Both totals are carried over unchanged, so the change must not add or remove groups or switch a
// container's colour on or off; setShowColor exists for the latter. Nothing guards against a model
// published between the copy and the publish, which would be lost, so replacements belong on one
// thread.
void ContainersAndGroups::changeModel(const std::function<void(QList<ContainerObj> &containers)> &change)
{
    const std::shared_ptr<const ContainersModel> current = model();
    QList<ContainerObj> containers = current->arrayContainersAndGroups();
    change(containers);
    publish(ContainersModel(containers, current->totalGroups(), current->counterShowColors()));
}

void ContainersAndGroups::setShowColor(const QString &containerId, bool show)
{
    const std::shared_ptr<const ContainersModel> current = model();
    QList<ContainerObj> containers = current->arrayContainersAndGroups();
    qint64 counter = current->counterShowColors();
    for (ContainerObj &container : containers) {
        if (container.containerId() != containerId)
            continue;
        // The old state is taken out of the counter before the new one goes in, so repeating a
        // setting changes nothing: with 2 shown, switching on one of them again goes to 1 and back
        // to 2.
        if (container.showColor())
            --counter;
        // Only the snapshot changes here. The next build reads the flag from the settings, so it
        // lasts only if it is stored there as well.
        container.setShowColor(show);
        if (show)
            ++counter;
    }
    publish(ContainersModel(containers, current->totalGroups(), counter));
}

QHash<QString, qint64> ContainersAndGroups::countContacts(const ContactStore &store, const ContainersModel &model)
{
    QHash<QString, qint64> counts;
    for (const ContainerObj &container : model.arrayContainersAndGroups()) {
        StoreError error;
        // No contact fields are requested, as only the number of results matters. A container
        // whose fetch fails is left out of the result, so setCounts keeps its earlier number
        // instead of showing 0.
        const QList<StoreContact> contacts = store.unifiedContactsMatchingPredicate(
            ContactPredicate::inContainer(container.containerId()), ContactKeys(), &error);
        if (!error.isError())
            counts.insert(container.containerId(), contacts.size());
    }
    return counts;
}

namespace {

void setCounts(QList<ContainerObj> &containers, const QHash<QString, qint64> &counts)
{
    for (ContainerObj &container : containers) {
        const auto it = counts.constFind(container.containerId());
        if (it != counts.constEnd())
            container.setNumberOfContacts(*it);
    }
}

} // namespace

bool ContainersAndGroups::applyContactCounts(const QHash<QString, qint64> &counts,
                                             const std::shared_ptr<const ContainersModel> &countedModel)
{
    // The snapshots are compared by pointer, not by content. Any publish since the counting, even
    // one from setShowColor, makes this return false, and the counts are not applied.
    if (model() != countedModel)
        return false;
    changeModel([&counts](QList<ContainerObj> &containers) { setCounts(containers, counts); });
    return true;
}

void ContainersAndGroups::addNumberOfContactsToContainers()
{
    ContactStore *store = m_services.cnContactStore();
    if (!store)
        return;
    // A build creates its containers with a count of 0, so this has to follow each build whose
    // numbers are shown. Containers that have gone by the time the counts are applied are ignored,
    // and new ones keep their 0.
    const QHash<QString, qint64> counts = countContacts(*store, *model());
    // The counting may run on a worker; the model is only replaced on the
    // main thread, applied to whatever snapshot is current by then.
    const auto apply = [this, counts] {
        changeModel([&counts](QList<ContainerObj> &containers) { setCounts(containers, counts); });
    };
    if (isMainThread())
        apply();
    else
        runOnMain(apply);
}
