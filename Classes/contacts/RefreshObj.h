#pragma once

#include <QString>

// One entry of the store list of a contact refresh: a contact as the store
// holds it now, in one container, with the hash of its content.
class RefreshObj
{
public:
    const QString &containerId() const { return m_containerId; }
    void setContainerId(const QString &containerId) { m_containerId = containerId; }
    const QString &contactId() const { return m_contactId; }
    void setContactId(const QString &contactId) { m_contactId = contactId; }
    const QString &hash() const { return m_hash; }
    void setHash(const QString &hash) { m_hash = hash; }
    // 1 local, 2 Exchange, 3 CardDAV.
    qint64 containerType() const { return m_containerType; }
    void setContainerType(qint64 containerType) { m_containerType = containerType; }
    // 0 in one container, 1 the unified entry of a linked contact, 2 one
    // card of a linked contact.
    qint64 contactType() const { return m_contactType; }
    void setContactType(qint64 contactType) { m_contactType = contactType; }

private:
    QString m_containerId;
    QString m_contactId;
    QString m_hash;
    qint64 m_containerType = 0;
    qint64 m_contactType = 0;
};
