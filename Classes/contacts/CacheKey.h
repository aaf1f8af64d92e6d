#pragma once

#include "contacts/CacheObj.h"

#include <QString>

// What a refresh compares of a cached row with the store: its key (contact
// and container identifier), its content hash, its contact type and the
// name it shows. A list of every row of a large table is read for each
// refresh; whole rows would be several times its size.
class CacheKey
{
public:
    CacheKey() = default;

    const QString &contactId() const { return m_contactId; }
    void setContactId(const QString &contactId) { m_contactId = contactId; }
    const QString &containerId() const { return m_containerId; }
    void setContainerId(const QString &containerId) { m_containerId = containerId; }
    const QString &displayName() const { return m_displayName; }
    void setDisplayName(const QString &displayName) { m_displayName = displayName; }
    const QString &hash() const { return m_hash; }
    void setHash(const QString &hash) { m_hash = hash; }
    qint64 contactType() const { return m_contactType; }
    void setContactType(qint64 contactType) { m_contactType = contactType; }

    // A row that holds only these.
    CacheObj toRow() const
    {
        CacheObj row;
        row.setContactId(m_contactId);
        row.setContainerId(m_containerId);
        row.setDisplayName(m_displayName);
        row.setHash(m_hash);
        row.setContactType(m_contactType);
        return row;
    }

private:
    QString m_contactId;
    QString m_containerId;
    QString m_displayName;
    QString m_hash;
    qint64 m_contactType = 0;
};

Q_DECLARE_TYPEINFO(CacheKey, Q_RELOCATABLE_TYPE);
