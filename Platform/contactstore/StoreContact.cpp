#include "contactstore/StoreContact.h"

#include "contactstore/ContactCardReader.h"
#include "contactstore/VCardText.h"

#include <QDataStream>
#include <QIODevice>
#include <QtAlgorithms>

// What few cards have, kept apart and made on first write, so a card
// without them carries one empty pointer instead of their empty fields.
class StoreContactRare : public QSharedData
{
public:
    DateComponents nonGregorianBirthday;
    QList<LabeledValue<DateComponents>> dates;
    // Photo bytes set by a caller (a card's own photo stays in its file).
    QByteArray imageData;
    QList<LabeledValue<QString>> urlAddresses;
    QList<LabeledValue<QString>> contactRelations;
    QList<LabeledValue<SocialProfile>> socialProfiles;
    QList<LabeledValue<InstantMessageAddress>> instantMessageAddresses;
};

// The store keeps one of these for every card it has read, so only what a
// card has takes room: of the fifteen texts a card fills three or four, and
// held inline every empty one took as much as a filled one (the record was
// ~700 bytes, ~14 MB at 20,000 cards).
class StoreContactData : public QSharedData
{
public:
    // A text the card has, by its key's bit. Kept exactly as set (an empty
    // text stays apart from none: the archive tells them apart).
    struct Text
    {
        quint8 bit;
        QString value;
    };

    QString text(ContactKey key) const
    {
        const quint8 bit = bitOf(key);
        for (const Text &t : texts) {
            if (t.bit == bit)
                return t.value;
        }
        return QString();
    }

    void setText(ContactKey key, const QString &value)
    {
        const quint8 bit = bitOf(key);
        for (qsizetype i = 0; i < texts.size(); ++i) {
            if (texts[i].bit != bit)
                continue;
            if (value.isNull())
                texts.removeAt(i);
            else
                texts[i].value = value;
            return;
        }
        if (!value.isNull())
            texts.append(Text{bit, value});
    }

    const StoreContactRare &rareOrEmpty() const
    {
        static const StoreContactRare none;
        return rare ? *rare : none;
    }

    StoreContactRare &rareForWrite()
    {
        if (!rare)
            rare = new StoreContactRare;
        return *rare;
    }

    static quint8 bitOf(ContactKey key) { return quint8(qCountTrailingZeroBits(quint32(key))); }

    QString identifier;
    quint64 revision = 0;
    ContactKeys available = allContactKeysMask();
    ContactKeys modified;
    StoreContact::Type type = StoreContact::Type::Person;
    bool unified = false;
    // The photo: either bytes a caller set (imageHeld, in rare) or where to
    // read them.
    bool imageHeld = false;
    bool hasImage = false;
    QList<Text> texts;
    DateComponents birthday;
    QList<LabeledValue<QString>> phoneNumbers;
    QList<LabeledValue<QString>> emailAddresses;
    QList<LabeledValue<PostalAddress>> postalAddresses;
    QString imageCardPath;
    quint64 imageFingerprint = 0;
    QSharedDataPointer<StoreContactRare> rare;
};

namespace {

constexpr ContactKeys imageKeys()
{
    return ContactKeys(ContactKey::ImageData) | ContactKey::ThumbnailImageData | ContactKey::ImageDataAvailable;
}

QDataStream &operator<<(QDataStream &s, const DateComponents &d)
{
    return s << qint32(d.year) << qint32(d.month) << qint32(d.day) << d.calendar;
}

template <typename T>
void writeList(QDataStream &s, const QList<LabeledValue<T>> &list, void (*writeValue)(QDataStream &, const T &))
{
    s << quint32(list.size());
    for (const auto &lv : list) {
        s << lv.label;
        writeValue(s, lv.value);
    }
}

void writeText(QDataStream &s, const QString &v)
{
    s << v;
}

void writeDate(QDataStream &s, const DateComponents &v)
{
    s << v;
}

void writeAddress(QDataStream &s, const PostalAddress &a)
{
    s << a.street << a.city << a.state << a.postalCode << a.country << a.isoCountryCode;
}

void writeSocial(QDataStream &s, const SocialProfile &p)
{
    s << p.service << p.username << p.urlString << p.userIdentifier;
}

void writeIm(QDataStream &s, const InstantMessageAddress &a)
{
    s << a.service << a.username;
}

} // namespace

StoreContact::StoreContact()
    : d(new StoreContactData)
{
}

StoreContact::StoreContact(const StoreContact &other) = default;
StoreContact &StoreContact::operator=(const StoreContact &other) = default;
StoreContact::~StoreContact() = default;

QString StoreContact::identifier() const { return d->identifier; }
bool StoreContact::isUnified() const { return d->unified; }
ContactKeys StoreContact::availableKeys() const { return d->available; }
bool StoreContact::isKeyAvailable(ContactKey key) const { return d->available.testFlag(key); }
ContactKeys StoreContact::modifiedKeys() const { return d->modified; }

void StoreContact::markModified(ContactKey key)
{
    d->modified |= key;
    d->available |= key;
}

#define VD_TEXT_PROPERTY(getter, setter, field, key)                                                                   \
    QString StoreContact::getter() const { return d->text(ContactKey::key); }                                          \
    void StoreContact::setter(const QString &value)                                                                    \
    {                                                                                                                  \
        d->setText(ContactKey::key, value);                                                                            \
        markModified(ContactKey::key);                                                                                 \
    }

VD_TEXT_PROPERTY(namePrefix, setNamePrefix, namePrefix, NamePrefix)
VD_TEXT_PROPERTY(givenName, setGivenName, givenName, GivenName)
VD_TEXT_PROPERTY(middleName, setMiddleName, middleName, MiddleName)
VD_TEXT_PROPERTY(familyName, setFamilyName, familyName, FamilyName)
VD_TEXT_PROPERTY(previousFamilyName, setPreviousFamilyName, previousFamilyName, PreviousFamilyName)
VD_TEXT_PROPERTY(nameSuffix, setNameSuffix, nameSuffix, NameSuffix)
VD_TEXT_PROPERTY(nickname, setNickname, nickname, Nickname)
VD_TEXT_PROPERTY(phoneticGivenName, setPhoneticGivenName, phoneticGivenName, PhoneticGivenName)
VD_TEXT_PROPERTY(phoneticMiddleName, setPhoneticMiddleName, phoneticMiddleName, PhoneticMiddleName)
VD_TEXT_PROPERTY(phoneticFamilyName, setPhoneticFamilyName, phoneticFamilyName, PhoneticFamilyName)
VD_TEXT_PROPERTY(phoneticOrganizationName, setPhoneticOrganizationName, phoneticOrganizationName,
                 PhoneticOrganizationName)
VD_TEXT_PROPERTY(organizationName, setOrganizationName, organizationName, OrganizationName)
VD_TEXT_PROPERTY(departmentName, setDepartmentName, departmentName, DepartmentName)
VD_TEXT_PROPERTY(jobTitle, setJobTitle, jobTitle, JobTitle)
VD_TEXT_PROPERTY(note, setNote, note, Note)
#undef VD_TEXT_PROPERTY

#define VD_LIST_PROPERTY(type, getter, setter, field, key)                                                             \
    QList<LabeledValue<type>> StoreContact::getter() const { return d->field; }                                       \
    void StoreContact::setter(const QList<LabeledValue<type>> &value)                                                 \
    {                                                                                                                  \
        d->field = value;                                                                                              \
        markModified(ContactKey::key);                                                                                 \
    }

VD_LIST_PROPERTY(QString, phoneNumbers, setPhoneNumbers, phoneNumbers, PhoneNumbers)
VD_LIST_PROPERTY(QString, emailAddresses, setEmailAddresses, emailAddresses, EmailAddresses)
VD_LIST_PROPERTY(PostalAddress, postalAddresses, setPostalAddresses, postalAddresses, PostalAddresses)
#undef VD_LIST_PROPERTY

#define VD_RARE_LIST_PROPERTY(type, getter, setter, field, key)                                                        \
    QList<LabeledValue<type>> StoreContact::getter() const { return d->rareOrEmpty().field; }                         \
    void StoreContact::setter(const QList<LabeledValue<type>> &value)                                                 \
    {                                                                                                                  \
        if (d->rare || !value.isEmpty())                                                                               \
            d->rareForWrite().field = value;                                                                           \
        markModified(ContactKey::key);                                                                                 \
    }

VD_RARE_LIST_PROPERTY(DateComponents, dates, setDates, dates, Dates)
VD_RARE_LIST_PROPERTY(QString, urlAddresses, setUrlAddresses, urlAddresses, UrlAddresses)
VD_RARE_LIST_PROPERTY(QString, contactRelations, setContactRelations, contactRelations, ContactRelations)
VD_RARE_LIST_PROPERTY(SocialProfile, socialProfiles, setSocialProfiles, socialProfiles, SocialProfiles)
VD_RARE_LIST_PROPERTY(InstantMessageAddress, instantMessageAddresses, setInstantMessageAddresses,
                      instantMessageAddresses, InstantMessageAddresses)
#undef VD_RARE_LIST_PROPERTY

StoreContact::Type StoreContact::contactType() const { return d->type; }

void StoreContact::setContactType(Type type)
{
    d->type = type;
    markModified(ContactKey::ContactType);
}

DateComponents StoreContact::birthday() const { return d->birthday; }

void StoreContact::setBirthday(const DateComponents &value)
{
    d->birthday = value;
    markModified(ContactKey::Birthday);
}

DateComponents StoreContact::nonGregorianBirthday() const { return d->rareOrEmpty().nonGregorianBirthday; }

void StoreContact::setNonGregorianBirthday(const DateComponents &value)
{
    if (d->rare || value != DateComponents())
        d->rareForWrite().nonGregorianBirthday = value;
    markModified(ContactKey::NonGregorianBirthday);
}

QByteArray StoreContact::imageData() const
{
    if (!(d->available & (ContactKeys(ContactKey::ImageData) | ContactKey::ThumbnailImageData)))
        return {};
    if (d->imageHeld)
        return d->rareOrEmpty().imageData;
    if (!d->hasImage || d->imageCardPath.isEmpty())
        return {};
    return ContactCardReader::readPhotoFromFile(d->imageCardPath);
}

QByteArray StoreContact::thumbnailImageData() const
{
    return imageData();
}

bool StoreContact::imageDataAvailable() const
{
    if (!(d->available & imageKeys()))
        return false;
    return d->hasImage;
}

void StoreContact::setImageData(const QByteArray &value)
{
    d->rareForWrite().imageData = value;
    d->imageHeld = true;
    d->hasImage = !value.isEmpty();
    d->imageFingerprint = VCardText::imageFingerprint(value);
    d->imageCardPath.clear();
    markModified(ContactKey::ImageData);
}

void StoreContact::setImageSource(const QString &cardPath, quint64 fingerprint)
{
    if (d->rare)
        d->rare->imageData.clear();
    d->imageHeld = false;
    d->hasImage = true;
    d->imageCardPath = cardPath;
    d->imageFingerprint = fingerprint;
}

quint64 StoreContact::imageFingerprint() const
{
    return d->hasImage ? d->imageFingerprint : 0;
}

QString StoreContact::imageCardPath() const
{
    return d->imageCardPath;
}

void StoreContact::setIdentity(const QString &identifier, bool unified)
{
    d->identifier = identifier;
    d->unified = unified;
}

quint64 StoreContact::revision() const
{
    return d->revision;
}

void StoreContact::setRevision(quint64 revision)
{
    d->revision = revision;
}

void StoreContact::clearModified()
{
    d->modified = {};
}

StoreContact StoreContact::withKeys(ContactKeys keys) const
{
    // Built up from an empty contact rather than copied and cleared: most
    // fetches ask for a few keys, and each copied field costs a reference
    // count both ways.
    StoreContact c;
    StoreContactData *x = c.d.data();
    const StoreContactData &o = *d;
    x->identifier = o.identifier;
    x->unified = o.unified;
    x->revision = o.revision;
    x->available = keys;
    x->modified = {};
    const auto keep = [keys](ContactKey k) { return keys.testFlag(k); };
    for (const StoreContactData::Text &t : o.texts) {
        if (keys.testFlag(static_cast<ContactKey>(1u << t.bit)))
            x->texts.append(t);
    }
    if (keep(ContactKey::Birthday)) x->birthday = o.birthday;
    if (keep(ContactKey::ContactType)) x->type = o.type;
    if (keep(ContactKey::PhoneNumbers)) x->phoneNumbers = o.phoneNumbers;
    if (keep(ContactKey::EmailAddresses)) x->emailAddresses = o.emailAddresses;
    if (keep(ContactKey::PostalAddresses)) x->postalAddresses = o.postalAddresses;
    if (keys & imageKeys()) {
        x->imageHeld = o.imageHeld;
        x->hasImage = o.hasImage;
        x->imageCardPath = o.imageCardPath;
        x->imageFingerprint = o.imageFingerprint;
    }
    if (o.rare) {
        const StoreContactRare &r = *o.rare;
        const ContactKeys rareKeys = ContactKeys(ContactKey::NonGregorianBirthday) | ContactKey::Dates
            | ContactKey::UrlAddresses | ContactKey::ContactRelations | ContactKey::SocialProfiles
            | ContactKey::InstantMessageAddresses | imageKeys();
        if (keys & rareKeys) {
            StoreContactRare &y = x->rareForWrite();
            if (keep(ContactKey::NonGregorianBirthday)) y.nonGregorianBirthday = r.nonGregorianBirthday;
            if (keep(ContactKey::Dates)) y.dates = r.dates;
            if (keep(ContactKey::UrlAddresses)) y.urlAddresses = r.urlAddresses;
            if (keep(ContactKey::ContactRelations)) y.contactRelations = r.contactRelations;
            if (keep(ContactKey::SocialProfiles)) y.socialProfiles = r.socialProfiles;
            if (keep(ContactKey::InstantMessageAddresses)) y.instantMessageAddresses = r.instantMessageAddresses;
            if (keys & imageKeys()) y.imageData = r.imageData;
        }
    }
    return c;
}

QByteArray StoreContact::archivedData() const
{
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    s.setVersion(QDataStream::Qt_6_0);
    s.setByteOrder(QDataStream::LittleEndian);
    s << quint32(0x56444331); // format tag, bump when the layout changes
    s << d->identifier << d->unified;
    const ContactKeys keys = d->available;
    for (int bit = 0; bit < 29; ++bit) {
        const auto key = static_cast<ContactKey>(1u << bit);
        if (!keys.testFlag(key))
            continue;
        s << quint8(bit);
        switch (key) {
        case ContactKey::NamePrefix: s << d->text(key); break;
        case ContactKey::GivenName: s << d->text(key); break;
        case ContactKey::MiddleName: s << d->text(key); break;
        case ContactKey::FamilyName: s << d->text(key); break;
        case ContactKey::PreviousFamilyName: s << d->text(key); break;
        case ContactKey::NameSuffix: s << d->text(key); break;
        case ContactKey::Nickname: s << d->text(key); break;
        case ContactKey::PhoneticGivenName: s << d->text(key); break;
        case ContactKey::PhoneticMiddleName: s << d->text(key); break;
        case ContactKey::PhoneticFamilyName: s << d->text(key); break;
        case ContactKey::PhoneticOrganizationName: s << d->text(key); break;
        case ContactKey::OrganizationName: s << d->text(key); break;
        case ContactKey::DepartmentName: s << d->text(key); break;
        case ContactKey::JobTitle: s << d->text(key); break;
        case ContactKey::Birthday: s << d->birthday; break;
        case ContactKey::NonGregorianBirthday: s << d->rareOrEmpty().nonGregorianBirthday; break;
        case ContactKey::Dates: writeList(s, d->rareOrEmpty().dates, writeDate); break;
        case ContactKey::Note: s << d->text(key); break;
        case ContactKey::ImageData:
        case ContactKey::ThumbnailImageData:
        case ContactKey::ImageDataAvailable: s << d->hasImage << quint64(imageFingerprint()); break;
        case ContactKey::ContactType: s << qint32(d->type); break;
        case ContactKey::PhoneNumbers: writeList(s, d->phoneNumbers, writeText); break;
        case ContactKey::EmailAddresses: writeList(s, d->emailAddresses, writeText); break;
        case ContactKey::PostalAddresses: writeList(s, d->postalAddresses, writeAddress); break;
        case ContactKey::UrlAddresses: writeList(s, d->rareOrEmpty().urlAddresses, writeText); break;
        case ContactKey::ContactRelations: writeList(s, d->rareOrEmpty().contactRelations, writeText); break;
        case ContactKey::SocialProfiles: writeList(s, d->rareOrEmpty().socialProfiles, writeSocial); break;
        case ContactKey::InstantMessageAddresses: writeList(s, d->rareOrEmpty().instantMessageAddresses, writeIm); break;
        }
    }
    return bytes;
}
