#pragma once

#include "contactstore/FileStamp.h"
#include "contactstore/SaveRequest.h"
#include "contactstore/StoreError.h"
#include "contactstore/StoreIndex.h"
#include "contactstore/VCard.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

// Turns a save request into new file contents, checking every operation
// before anything is written: a request that cannot be applied as a whole
// fails with the first error and leaves no trace. Cards are read fresh from
// their files so that nothing another program wrote since the last scan is
// overwritten by stale values; each change names the version of the file it
// was worked out on, so that the write can tell when the file changed since.
class StoreWriter
{
public:
    struct Change
    {
        QString containerId;
        QString folder;
        QString fileName;
        QByteArray bytes;   // the new content; empty for a removal
        bool removed = false;
        bool isNew = false;  // no file of that name may exist
        FileStamp readStamp; // the version read, for an existing file
        QByteArray readBytes; // and its content
        QString path() const { return folder + QLatin1Char('/') + fileName; }
    };

    explicit StoreWriter(const StoreIndex &index);

    bool plan(const SaveRequest &request, StoreError *error);
    QList<Change> changes() const;
    // A change worked out on the stored contact read a card file that is no
    // longer the version the index parsed: the plan stands on a contact
    // that is not there any more and must be made again once the index
    // caught up.
    bool outran() const { return m_outran; }

private:
    struct Pending
    {
        QString containerId;
        QString folder;
        QString fileName;
        VCard card;
        FileStamp stamp;
        QByteArray readBytes;
        QString uid;
        bool isNew = false;
        bool removed = false;
    };
    struct Target
    {
        QString path;
        QString uid;
    };

    bool addContact(const SaveRequest::Operation &op, StoreError *error);
    bool updateContact(const SaveRequest::Operation &op, StoreError *error);
    bool deleteContact(const SaveRequest::Operation &op, StoreError *error);
    bool addGroup(const SaveRequest::Operation &op, StoreError *error);
    bool updateGroup(const SaveRequest::Operation &op, StoreError *error);
    bool deleteGroup(const SaveRequest::Operation &op, StoreError *error);
    bool changeMember(const SaveRequest::Operation &op, bool add, StoreError *error);
    // A removed card's UID leaves the groups of its container, unless
    // another card of it stays there.
    void leaveGroups(const QString &containerId, const QString &uid);

    bool contactTargets(const StoreContact &contact, QList<Target> *targets, StoreError *error);
    bool groupTarget(const StoreGroup &group, Target *target, StoreError *error);
    bool load(const StoreIndex::CardRef &ref, QString *path, StoreError *error);
    bool checkEditable(const QString &containerId, StoreError *error) const;
    QString containerName(const QString &containerId) const;
    QString newFileName(const QString &containerId, const QString &uid) const;
    bool containerHoldsContact(const QString &containerId, const QString &uid) const;

    const StoreIndex &m_index;
    QMap<QString, Pending> m_files;           // by path
    QHash<QString, QString> m_addedContacts;  // identifier -> path
    QHash<QString, QString> m_addedGroups;    // identifier -> path
    bool m_outran = false;
};
