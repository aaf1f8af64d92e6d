#pragma once

#include "contacts/AssignedObj.h"
#include "contacts/CopiedPart.h"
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
#include <utility>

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
    void setPersonId(QString personId) { m_personId = std::move(personId); }
    const std::optional<DateObj> &birthday() const { return m_card.get().birthday; }
    std::optional<DateObj> &birthday() { return m_card.edit().birthday; }
    void setBirthday(const std::optional<DateObj> &birthday) { m_card.edit().birthday = birthday; }
    QString containerId() const { return m_containerId; }
    void setContainerId(QString containerId) { m_containerId = std::move(containerId); }
    // Index of the container's entry in the containers-and-groups model;
    // -1 while none was found.
    qint64 containerInd() const { return m_containerInd; }
    void setContainerInd(qint64 containerInd) { m_containerInd = containerInd; }
    const QStringList &arrayContainer() const { return m_arrayContainer; }
    QStringList &arrayContainer() { return m_arrayContainer; }
    void setArrayContainer(const QStringList &arrayContainer) { m_arrayContainer = arrayContainer; }
    QString sortFirstName() const { return m_sortFirstName; }
    void setSortFirstName(QString sortFirstName) { m_sortFirstName = std::move(sortFirstName); }
    QString sortLastName() const { return m_sortLastName; }
    void setSortLastName(QString sortLastName) { m_sortLastName = std::move(sortLastName); }
    QString displayFirstName() const { return m_displayFirstName; }
    void setDisplayFirstName(QString displayFirstName) { m_displayFirstName = std::move(displayFirstName); }
    QString displayLastName() const { return m_displayLastName; }
    void setDisplayLastName(QString displayLastName) { m_displayLastName = std::move(displayLastName); }
    const NameObj &names() const { return m_names; }
    NameObj &names() { return m_names; }
    void setNames(const NameObj &names) { m_names = names; }
    // Link to another contact, "%@£§-%@£§-%@£§-%@£§-1"; the person card's own.
    QString connect() const { return m_card.get().connect; }
    void setConnect(const QString &connect) { m_card.edit().connect = connect; }
    QString state() const { return m_card.get().state; }
    void setState(const QString &state) { m_card.edit().state = state; }
    QString labelPhone() const { return m_labelPhone; }
    void setLabelPhone(QString labelPhone) { m_labelPhone = std::move(labelPhone); }
    QString labelMail() const { return m_labelMail; }
    void setLabelMail(QString labelMail) { m_labelMail = std::move(labelMail); }
    // False for an entry that is only a company.
    bool isPerson() const { return m_isPerson; }
    void setIsPerson(bool isPerson) { m_isPerson = isPerson; }
    // Age at death; above 0 only for a person who has died.
    qint64 ageDead() const { return m_ageDead; }
    void setAgeDead(qint64 ageDead) { m_ageDead = ageDead; }
    qint64 profilePhoto() const { return m_profilePhoto; }
    void setProfilePhoto(qint64 profilePhoto) { m_profilePhoto = profilePhoto; }
    QImage photo() const { return m_shown.get().photo; }
    void setPhoto(const QImage &photo)
    {
        if (m_shown.isMade() || !photo.isNull())
            m_shown.edit().photo = photo;
    }
    QString valueMail() const { return m_valueMail; }
    void setValueMail(QString valueMail) { m_valueMail = std::move(valueMail); }
    QString valuePhone() const { return m_valuePhone; }
    void setValuePhone(QString valuePhone) { m_valuePhone = std::move(valuePhone); }
    QString searchPhone() const { return m_searchPhone; }
    void setSearchPhone(QString searchPhone) { m_searchPhone = std::move(searchPhone); }
    QString address() const { return m_address; }
    void setAddress(QString address) { m_address = std::move(address); }
    QString notes() const { return m_notes; }
    void setNotes(QString notes) { m_notes = std::move(notes); }
    // The person's container accepts groups.
    bool ssGrouping() const { return m_ssGrouping; }
    void setSsGrouping(bool ssGrouping) { m_ssGrouping = ssGrouping; }
    // 0 in one container, 1 the unified entry of a linked contact, 2 one
    // card of a linked contact.
    qint64 contactType() const { return m_contactType; }
    void setContactType(qint64 contactType) { m_contactType = contactType; }
    const QList<DateObj> &arrayDates() const { return m_card.get().arrayDates; }
    QList<DateObj> &arrayDates() { return m_card.edit().arrayDates; }
    void setArrayDates(const QList<DateObj> &arrayDates) { m_card.edit().arrayDates = arrayDates; }
    qint64 indPerson() const { return m_indPerson; }
    void setIndPerson(qint64 indPerson) { m_indPerson = indPerson; }
    const QList<AssignedObj> &arrayGroups() const { return m_arrayGroups; }
    QList<AssignedObj> &arrayGroups() { return m_arrayGroups; }
    void setArrayGroups(const QList<AssignedObj> &arrayGroups) { m_arrayGroups = arrayGroups; }
    QByteArray nsImageData() const { return m_card.get().nsImageData; }
    void setNsImageData(const QByteArray &nsImageData) { m_card.edit().nsImageData = nsImageData; }
    // Absent until the person card links the record; present but empty
    // counts as linked (see PersonFields::addContainer).
    const std::optional<QString> &connectId() const { return m_shown.get().connectId; }
    void setConnectId(const std::optional<QString> &connectId)
    {
        if (m_shown.isMade() || connectId)
            m_shown.edit().connectId = connectId;
    }
    // Attached while a mailing is reviewed.
    std::shared_ptr<MailingObj> mailing() const { return m_shown.get().mailing; }
    void setMailing(const std::shared_ptr<MailingObj> &mailing)
    {
        if (m_shown.isMade() || mailing)
            m_shown.edit().mailing = mailing;
    }
    const QList<LVObj> &arrayPhone() const { return m_card.get().arrayPhone; }
    QList<LVObj> &arrayPhone() { return m_card.edit().arrayPhone; }
    void setArrayPhone(const QList<LVObj> &arrayPhone) { m_card.edit().arrayPhone = arrayPhone; }
    const QList<LVObj> &arrayEmail() const { return m_card.get().arrayEmail; }
    QList<LVObj> &arrayEmail() { return m_card.edit().arrayEmail; }
    void setArrayEmail(const QList<LVObj> &arrayEmail) { m_card.edit().arrayEmail = arrayEmail; }
    const QList<LVObj> &arrayUrl() const { return m_card.get().arrayUrl; }
    QList<LVObj> &arrayUrl() { return m_card.edit().arrayUrl; }
    void setArrayUrl(const QList<LVObj> &arrayUrl) { m_card.edit().arrayUrl = arrayUrl; }
    const QList<LVObj> &arrayAddress() const { return m_card.get().arrayAddress; }
    QList<LVObj> &arrayAddress() { return m_card.edit().arrayAddress; }
    void setArrayAddress(const QList<LVObj> &arrayAddress) { m_card.edit().arrayAddress = arrayAddress; }
    const QList<LVObj> &arraySocial() const { return m_card.get().arraySocial; }
    QList<LVObj> &arraySocial() { return m_card.edit().arraySocial; }
    void setArraySocial(const QList<LVObj> &arraySocial) { m_card.edit().arraySocial = arraySocial; }
    const QList<LVObj> &arrayIM() const { return m_card.get().arrayIM; }
    QList<LVObj> &arrayIM() { return m_card.edit().arrayIM; }
    void setArrayIM(const QList<LVObj> &arrayIM) { m_card.edit().arrayIM = arrayIM; }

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
    // What only the person card, the card writer and the exports fill: the
    // list's tens of thousands of records never hold any of it, and kept
    // inline it would be nearly half of each record.
    struct CardPart
    {
        std::optional<DateObj> birthday;
        QString connect;
        QString state;
        QList<DateObj> arrayDates;
        QByteArray nsImageData;
        QList<LVObj> arrayPhone;
        QList<LVObj> arrayEmail;
        QList<LVObj> arrayUrl;
        QList<LVObj> arrayAddress;
        QList<LVObj> arraySocial;
        QList<LVObj> arrayIM;
    };
    // What a few records get while they are shown on the card, in a mailing
    // or with their photo; made on the first value that is set.
    struct ShownPart
    {
        QImage photo;
        std::optional<QString> connectId;
        std::shared_ptr<MailingObj> mailing;
    };

    ToolBox *m_toolBox = nullptr;
    qint64 m_nrType = -1;
    QString m_personId;
    QString m_containerId;
    qint64 m_containerInd = -1;
    QStringList m_arrayContainer;
    QString m_sortFirstName;
    QString m_sortLastName;
    QString m_displayFirstName;
    QString m_displayLastName;
    NameObj m_names;
    QString m_labelPhone;
    QString m_labelMail;
    bool m_isPerson = true;
    bool m_ssGrouping = true;
    qint64 m_ageDead = 0;
    qint64 m_profilePhoto = 0;
    QString m_valueMail;
    QString m_valuePhone;
    QString m_searchPhone;
    QString m_address;
    QString m_notes;
    qint64 m_contactType = 0;
    qint64 m_indPerson = -1;
    QList<AssignedObj> m_arrayGroups;
    CopiedPart<ShownPart> m_shown;
    CopiedPart<CardPart> m_card;
};
