#pragma once

#include "contactstore/ContactKey.h"
#include "contactstore/DateComponents.h"
#include "contactstore/InstantMessageAddress.h"
#include "contactstore/LabeledValue.h"
#include "contactstore/PostalAddress.h"
#include "contactstore/SocialProfile.h"

#include <QByteArray>
#include <QList>
#include <QSharedDataPointer>
#include <QString>
#include <memory>

class StoreContactData;

// One contact as the store hands it out: a value, cheap to copy. A fetched
// contact carries only the keys that were asked for (the others read empty)
// and remembers whether it is a unified contact (all linked cards) or one
// individual card. Setters record which keys changed, so that saving it
// writes only those and leaves everything else of the stored cards alone.
// A default-constructed contact is a new contact with every key available.
class StoreContact
{
public:
    enum class Type { Person = 0, Organization = 1 };

    StoreContact();
    StoreContact(const StoreContact &other);
    StoreContact &operator=(const StoreContact &other);
    ~StoreContact();

    QString identifier() const;
    bool isUnified() const;
    ContactKeys availableKeys() const;
    bool isKeyAvailable(ContactKey key) const;
    ContactKeys modifiedKeys() const;

    Type contactType() const;
    void setContactType(Type type);

    QString namePrefix() const;
    void setNamePrefix(const QString &value);
    QString givenName() const;
    void setGivenName(const QString &value);
    QString middleName() const;
    void setMiddleName(const QString &value);
    QString familyName() const;
    void setFamilyName(const QString &value);
    QString previousFamilyName() const;
    void setPreviousFamilyName(const QString &value);
    QString nameSuffix() const;
    void setNameSuffix(const QString &value);
    QString nickname() const;
    void setNickname(const QString &value);
    QString phoneticGivenName() const;
    void setPhoneticGivenName(const QString &value);
    QString phoneticMiddleName() const;
    void setPhoneticMiddleName(const QString &value);
    QString phoneticFamilyName() const;
    void setPhoneticFamilyName(const QString &value);
    QString phoneticOrganizationName() const;
    void setPhoneticOrganizationName(const QString &value);
    QString organizationName() const;
    void setOrganizationName(const QString &value);
    QString departmentName() const;
    void setDepartmentName(const QString &value);
    QString jobTitle() const;
    void setJobTitle(const QString &value);
    QString note() const;
    void setNote(const QString &value);

    // An invalid date means no birthday.
    DateComponents birthday() const;
    void setBirthday(const DateComponents &value);
    DateComponents nonGregorianBirthday() const;
    void setNonGregorianBirthday(const DateComponents &value);
    QList<LabeledValue<DateComponents>> dates() const;
    void setDates(const QList<LabeledValue<DateComponents>> &value);

    // The photo is read from its card only when asked for, so that the
    // index holds no image data. Cards have one photo, which serves as the
    // thumbnail too.
    QByteArray imageData() const;
    QByteArray thumbnailImageData() const;
    bool imageDataAvailable() const;
    // Empty data removes the photo.
    void setImageData(const QByteArray &value);

    QList<LabeledValue<QString>> phoneNumbers() const;
    void setPhoneNumbers(const QList<LabeledValue<QString>> &value);
    QList<LabeledValue<QString>> emailAddresses() const;
    void setEmailAddresses(const QList<LabeledValue<QString>> &value);
    QList<LabeledValue<QString>> urlAddresses() const;
    void setUrlAddresses(const QList<LabeledValue<QString>> &value);
    QList<LabeledValue<PostalAddress>> postalAddresses() const;
    void setPostalAddresses(const QList<LabeledValue<PostalAddress>> &value);
    // Related names: the value is the related person's name.
    QList<LabeledValue<QString>> contactRelations() const;
    void setContactRelations(const QList<LabeledValue<QString>> &value);
    QList<LabeledValue<SocialProfile>> socialProfiles() const;
    void setSocialProfiles(const QList<LabeledValue<SocialProfile>> &value);
    QList<LabeledValue<InstantMessageAddress>> instantMessageAddresses() const;
    void setInstantMessageAddresses(const QList<LabeledValue<InstantMessageAddress>> &value);

    // A deterministic serialisation of the identifier and every available
    // key, in a fixed order, for content hashes. The photo enters as a
    // fingerprint of its bytes, so hashing never reads image files.
    QByteArray archivedData() const;

    // The store's revision of what this contact was fetched from (see
    // ContactRevision); 0 for a contact the store did not hand out. Not part
    // of the archive: it says which state was read, not what it holds.
    quint64 revision() const;

    // Used by the store.
    void setIdentity(const QString &identifier, bool unified);
    void setRevision(quint64 revision);
    StoreContact withKeys(ContactKeys keys) const;
    // The store keeps every card's contact in this compact form (one block
    // of a few hundred bytes instead of a record with a block for each text
    // and list) and builds a value from it for every fetch. Identity,
    // revision and modified keys are not part of it.
    QByteArray packed() const;
    // The packed contact with only the given keys, like withKeys.
    static StoreContact fromPacked(const QByteArray &packed, ContactKeys keys);
    void clearModified();
    void setImageSource(const QString &cardPath, quint64 fingerprint);
    quint64 imageFingerprint() const;
    QString imageCardPath() const;

private:
    void markModified(ContactKey key);
    QSharedDataPointer<StoreContactData> d;
};
