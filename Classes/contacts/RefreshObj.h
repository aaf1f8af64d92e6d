#pragma once

#include "contacts/ContentHash.h"

#include <QString>

// One entry of the store list of a contact refresh: a contact as the store
// holds it now, in one container, with the hash of its content.
// A content hash is held as its digest: a listing of every contact makes no
// text per contact, and the memo keeps the digests as they are.
class RefreshObj
{
public:
    const QString &containerId() const { return m_containerId; }
    void setContainerId(const QString &containerId) { m_containerId = containerId; }
    const QString &contactId() const { return m_contactId; }
    void setContactId(const QString &contactId) { m_contactId = contactId; }
    QString hash() const { return m_digest.valid ? m_digest.text() : m_hashText; }
    void setHash(const QString &hash)
    {
        m_digest = ContentHash::Digest::fromText(hash);
        m_hashText = m_digest.valid ? QString() : hash;
    }
    // Invalid when the hash is no content hash (or there is none).
    const ContentHash::Digest &digest() const { return m_digest; }
    void setDigest(const ContentHash::Digest &digest)
    {
        m_digest = digest;
        m_hashText = QString();
    }
    bool hasHash() const { return m_digest.valid || !m_hashText.isEmpty(); }
    // hash() == text, without making the hash's text.
    bool hashEquals(const QString &text) const
    {
        return m_digest.valid ? m_digest == ContentHash::Digest::fromText(text) : m_hashText == text;
    }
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
    ContentHash::Digest m_digest;
    // Only a hash that is no content hash.
    QString m_hashText;
    qint64 m_containerType = 0;
    qint64 m_contactType = 0;
};
