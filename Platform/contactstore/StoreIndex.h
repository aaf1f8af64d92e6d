#pragma once

#include "contactstore/ContactChanges.h"
#include "contactstore/ContactPredicate.h"
#include "contactstore/ContactRevision.h"
#include "contactstore/ContainerPredicate.h"
#include "contactstore/FileStamp.h"
#include "contactstore/GroupPredicate.h"
#include "contactstore/StoreContact.h"
#include "contactstore/StoreContainer.h"
#include "contactstore/StoreGroup.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

// The parsed cards of the store, keyed by container and file name, with the
// stamp each was read at, and the identities built over them: cards with
// the same UID form one unified contact whose identifier is the UID; each
// of its cards has an individual identifier of its own, "UID@container/file"
// (a card alone with its UID has the UID), and the UID names its first card
// (in container and file order) too. Groups with the same UID in several
// containers keep the UID for their first card, as stored selections name
// them so. Not thread-safe: the store guards it. Not copyable: the
// identities point at the containers' nodes.
class StoreIndex
{
public:
    StoreIndex() = default;
    StoreIndex(const StoreIndex &) = delete;
    StoreIndex &operator=(const StoreIndex &) = delete;

    struct Card
    {
        QString fileName;
        QString uid;            // the UID, or the file name's stem
        // Every key, packed (StoreContact::packed); the photo stays in the file.
        QByteArray contact;
        FileStamp stamp;
        quint64 revision = 0;   // new for every parse
        bool isGroup = false;
        bool hasUidLine = false;

        // Not empty: the file could not be read.
        const QString &error() const { return rare ? rare->error : none(); }
        const QString &groupName() const { return rare ? rare->groupName : none(); }
        const QStringList &memberUids() const;

        // What only groups and unreadable files have, kept apart so that the
        // many contact cards carry one empty pointer instead of its fields.
        struct Rare
        {
            QString error;
            QString groupName;
            QStringList memberUids;
        };
        std::unique_ptr<Rare> rare;

    private:
        static const QString &none();
    };
    using CardPtr = std::shared_ptr<const Card>;

    struct Container
    {
        QString id;
        StoreContainer info;
        QString path;
        QMap<QString, CardPtr> cards;
    };

    struct CardRef
    {
        const Container *container = nullptr;
        CardPtr card;
        explicit operator bool() const { return container && card; }
    };

    // Reads one card file (or the given bytes of it) into a record.
    static CardPtr parseCard(const QString &folder, const QString &fileName, const QByteArray *bytes = nullptr,
                             const FileStamp *stamp = nullptr);

    QStringList containerIds() const { return m_containers.keys(); }
    const Container *container(const QString &id) const;
    void setContainer(const QString &id, const StoreContainer &info, const QString &path);
    void removeContainer(const QString &id);
    void putCard(const QString &containerId, const CardPtr &card);
    void removeCard(const QString &containerId, const QString &fileName);

    // Identities.
    QString contactIdentifier(const CardRef &ref) const;
    QString groupIdentifier(const CardRef &ref) const;
    QList<CardRef> cardsOfUid(const QString &uid) const;
    // A contact's card by individual identifier (a UID names its first card).
    CardRef contactCard(const QString &identifier) const;
    // The UID of a unified or individual identifier; empty when unknown.
    QString uidOfContact(const QString &identifier) const;
    CardRef groupCard(const QString &identifier) const;

    // Values handed out.
    StoreContact unifiedContact(const QString &uid, ContactKeys keys) const;
    StoreContact individualContact(const CardRef &ref, ContactKeys keys) const;
    StoreGroup group(const CardRef &ref) const;

    // Queries, in store order (containers by identifier, cards by file name).
    void contacts(const ContactPredicate &predicate, ContactKeys keys, bool unified,
                  const std::function<bool(const StoreContact &)> &yield) const;
    QList<ContactRevision> revisions(const ContactPredicate &predicate, bool unified) const;
    // Both of revisions(inGroup(groupId), ...), finding the members once.
    GroupMemberRevisions groupMemberRevisions(const QString &groupId) const;
    // The individual cards named by place (every card of a UID with
    // several), in store order.
    QList<ContactRevision> linkedCardRevisions() const;
    QList<StoreGroup> groups(const GroupPredicate &predicate) const;
    QList<StoreContainer> containers(const ContainerPredicate &predicate) const;

    QList<QPair<QString, QString>> unreadable() const;

    // Changes with every change of what a query can find (cards, containers
    // and their details); unique over the run like the revisions.
    quint64 revision() const { return m_revision; }
    // Changes with every change of what a group or membership query can
    // find: containers, group cards, and the cards of contacts that a group
    // names. The cards of contacts in no group leave it, so a sync tool's
    // burst of edits does not make the groups be read again.
    quint64 groupsRevision() const { return m_groupsRevision; }
    // The contacts changed since that revision(); none when the index no
    // longer knows (the changes since were too many, or a container came,
    // went or changed).
    std::optional<ContactChanges> contactChangesSince(quint64 revision) const;

private:
    // A linked card: its container (whose node stays put while it has cards)
    // and the card itself. Equal and ordered by container and file name.
    struct CardKey
    {
        const Container *container = nullptr;
        CardPtr card;
        explicit operator bool() const { return bool(card); }
        bool operator==(const CardKey &o) const
        {
            return container == o.container && card->fileName == o.card->fileName;
        }
        bool operator<(const CardKey &o) const
        {
            return container != o.container ? container->id < o.container->id : card->fileName < o.card->fileName;
        }
    };
    // The cards of one UID in store order, with the UID's revision (bumped
    // whenever a card of it comes or goes). Most UIDs have one card: it is
    // held in place, and only further cards take a list.
    struct UidCards
    {
        quint64 revision = 0;
        CardKey first;

        UidCards() = default;
        UidCards(const UidCards &o);
        UidCards &operator=(const UidCards &o);
        UidCards(UidCards &&) = default;
        UidCards &operator=(UidCards &&) = default;

        bool isEmpty() const { return !first; }
        bool isSingle() const { return first && !m_further; }
        // The cards after the first, in store order.
        const QList<CardKey> &further() const;
        QList<CardKey> all() const;
        void insert(const CardKey &key);
        void remove(const CardKey &key);

    private:
        // Made for the few UIDs with several cards only; never empty.
        std::unique_ptr<QList<CardKey>> m_further;
    };
    struct Identities
    {
        QHash<QString, UidCards> byUid;
        QHash<QString, CardKey> secondary;
        // UIDs that a group names differently (see ContactCardReader::
        // memberUid), by the name a group uses.
        QHash<QString, QStringList> memberAliases;
        // Contacts: the first card of a linked UID is named by place as well.
        bool placeNamesEveryLinkedCard = false;
    };

    // Whether the card coming or going can change what a group or
    // membership query finds.
    bool changesGroups(const CardPtr &card) const;
    CardRef resolve(const CardKey &key) const;
    // Calls found with the card each matching contact was found by, in
    // store order; unified walks give each UID once. False from found ends
    // the walk.
    void matches(const ContactPredicate &predicate, bool unified,
                 const std::function<bool(const CardRef &)> &found) const;
    // One card of such a walk: skipped (true) or handed to found. seen
    // holds the UIDs of several cards already handed over.
    bool visitMatch(const Container &c, const CardPtr &card, bool unified, QSet<QString> &seen,
                    const std::function<bool(const CardRef &)> &found) const;
    ContactRevision revisionOf(const CardRef &ref, bool unified) const;
    QList<CardPtr> memberCards(const CardRef &group) const;
    StoreContact unifiedContactOf(const CardRef &ref, ContactKeys keys) const;
    quint64 unifiedRevision(const QString &uid) const;
    static void addAlias(Identities &ids, const QString &uid);
    static void removeAlias(Identities &ids, const QString &uid);
    Identities &identitiesFor(bool group) { return group ? m_groupIds : m_contactIds; }
    const Identities &identitiesFor(bool group) const { return group ? m_groupIds : m_contactIds; }
    void link(const Container &container, const CardPtr &card);
    void unlink(const Container &container, const CardPtr &card);
    void renameSecondaries(Identities &ids, const QString &uid, const QList<CardKey> &before);
    static QString secondaryIdentifier(const QString &uid, const CardKey &key);
    // The change log: contact identifiers as each change of the cards
    // touched them, with the revision the change made. UIDs are listed
    // anew from the index; individual identifiers that went are only
    // dropped.
    struct LoggedChange
    {
        quint64 revision = 0;
        QString identifier;
        bool isUid = false;
    };
    void logChange(const QString &identifier, bool isUid);
    // The changes logged since the index had this many entries were made
    // by the change that has just taken m_revision.
    void stampChanges(qsizetype loggedBefore);
    void forgetChanges();
    QString identifierOf(const Identities &ids, const CardRef &ref) const;
    CardRef cardByIdentifier(const Identities &ids, const QString &identifier) const;

    QMap<QString, Container> m_containers;
    Identities m_contactIds{{}, {}, {}, true};
    Identities m_groupIds;
    quint64 m_revision = 0;
    quint64 m_groupsRevision = 0;
    QList<LoggedChange> m_changeLog;
    // The log holds every change after this revision.
    quint64 m_changeLogFrom = 0;
    // How many readable group cards name each member UID (as groups name
    // them, ContactCardReader::memberUid).
    QHash<QString, qsizetype> m_namedByGroups;
};
