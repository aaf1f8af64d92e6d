#pragma once

#include "contacts/ContainersModel.h"
#include "contactstore/StoreGroup.h"

#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class ContactServices;
class ContactStore;
class StoreContainer;
struct GroupMemberRevisions;

// Builds the containers model from the store on the main thread and
// publishes it as an immutable snapshot; workers take the current snapshot
// and keep reading it while a new one is built. Also keeps the bookkeeping
// the contact refresh compares between builds.
class ContainersAndGroups
{
public:
    // Key prefixes of the container colour settings.
    static inline const QString colorKeyPrefix = QStringLiteral("sourceColor-");
    static inline const QString colorActiveKeyPrefix = QStringLiteral("sourceColorActive-");
    // The container's colour file ("#RRGGBB") the stored colour was taken
    // from; while the stored colour is still that one, the user has not
    // chosen another and a change of the file is followed.
    static inline const QString colorFileKeyPrefix = QStringLiteral("sourceColorFile-");

    explicit ContainersAndGroups(ContactServices &services);

    // The current snapshot; never null (empty before the first build).
    std::shared_ptr<const ContainersModel> model() const { return m_model.load(); }
    QList<ContainerObj> arrayContainersAndGroups() const { return model()->arrayContainersAndGroups(); }
    qint64 totalGroups() const { return model()->totalGroups(); }
    qint64 counterShowColors() const { return model()->counterShowColors(); }

    // Rebuilds the model; "1" fetches the members of every container, "0"
    // skips the members of hidden containers. Main thread.
    void containersWithGroups(const QString &flag);
    // The same, except that the groups are never read on the main thread:
    // when they changed since they were last read (the prefetch read while
    // they changed, or they changed after it), the model is built from what
    // was read. False then: the caller has the model built again once the
    // change has been taken in. Main thread.
    bool containersWithGroupsPrefetched(const QString &flag);
    // Reads the store's groups and their members, the part of a build that
    // grows with the address books, for the next build to take while the
    // store's groups are still at the revision they were read at (nothing is
    // read while the builds hold that revision already). False when the
    // groups changed while they were read. Any thread: callers that build
    // the model after their own work run it on their worker.
    bool prefetchStoreGroups();
    // Sets the number of unified contacts of every entry; any thread.
    void addNumberOfContactsToContainers();
    // The number of unified contacts of every container of the model, by
    // container identifier; containers the store cannot list are left out.
    // Any thread.
    static QHash<QString, qint64> countContacts(const ContactStore &store, const ContainersModel &model);
    // Publishes the counts into the current model, but only while it is
    // still the snapshot they were counted for; returns whether it was.
    // Main thread.
    bool applyContactCounts(const QHash<QString, qint64> &counts,
                            const std::shared_ptr<const ContainersModel> &countedModel);
    // Publishes a changed copy of the current model. Main thread.
    void changeModel(const std::function<void(QList<ContainerObj> &containers)> &change);
    // Switches a container's colour marking on or off and keeps the count of
    // marked containers in step. Main thread.
    void setShowColor(const QString &containerId, bool show);

    // Signature of the store groups, built only while unset.
    std::optional<QString> stringCompareGroups() const { return m_stringCompareGroups; }
    void setStringCompareGroups(const std::optional<QString> &signature) { m_stringCompareGroups = signature; }
    QString mergedContainers() const { return m_mergedContainers; }
    bool justChangedContainers() const { return m_justChangedContainers.load(); }
    void setJustChangedContainers(bool changed) { m_justChangedContainers.store(changed); }
    // Seconds since the epoch of the last build with a store.
    double lastContainerRefresh() const { return m_lastContainerRefresh.load(); }

    // The default colour of a container given how many precede it.
    struct Color
    {
        double red = 0;
        double green = 0;
        double blue = 0;
        double alpha = 0;
    };
    static Color defaultColor(qint64 sourceType, qsizetype containersBefore);

private:
    ContainerObj containerObj(const StoreContainer &container, qsizetype containersBefore, bool fetchAllMembers,
                              qint64 &totalGroups, QStringList &signatureLines);
    // fileColor: the container's own colour ("#RRGGBB" or "#RRGGBBAA"), the
    // default when the user has chosen none; empty when it has none.
    static void applyColor(ContainerObj &container, qsizetype containersBefore, const QString &fileColor = QString());
    QList<GroupObj> groupsOfContainer(const ContainerObj &container, bool withMembers, qint64 &totalGroups,
                                      QStringList &signatureLines);
    QList<StoreGroup> storeGroupsOf(const QString &containerId);
    void fillMembers(GroupObj &group);
    struct Members;
    static Members fetchMembers(const ContactStore &store, const QString &groupId);
    static Members membersOf(const GroupMemberRevisions &listed);
    // Takes what a worker read at this revision, if it was this one.
    void adoptPrefetched(quint64 revision);
    // Starts over at this revision with nothing read.
    void resetStoreGroups(quint64 revision);
    ContainerObj vdContainer() const;
    static void sortGroupsByName(QList<GroupObj> &groups);
    void publish(ContainersModel model);

    ContactServices &m_services;
    std::atomic<std::shared_ptr<const ContainersModel>> m_model;
    std::optional<QString> m_stringCompareGroups;
    QString m_mergedContainers;
    std::atomic<bool> m_justChangedContainers{false};
    std::atomic<double> m_lastContainerRefresh{0};
    // The groups of each container and the members of each group (by
    // identifier) as of one groups revision of the store: reading them is
    // most of a build, and while the groups revision stays they are the same.
    struct Members
    {
        QStringList identifiers;
        qint64 numberOfMembers = 0;
        qint64 numberOfIndiMembers = 0;
    };
    struct StoreGroups
    {
        quint64 revision = 0;
        QHash<QString, QList<StoreGroup>> byContainer;
        QHash<QString, Members> members;
        // False: the groups changed while they were read.
        bool settled = true;
    };
    // Main thread only, like the builds.
    StoreGroups m_storeGroups;
    // Handed over by a worker's prefetch.
    QMutex m_prefetchMutex;
    std::optional<StoreGroups> m_prefetched;
    // The revision of the whole prefetch the builds hold (0 when they hold
    // none): a prefetch at that revision would read the same again.
    std::atomic<quint64> m_heldRevision{0};
    // The build in progress may take groups read before their latest change.
    bool m_takeUnsettled = false;
    // The build in progress took one: what it read is not kept after it.
    bool m_buildsUnsettled = false;
    // The last build took one.
    bool m_builtUnsettled = false;
};
