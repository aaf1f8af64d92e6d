#pragma once

#include "contacts/AssignedObj.h"
#include "contacts/DateObj.h"
#include "contacts/LVObj.h"
#include "contacts/NameDisplaySettings.h"
#include "contacts/NameObj.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class Archive;
class MailingObj;
class ToolBox;

// One person as every window sees it: a row of the contact list, the
// person card, a mailing recipient, an export or print line. A value that
// holds data only; it never talks to the contact store or the database.
//
// The joined texts (labelPhone, valuePhone, searchPhone, labelMail,
// valueMail with "£§?", address with "£§+") are filled exactly as the
// contact cache stores them. Record and list fields have a non-const
// accessor as well, so that producers fill them in place.
class PersonObj
{
public:
    // Not owned; the shared services object outlives every record.
    ToolBox *toolBox() const { return m_toolBox; }
    void setToolBox(ToolBox *toolBox) { m_toolBox = toolBox; }
    // -1 while the record stands for nothing, 1 once filled from the cache
    // or the store.
    qint64 nrType() const { return m_nrType; }
    void setNrType(qint64 nrType) { m_nrType = nrType; }
    QString personId() const { return m_personId; }
    void setPersonId(const QString &personId) { m_personId = personId; }
    const std::optional<DateObj> &birthday() const { return m_birthday; }
    std::optional<DateObj> &birthday() { return m_birthday; }
    void setBirthday(const std::optional<DateObj> &birthday) { m_birthday = birthday; }
    QString containerId() const { return m_containerId; }
    void setContainerId(const QString &containerId) { m_containerId = containerId; }
    // Index of the container's entry in the containers-and-groups model;
    // -1 while none was found.
    qint64 containerInd() const { return m_containerInd; }
    void setContainerInd(qint64 containerInd) { m_containerInd = containerInd; }
    const QStringList &arrayContainer() const { return m_arrayContainer; }
    QStringList &arrayContainer() { return m_arrayContainer; }
    void setArrayContainer(const QStringList &arrayContainer) { m_arrayContainer = arrayContainer; }
    QString sortFirstName() const { return m_sortFirstName; }
    void setSortFirstName(const QString &sortFirstName) { m_sortFirstName = sortFirstName; }
    QString sortLastName() const { return m_sortLastName; }
    void setSortLastName(const QString &sortLastName) { m_sortLastName = sortLastName; }
    QString displayFirstName() const { return m_displayFirstName; }
    void setDisplayFirstName(const QString &displayFirstName) { m_displayFirstName = displayFirstName; }
    QString displayLastName() const { return m_displayLastName; }
    void setDisplayLastName(const QString &displayLastName) { m_displayLastName = displayLastName; }
    const NameObj &names() const { return m_names; }
    NameObj &names() { return m_names; }
    void setNames(const NameObj &names) { m_names = names; }
    // Link to another contact, "%@£§-%@£§-%@£§-%@£§-1"; the person card's own.
    QString connect() const { return m_connect; }
    void setConnect(const QString &connect) { m_connect = connect; }
    QString state() const { return m_state; }
    void setState(const QString &state) { m_state = state; }
    QString labelPhone() const { return m_labelPhone; }
    void setLabelPhone(const QString &labelPhone) { m_labelPhone = labelPhone; }
    QString labelMail() const { return m_labelMail; }
    void setLabelMail(const QString &labelMail) { m_labelMail = labelMail; }
    // False for an entry that is only a company.
    bool isPerson() const { return m_isPerson; }
    void setIsPerson(bool isPerson) { m_isPerson = isPerson; }
    // Age at death; above 0 only for a person who has died.
    qint64 ageDead() const { return m_ageDead; }
    void setAgeDead(qint64 ageDead) { m_ageDead = ageDead; }
    qint64 profilePhoto() const { return m_profilePhoto; }
    void setProfilePhoto(qint64 profilePhoto) { m_profilePhoto = profilePhoto; }
    QImage photo() const { return m_photo; }
    void setPhoto(const QImage &photo) { m_photo = photo; }
    QString valueMail() const { return m_valueMail; }
    void setValueMail(const QString &valueMail) { m_valueMail = valueMail; }
    QString valuePhone() const { return m_valuePhone; }
    void setValuePhone(const QString &valuePhone) { m_valuePhone = valuePhone; }
    QString searchPhone() const { return m_searchPhone; }
    void setSearchPhone(const QString &searchPhone) { m_searchPhone = searchPhone; }
    QString address() const { return m_address; }
    void setAddress(const QString &address) { m_address = address; }
    QString notes() const { return m_notes; }
    void setNotes(const QString &notes) { m_notes = notes; }
    // The person's container accepts groups.
    bool ssGrouping() const { return m_ssGrouping; }
    void setSsGrouping(bool ssGrouping) { m_ssGrouping = ssGrouping; }
    // 0 in one container, 1 the unified entry of a linked contact, 2 one
    // card of a linked contact.
    qint64 contactType() const { return m_contactType; }
    void setContactType(qint64 contactType) { m_contactType = contactType; }
    const QList<DateObj> &arrayDates() const { return m_arrayDates; }
    QList<DateObj> &arrayDates() { return m_arrayDates; }
    void setArrayDates(const QList<DateObj> &arrayDates) { m_arrayDates = arrayDates; }
    qint64 indPerson() const { return m_indPerson; }
    void setIndPerson(qint64 indPerson) { m_indPerson = indPerson; }
    const QList<AssignedObj> &arrayGroups() const { return m_arrayGroups; }
    QList<AssignedObj> &arrayGroups() { return m_arrayGroups; }
    void setArrayGroups(const QList<AssignedObj> &arrayGroups) { m_arrayGroups = arrayGroups; }
    QByteArray nsImageData() const { return m_nsImageData; }
    void setNsImageData(const QByteArray &nsImageData) { m_nsImageData = nsImageData; }
    // Absent until the person card links the record; present but empty
    // counts as linked (see PersonFields::addContainer).
    const std::optional<QString> &connectId() const { return m_connectId; }
    void setConnectId(const std::optional<QString> &connectId) { m_connectId = connectId; }
    // Attached while a mailing is reviewed.
    std::shared_ptr<MailingObj> mailing() const { return m_mailing; }
    void setMailing(const std::shared_ptr<MailingObj> &mailing) { m_mailing = mailing; }
    const QList<LVObj> &arrayPhone() const { return m_arrayPhone; }
    QList<LVObj> &arrayPhone() { return m_arrayPhone; }
    void setArrayPhone(const QList<LVObj> &arrayPhone) { m_arrayPhone = arrayPhone; }
    const QList<LVObj> &arrayEmail() const { return m_arrayEmail; }
    QList<LVObj> &arrayEmail() { return m_arrayEmail; }
    void setArrayEmail(const QList<LVObj> &arrayEmail) { m_arrayEmail = arrayEmail; }
    const QList<LVObj> &arrayUrl() const { return m_arrayUrl; }
    QList<LVObj> &arrayUrl() { return m_arrayUrl; }
    void setArrayUrl(const QList<LVObj> &arrayUrl) { m_arrayUrl = arrayUrl; }
    const QList<LVObj> &arrayAddress() const { return m_arrayAddress; }
    QList<LVObj> &arrayAddress() { return m_arrayAddress; }
    void setArrayAddress(const QList<LVObj> &arrayAddress) { m_arrayAddress = arrayAddress; }
    const QList<LVObj> &arraySocial() const { return m_arraySocial; }
    QList<LVObj> &arraySocial() { return m_arraySocial; }
    void setArraySocial(const QList<LVObj> &arraySocial) { m_arraySocial = arraySocial; }
    const QList<LVObj> &arrayIM() const { return m_arrayIM; }
    QList<LVObj> &arrayIM() { return m_arrayIM; }
    void setArrayIM(const QList<LVObj> &arrayIM) { m_arrayIM = arrayIM; }

    // The record as the person card copies it: everything but the phone and
    // e-mail labels, the image data and the mailing link, which the copy
    // leaves at their construction values. (Copying the value copies all.)
    PersonObj copy() const;

    // The fields the user can edit on the person card, for its fingerprint;
    // derived names, images and memberships stay out.
    void encodeWithCoder(Archive &coder) const;

    // The name as the list shows it, with the death mark and the company.
    QString displayName(const NameDisplaySettings &settings) const;
    QString sortName(const NameDisplaySettings &settings) const;

    void sortGroupsByName();
    // Drops a membership equal in group to its predecessor; the memberships
    // are built container by container, so duplicates are neighbours.
    void removeDuplicateGroups();
    QString namesOfGroups() const;

    // The death marks, "✝%ld" and "☮︎%ld" (peace sign in text style).
    static QString deathMark(qint64 ageDead, bool deathAsCross);

private:
    ToolBox *m_toolBox = nullptr;
    qint64 m_nrType = -1;
    QString m_personId;
    std::optional<DateObj> m_birthday;
    QString m_containerId;
    qint64 m_containerInd = -1;
    QStringList m_arrayContainer;
    QString m_sortFirstName;
    QString m_sortLastName;
    QString m_displayFirstName;
    QString m_displayLastName;
    NameObj m_names;
    QString m_connect;
    QString m_state;
    QString m_labelPhone;
    QString m_labelMail;
    bool m_isPerson = true;
    qint64 m_ageDead = 0;
    qint64 m_profilePhoto = 0;
    QImage m_photo;
    QString m_valueMail;
    QString m_valuePhone;
    QString m_searchPhone;
    QString m_address;
    QString m_notes;
    bool m_ssGrouping = true;
    qint64 m_contactType = 0;
    QList<DateObj> m_arrayDates;
    qint64 m_indPerson = -1;
    QList<AssignedObj> m_arrayGroups;
    QByteArray m_nsImageData;
    std::optional<QString> m_connectId;
    std::shared_ptr<MailingObj> m_mailing;
    QList<LVObj> m_arrayPhone;
    QList<LVObj> m_arrayEmail;
    QList<LVObj> m_arrayUrl;
    QList<LVObj> m_arrayAddress;
    QList<LVObj> m_arraySocial;
    QList<LVObj> m_arrayIM;
};
