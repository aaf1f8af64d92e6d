#pragma once

#include <QString>
#include <QStringList>

class ContactServices;
struct sqlite3;

// Creating, renaming and deleting groups: groups of the contact store (each
// change one save request, made as the program's own write so that it starts
// no contact refresh) and the program's own groups in tableVdGroup, whose
// members are listed in tableCache2.vdGroups. Every value is bound. Main
// thread.
class GroupManagement
{
public:
    enum class Outcome {
        Done,
        // The store has no group with that identifier (any more).
        NotFound,
        Failed,
    };
    struct Result
    {
        Outcome outcome = Outcome::Failed;
        // Created groups: the new identifier.
        QString groupId;
        // Failures: the message for the user.
        QString message;
        bool ok() const { return outcome == Outcome::Done; }
    };

    explicit GroupManagement(ContactServices &services);

    // Own groups. Deleting marks the row deleted (cdState 9) and takes the
    // identifier out of every cached contact, both or neither.
    Result renameVdGroup(const QString &groupId, const QString &name);
    Result deleteVdGroup(const QString &groupId, const QString &name);
    Result createVdGroup(const QString &name);

    // Store groups; `sourceName` names the address book in messages.
    Result renameStoreGroup(const QString &groupId, const QString &name, const QString &sourceName);
    Result deleteStoreGroup(const QString &groupId, const QString &name, const QString &sourceName);
    Result createStoreGroup(const QString &name, const QString &containerId, const QString &sourceName);

    // Takes one own group out of every cached contact's vdGroups: whole
    // entries only, the other entries kept in their order. False (and
    // nothing changed) when a statement failed.
    static bool removeVdGroupFromContacts(sqlite3 *db, const QString &groupId, QString *error = nullptr);

    // The text of an alert for the failures of one save: the first message,
    // and how many more failed.
    static QString failureText(const QStringList &messages);

private:
    sqlite3 *database() const;

    ContactServices &m_services;
};
