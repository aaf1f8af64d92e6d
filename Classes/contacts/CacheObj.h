/*
 * Carries one row of tableCache2 as plain values, from the code that reads the table to the code
 * that compares it with a newly built record. CacheWriter::readCacheRow fills every member from
 * the columns, while CacheKey::toRow sets five and leaves the others at their defaults, so an
 * empty member can mean an empty column or one that was not read. The setters store what they are
 * given, without cleaning or checks, and may be called in any order.
 */
#pragma once

#include <QString>

// One row of the contact cache as the contact refresh reads it, before it
// decides whether the row is unchanged, rewritten or vanished.
class CacheObj
{
public:
    // The text getters return references into this object: one taken from a temporary row dangles
    // once that row is gone. Copy the QString to keep it longer; the copy shares the characters.
    const QString &containerId() const { return m_containerId; }
    void setContainerId(const QString &containerId) { m_containerId = containerId; }
    const QString &contactId() const { return m_contactId; }
    void setContactId(const QString &contactId) { m_contactId = contactId; }
    const QString &hash() const { return m_hash; }
    void setHash(const QString &hash) { m_hash = hash; }
    qint64 contactType() const { return m_contactType; }
    void setContactType(qint64 contactType) { m_contactType = contactType; }
    qint64 profilePhoto() const { return m_profilePhoto; }
    void setProfilePhoto(qint64 profilePhoto) { m_profilePhoto = profilePhoto; }
    const QString &displayName() const { return m_displayName; }
    void setDisplayName(const QString &displayName) { m_displayName = displayName; }
    const QString &company() const { return m_company; }
    void setCompany(const QString &company) { m_company = company; }
    const QString &firstName() const { return m_firstName; }
    void setFirstName(const QString &firstName) { m_firstName = firstName; }
    const QString &lastName() const { return m_lastName; }
    void setLastName(const QString &lastName) { m_lastName = lastName; }
    const QString &nickname() const { return m_nickname; }
    void setNickname(const QString &nickname) { m_nickname = nickname; }
    const QString &department() const { return m_department; }
    void setDepartment(const QString &department) { m_department = department; }
    const QString &labelPhone() const { return m_labelPhone; }
    void setLabelPhone(const QString &labelPhone) { m_labelPhone = labelPhone; }
    const QString &valuePhone() const { return m_valuePhone; }
    void setValuePhone(const QString &valuePhone) { m_valuePhone = valuePhone; }
    const QString &searchPhone() const { return m_searchPhone; }
    void setSearchPhone(const QString &searchPhone) { m_searchPhone = searchPhone; }
    const QString &labelMail() const { return m_labelMail; }
    void setLabelMail(const QString &labelMail) { m_labelMail = labelMail; }
    const QString &valueMail() const { return m_valueMail; }
    void setValueMail(const QString &valueMail) { m_valueMail = valueMail; }
    const QString &searchMail() const { return m_searchMail; }
    void setSearchMail(const QString &searchMail) { m_searchMail = searchMail; }
    const QString &notes() const { return m_notes; }
    void setNotes(const QString &notes) { m_notes = notes; }
    const QString &address() const { return m_address; }
    void setAddress(const QString &address) { m_address = address; }

private:
    QString m_containerId;
    // Names a row only together with m_containerId: the table is unique over the pair, so one
    // contact identifier may occur under two containers.
    QString m_contactId;
    QString m_hash;
    // The default 0 is itself a valid type, so it does not show whether the column was read.
    qint64 m_contactType = 0;
    qint64 m_profilePhoto = 0;
    QString m_displayName;
    QString m_company;
    QString m_firstName;
    QString m_lastName;
    QString m_nickname;
    QString m_department;
    // Labels and values are parallel lists joined by the same separator: the n-th label belongs to
    // the n-th value, for phones as for mails.
    QString m_labelPhone;
    QString m_valuePhone;
    QString m_searchPhone;
    QString m_labelMail;
    QString m_valueMail;
    QString m_searchMail;
    QString m_notes;
    QString m_address;
};

// Only values the containers can move as plain memory: a list of tens of
// thousands of rows grows without copying each of them.
Q_DECLARE_TYPEINFO(CacheObj, Q_RELOCATABLE_TYPE);
