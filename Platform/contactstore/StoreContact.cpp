/*
 * Holds a contact's fields in a shared data object and turns them into two separate byte forms.
 * Field setters store a value and mark its key as modified and available; identity, revision and
 * the source of a stored photo are set without marks. withKeys() copies out the part a fetch asks
 * for. archivedData() writes the available keys in a fixed order, fit for hashing. packed() and
 * fromPacked() keep a contact in little memory and read back the wanted keys; identifier, unified
 * flag, revision and modified keys are not in those bytes, so the caller has to keep them.
 */
#include "contactstore/StoreContact.h"

#include "contactstore/ContactCardReader.h"
#include "contactstore/StoreLabels.h"
#include "contactstore/VCardText.h"

#include <QDataStream>
#include <QIODevice>
#include <QtAlgorithms>

#include <algorithm>
#include <cstring>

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
        // The bit's number as bitOf() gives it, not the mask.
        quint8 bit;
        QString value;
    };

    // Searches the short list from the front; a text the card lacks comes back null, not empty.
    QString text(ContactKey key) const
    {
        const quint8 bit = bitOf(key);
        for (const Text &t : texts) {
            if (t.bit == bit)
                return t.value;
        }
        return QString();
    }

    // Keeps one entry per key: an existing entry is replaced, or removed when the value is null,
    // and a new one is appended only for a non-null value.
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

    // For readers: cards without a rare part share one empty object, so getters need no null check
    // and allocate nothing.
    const StoreContactRare &rareOrEmpty() const
    {
        static const StoreContactRare none;
        return rare ? *rare : none;
    }

    // For setters: makes the rare part when it is missing. Dereferencing the non-const pointer
    // also detaches it, so a copy of the contact that shares the same rare part keeps its old
    // values.
    StoreContactRare &rareForWrite()
    {
        if (!rare)
            rare = new StoreContactRare;
        return *rare;
    }

    // Expects a key with a single bit set: 1u << 5 gives 5. withKeys() and fromPacked() shift 1u
    // by the number to get the key back.
    static quint8 bitOf(ContactKey key) { return quint8(qCountTrailingZeroBits(quint32(key))); }

    QString identifier;
    // Copied by withKeys(), but written by neither archivedData() nor packed().
    quint64 revision = 0;
    // A newly built contact has all keys available; withKeys() and fromPacked() replace this by
    // the keys asked for.
    ContactKeys available = allContactKeysMask();
    ContactKeys modified;
    StoreContact::Type type = StoreContact::Type::Person;
    bool unified = false;
    // The photo: either bytes a caller set (imageHeld, in rare) or where to
    // read them.
    bool imageHeld = false;
    // Kept for both photo sources, so imageDataAvailable() can answer without opening the card
    // file.
    bool hasImage = false;
    // In the order the texts were first set, not in key order; archivedData() looks them up by
    // key, so this order does not reach the archive.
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

// The three photo keys work as one group: asking for one of them brings all the photo's fields
// along in withKeys() and fromPacked().
constexpr ContactKeys imageKeys()
{
    return ContactKeys(ContactKey::ImageData) | ContactKey::ThumbnailImageData | ContactKey::ImageDataAvailable;
}

// Fixed 32-bit widths keep the archive the same whatever the size of int.
QDataStream &operator<<(QDataStream &s, const DateComponents &d)
{
    return s << qint32(d.year) << qint32(d.month) << qint32(d.day) << d.calendar;
}

// The count goes first, so the end of a list cannot be confused with the start of the next field;
// an empty list is a count of 0.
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

// The order of these fields is part of the archive layout, so a change here calls for a new format
// tag in archivedData().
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

// Setting a value also makes its key available: a contact fetched without its note can be given
// one, and archivedData() then includes it.
void StoreContact::markModified(ContactKey key)
{
    d->modified |= key;
    d->available |= key;
}

// The getter does not check availability, so a text left out by withKeys() reads as null, just
// like one the card lacks; isKeyAvailable() tells the two apart. Setting null removes the text but
// still marks the key, so a removal counts as a change.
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
    // A default value makes no rare part where none exists, but overwrites the old value where one
    // does, so clearing the date takes effect.
    if (d->rare || value != DateComponents())
        d->rareForWrite().nonGregorianBirthday = value;
    markModified(ContactKey::NonGregorianBirthday);
}

// Gives the bytes set by a caller if they are held, else reads the photo from the card file.
// Nothing read is kept in the contact, so each such call asks the reader again.
QByteArray StoreContact::imageData() const
{
    // ImageDataAvailable alone is not enough: it allows the yes or no of imageDataAvailable(), not
    // the bytes.
    if (!(d->available & (ContactKeys(ContactKey::ImageData) | ContactKey::ThumbnailImageData)))
        return {};
    // Checked before hasImage: a photo cleared by setImageData() is held too, as empty bytes, and
    // must not fall through to a file.
    if (d->imageHeld)
        return d->rareOrEmpty().imageData;
    if (!d->hasImage || d->imageCardPath.isEmpty())
        return {};
    return ContactCardReader::readPhotoFromFile(d->imageCardPath);
}

// The same bytes as the full photo; no smaller version is made.
QByteArray StoreContact::thumbnailImageData() const
{
    return imageData();
}

// One of the three photo keys is enough, and no file is opened.
bool StoreContact::imageDataAvailable() const
{
    if (!(d->available & imageKeys()))
        return false;
    return d->hasImage;
}

// Empty bytes mean no photo: hasImage becomes false while imageHeld stays true. The card path is
// dropped so that the earlier photo is not read again. Of the three photo keys only ImageData is
// marked.
void StoreContact::setImageData(const QByteArray &value)
{
    d->rareForWrite().imageData = value;
    d->imageHeld = true;
    d->hasImage = !value.isEmpty();
    d->imageFingerprint = VCardText::imageFingerprint(value);
    d->imageCardPath.clear();
    markModified(ContactKey::ImageData);
}

// Points to a photo in a card file without reading it. It marks no key as modified or available,
// so the call does not count as a change to the contact.
void StoreContact::setImageSource(const QString &cardPath, quint64 fingerprint)
{
    // Bytes set earlier would stay in memory unused once imageHeld is off. The check avoids making
    // a rare part just to clear it.
    if (d->rare)
        d->rare->imageData.clear();
    d->imageHeld = false;
    d->hasImage = true;
    d->imageCardPath = cardPath;
    d->imageFingerprint = fingerprint;
}

// Zero stands for no photo, even while a fingerprint computed from empty bytes is still stored.
quint64 StoreContact::imageFingerprint() const
{
    return d->hasImage ? d->imageFingerprint : 0;
}

QString StoreContact::imageCardPath() const
{
    return d->imageCardPath;
}

// Identifier and unified flag have no keys, so nothing is marked as modified.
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
    // Set to what was asked for, not to what the source had: a key the source lacks counts as
    // available with an empty field.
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
    // Copied together whichever photo key was asked for, since imageData() needs the flags as well
    // as the path.
    if (keys & imageKeys()) {
        x->imageHeld = o.imageHeld;
        x->hasImage = o.hasImage;
        x->imageCardPath = o.imageCardPath;
        x->imageFingerprint = o.imageFingerprint;
    }
    if (o.rare) {
        const StoreContactRare &r = *o.rare;
        // The keys whose values live in the rare part. A new rare field must be added here too, or
        // it is lost when it is asked for alone.
        const ContactKeys rareKeys = ContactKeys(ContactKey::NonGregorianBirthday) | ContactKey::Dates
            | ContactKey::UrlAddresses | ContactKey::ContactRelations | ContactKey::SocialProfiles
            | ContactKey::InstantMessageAddresses | imageKeys();
        // A fetch for names and phone numbers makes no rare part, even when the source has one.
        if (keys & rareKeys) {
            StoreContactRare &y = x->rareForWrite();
            if (keep(ContactKey::NonGregorianBirthday)) y.nonGregorianBirthday = r.nonGregorianBirthday;
            if (keep(ContactKey::Dates)) y.dates = r.dates;
            if (keep(ContactKey::UrlAddresses)) y.urlAddresses = r.urlAddresses;
            if (keep(ContactKey::ContactRelations)) y.contactRelations = r.contactRelations;
            if (keep(ContactKey::SocialProfiles)) y.socialProfiles = r.socialProfiles;
            if (keep(ContactKey::InstantMessageAddresses)) y.instantMessageAddresses = r.instantMessageAddresses;
            // Has to follow the imageHeld copied above; without the bytes imageData() would return
            // nothing although hasImage reports a photo.
            if (keys & imageKeys()) y.imageData = r.imageData;
        }
    }
    return c;
}

QByteArray StoreContact::archivedData() const
{
    // Most contacts take under a kilobyte: grown from nothing, the bytes
    // were copied several times for each contact a caching hashes.
    QByteArray bytes;
    bytes.reserve(1024);
    QDataStream s(&bytes, QIODevice::WriteOnly);
    // Version and byte order are fixed so that the encoding does not follow the defaults of the Qt
    // in use.
    s.setVersion(QDataStream::Qt_6_0);
    s.setByteOrder(QDataStream::LittleEndian);
    s << quint32(0x56444331); // format tag, bump when the layout changes
    // Written whatever keys are available, so contacts with equal fields but different identifiers
    // give different bytes. Revision and modified keys are not written and make no difference.
    s << d->identifier << d->unified;
    const ContactKeys keys = d->available;
    // Going by bit number makes the result independent of the order in which fields were set. The
    // loop reaches bits 0 to 28; a key above them needs a higher bound as well as its own case.
    for (int bit = 0; bit < 29; ++bit) {
        const auto key = static_cast<ContactKey>(1u << bit);
        // An unavailable key leaves no trace, whereas an available but empty field is written with
        // its bit, so the two give different bytes.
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
        // A card without a rare part writes the same bytes here as one whose rare part holds the
        // default.
        case ContactKey::NonGregorianBirthday: s << d->rareOrEmpty().nonGregorianBirthday; break;
        case ContactKey::Dates: writeList(s, d->rareOrEmpty().dates, writeDate); break;
        case ContactKey::Note: s << d->text(key); break;
        // The fingerprint stands for the photo's bytes, so a photo with another fingerprint
        // changes the archive without a file being read. Each available photo key writes this same
        // pair.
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

namespace {

// The packed form: a header (available keys, type, image flags, which
// fields follow), then each present field in a fixed order. Numbers are
// variable-length; a text is its length and kind (absent, Latin-1 or
// UTF-16) followed by its characters, so most texts take a byte per
// character and an empty text stays apart from an absent one.
enum PackedField : quint32 {
    // Each bit says that a field follows; an empty field costs no more than its clear bit. With
    // texts and phone numbers alone the set is 1 + 4 = 5.
    PackedTexts = 1u << 0,
    PackedBirthday = 1u << 1,
    PackedPhones = 1u << 2,
    PackedEmails = 1u << 3,
    PackedPostal = 1u << 4,
    PackedImagePath = 1u << 5,
    PackedFingerprint = 1u << 6,
    PackedNonGregorian = 1u << 7,
    PackedDates = 1u << 8,
    PackedUrls = 1u << 9,
    PackedRelations = 1u << 10,
    PackedSocial = 1u << 11,
    PackedIm = 1u << 12,
    PackedImageData = 1u << 13,
};

// Combined into one header number: a photo with held bytes gives 1 + 2 = 3, one in a card file 1,
// and a photo cleared by a caller 2.
enum : quint8 { ImageFlagHas = 1, ImageFlagHeld = 2 };

// The keys whose values sit in the text list; fromPacked() reserves room for that list only when
// one of them is wanted.
constexpr ContactKeys textKeys()
{
    return ContactKeys(ContactKey::NamePrefix) | ContactKey::GivenName | ContactKey::MiddleName
           | ContactKey::FamilyName | ContactKey::PreviousFamilyName | ContactKey::NameSuffix | ContactKey::Nickname
           | ContactKey::PhoneticGivenName | ContactKey::PhoneticMiddleName | ContactKey::PhoneticFamilyName
           | ContactKey::PhoneticOrganizationName | ContactKey::OrganizationName | ContactKey::DepartmentName
           | ContactKey::JobTitle | ContactKey::Note;
}
// The low two bits of a text's head, with the length above them. An absent text is the head 0 and
// an empty one the head 1, a single byte each.
enum : quint64 { TextAbsent = 0, TextLatin1 = 1, TextUtf16 = 2 };

class Packer
{
public:
    QByteArray bytes;

    // Writes seven bits per byte, lowest first, with the high bit set while more follow. 300
    // becomes 0xAC 0x02: its low seven bits are 0x2C, marked with 0x80, and 300 >> 7 leaves 2.
    // Values below 128 take one byte, the largest 64-bit ones ten.
    void number(quint64 v)
    {
        while (v >= 0x80) {
            bytes.append(char(v | 0x80));
            v >>= 7;
        }
        bytes.append(char(v));
    }
    // Folds the sign into the lowest bit, so 0, -1, 1, -2 become 0, 1, 2, 3. Cast straight to
    // unsigned, a small negative value would take ten bytes.
    void signedNumber(qint64 v) { number((quint64(v) << 1) ^ quint64(v >> 63)); }

    void text(const QString &s)
    {
        // Tested before the size, since null and empty texts both have size 0.
        if (s.isNull()) {
            number(TextAbsent);
            return;
        }
        const qsizetype n = s.size();
        const auto *u = reinterpret_cast<const char16_t *>(s.utf16());
        // True for an empty text as well, which is therefore written as Latin-1 of length 0.
        const bool latin1 = std::all_of(u, u + n, [](char16_t c) { return c < 0x100; });
        // For "Ana" this is (3 << 2) | 1 = 13, followed by three bytes. For UTF-16 the length
        // counts code units, not bytes.
        number((quint64(n) << 2) | (latin1 ? TextLatin1 : TextUtf16));
        if (latin1) {
            const qsizetype at = bytes.size();
            bytes.resize(at + n);
            for (qsizetype i = 0; i < n; ++i)
                bytes[at + i] = char(u[i]);
        } else {
            // The units go out in the machine's own byte order, and Unpacker::text() copies them
            // back the same way.
            bytes.append(reinterpret_cast<const char *>(u), n * 2);
        }
    }
    void data(const QByteArray &b)
    {
        // Bit 0 says that there is data, the size stands above it: null gives 0, empty bytes 1,
        // three bytes (3 << 1) | 1 = 7.
        number(b.isNull() ? 0 : (quint64(b.size()) << 1) | 1);
        bytes.append(b);
    }
    void date(const DateComponents &d)
    {
        signedNumber(d.year);
        signedNumber(d.month);
        signedNumber(d.day);
        text(d.calendar);
    }
    // These overloads let list() write entries of different types. Each has a partner in Unpacker
    // that must read the same parts in the same order.
    void value(const QString &s) { text(s); }
    void value(const DateComponents &d) { date(d); }
    void value(const PostalAddress &a)
    {
        text(a.street);
        text(a.city);
        text(a.state);
        text(a.postalCode);
        text(a.country);
        text(a.isoCountryCode);
    }
    void value(const SocialProfile &p)
    {
        text(p.service);
        text(p.username);
        text(p.urlString);
        text(p.userIdentifier);
    }
    void value(const InstantMessageAddress &a)
    {
        text(a.service);
        text(a.username);
    }
    template <typename T>
    void list(const QList<LabeledValue<T>> &l)
    {
        // Only the number of entries is stored, not their size in bytes, so a reader walks through
        // an unwanted list entry by entry.
        number(quint64(l.size()));
        for (const auto &lv : l) {
            text(lv.label);
            value(lv.value);
        }
    }
};

// Reads what Packer wrote; with keep false a field is passed over without
// building its values.
class Unpacker
{
public:
    // Keeps pointers into the bytes, not a copy, so the array must stay alive and unchanged while
    // it is read.
    Unpacker(const QByteArray &b)
        : p(reinterpret_cast<const uchar *>(b.constData()))
        , end(p + b.size())
    {
    }

    quint64 number()
    {
        quint64 v = 0;
        // Stops at the end of the bytes or after ten groups of seven bits; with no bytes left the
        // result is 0. Reading 0xAC 0x02 gives 0x2C + (2 << 7) = 300.
        for (int shift = 0; p < end && shift < 64; shift += 7) {
            const uchar c = *p++;
            v |= quint64(c & 0x7f) << shift;
            if (!(c & 0x80))
                break;
        }
        return v;
    }
    qint64 signedNumber()
    {
        const quint64 v = number();
        // Undoes the folding of Packer::signedNumber(): 3 gives 1 ^ -1 = -2, and 4 gives 2 ^ 0 =
        // 2.
        return qint64(v >> 1) ^ -qint64(v & 1);
    }
    QString text(bool keep = true)
    {
        const quint64 head = number();
        const quint64 kind = head & 3;
        if (kind == TextAbsent)
            return QString();
        const qsizetype n = qsizetype(head >> 2);
        const qsizetype size = kind == TextLatin1 ? n : n * 2;
        // Taken before keep is looked at, so that the position moves past an unwanted text too.
        const uchar *at = take(size);
        if (!keep || !at)
            return QString();
        // An empty text has to come back non-null, or it would turn into an absent one.
        if (n == 0)
            return QString(QLatin1StringView("", qsizetype(0)));
        if (kind == TextLatin1)
            return QString::fromLatin1(reinterpret_cast<const char *>(at), n);
        QString s(n, Qt::Uninitialized);
        // Copied as bytes, because the units may start at an odd address after the variable-length
        // numbers.
        memcpy(s.data(), at, size_t(size));
        return s;
    }
    // A label is most often one of the common keys; those are handed out as
    // the keys themselves, which take no memory of their own, so that whoever
    // keeps a fetched contact's labels holds no copy of them per contact.
    QString label(bool keep)
    {
        // Fetched once; the labels returned below share the memory of these strings.
        static const QStringList keys = StoreLabels::allKeys();
        // Remembered because the head is read here only to look: without a match, text() must
        // start at the head again.
        const uchar *start = p;
        const quint64 head = number();
        const qsizetype n = qsizetype(head >> 2);
        // The length is checked first, so that the comparison stays within the bytes left. UTF-16
        // labels and unwanted ones go straight to text().
        if (keep && (head & 3) == TextLatin1 && n >= 0 && n <= end - p) {
            const QLatin1StringView bytes(reinterpret_cast<const char *>(p), n);
            for (const QString &key : keys) {
                if (key == bytes) {
                    p += n;
                    return key;
                }
            }
        }
        p = start;
        return text(keep);
    }
    QByteArray data(bool keep = true)
    {
        const quint64 head = number();
        if (!(head & 1))
            return QByteArray();
        const qsizetype n = qsizetype(head >> 1);
        const uchar *at = take(n);
        if (!keep || !at)
            return QByteArray();
        // An empty array is made from a literal, since a default one would be null and read as
        // absent.
        return n == 0 ? QByteArray("") : QByteArray(reinterpret_cast<const char *>(at), n);
    }
    DateComponents date(bool keep = true)
    {
        DateComponents d;
        // The numbers are read even when the date is not wanted, to reach the field after it.
        d.year = int(signedNumber());
        d.month = int(signedNumber());
        d.day = int(signedNumber());
        d.calendar = text(keep);
        return keep ? d : DateComponents();
    }
    // With keep false these still read each part in turn, since a part's length is known only from
    // its own head.
    void value(QString &s, bool keep) { s = text(keep); }
    void value(DateComponents &d, bool keep) { d = date(keep); }
    void value(PostalAddress &a, bool keep)
    {
        a.street = text(keep);
        a.city = text(keep);
        a.state = text(keep);
        a.postalCode = text(keep);
        a.country = text(keep);
        a.isoCountryCode = text(keep);
    }
    void value(SocialProfile &v, bool keep)
    {
        v.service = text(keep);
        v.username = text(keep);
        v.urlString = text(keep);
        v.userIdentifier = text(keep);
    }
    void value(InstantMessageAddress &a, bool keep)
    {
        a.service = text(keep);
        a.username = text(keep);
    }
    template <typename T>
    void list(QList<LabeledValue<T>> &l, bool keep)
    {
        const quint64 n = number();
        // An entry takes at least two bytes, one for its label and one for its value, so the bytes
        // left are a sufficient cap when the count is too large.
        if (keep)
            l.reserve(qsizetype(std::min<quint64>(n, quint64(end - p))));
        // Also ends when the bytes run out, whatever the count says.
        for (quint64 i = 0; i < n && p < end; ++i) {
            LabeledValue<T> lv;
            lv.label = label(keep);
            value(lv.value, keep);
            if (keep)
                l.append(std::move(lv));
        }
    }

private:
    // The next size bytes, or null when fewer are left.
    const uchar *take(qsizetype size)
    {
        // Jumping to the end makes later numbers read as 0 and later lists stop, instead of going
        // on from the middle of a field.
        if (size < 0 || end - p < size) {
            p = end;
            return nullptr;
        }
        const uchar *at = p;
        p += size;
        return at;
    }

    const uchar *p;
    const uchar *end;
};

} // namespace

QByteArray StoreContact::packed() const
{
    const StoreContactData &o = *d;
    const StoreContactRare &r = o.rareOrEmpty();
    // Collects which fields hold something. It is written ahead of them, so it has to be complete
    // before the first one goes out.
    quint32 fields = 0;
    const auto mark = [&fields](bool present, PackedField f) {
        if (present)
            fields |= f;
    };
    mark(!o.texts.isEmpty(), PackedTexts);
    mark(o.birthday != DateComponents(), PackedBirthday);
    mark(!o.phoneNumbers.isEmpty(), PackedPhones);
    mark(!o.emailAddresses.isEmpty(), PackedEmails);
    mark(!o.postalAddresses.isEmpty(), PackedPostal);
    // Tested for null, not for empty, like the photo bytes below, so that an empty but set value
    // is written as well.
    mark(!o.imageCardPath.isNull(), PackedImagePath);
    mark(o.imageFingerprint != 0, PackedFingerprint);
    mark(r.nonGregorianBirthday != DateComponents(), PackedNonGregorian);
    mark(!r.dates.isEmpty(), PackedDates);
    mark(!r.urlAddresses.isEmpty(), PackedUrls);
    mark(!r.contactRelations.isEmpty(), PackedRelations);
    mark(!r.socialProfiles.isEmpty(), PackedSocial);
    mark(!r.instantMessageAddresses.isEmpty(), PackedIm);
    mark(!r.imageData.isNull(), PackedImageData);

    Packer w;
    w.number(o.available.toInt());
    w.number(quint64(o.type));
    w.number((o.hasImage ? ImageFlagHas : 0) | (o.imageHeld ? ImageFlagHeld : 0));
    w.number(fields);
    // From here on the order must match fromPacked(): fields carry no names, so a swap on one side
    // would make the other read one field as another.
    if (fields & PackedTexts) {
        w.number(quint64(o.texts.size()));
        for (const StoreContactData::Text &t : o.texts) {
            w.number(t.bit);
            w.text(t.value);
        }
    }
    if (fields & PackedBirthday)
        w.date(o.birthday);
    if (fields & PackedPhones)
        w.list(o.phoneNumbers);
    if (fields & PackedEmails)
        w.list(o.emailAddresses);
    if (fields & PackedPostal)
        w.list(o.postalAddresses);
    if (fields & PackedImagePath)
        w.text(o.imageCardPath);
    if (fields & PackedFingerprint)
        w.number(o.imageFingerprint);
    if (fields & PackedNonGregorian)
        w.date(r.nonGregorianBirthday);
    if (fields & PackedDates)
        w.list(r.dates);
    if (fields & PackedUrls)
        w.list(r.urlAddresses);
    if (fields & PackedRelations)
        w.list(r.contactRelations);
    if (fields & PackedSocial)
        w.list(r.socialProfiles);
    if (fields & PackedIm)
        w.list(r.instantMessageAddresses);
    if (fields & PackedImageData)
        w.data(r.imageData);
    // Gives back the room the array reserved while growing, which would otherwise stay taken as
    // long as the bytes are kept.
    w.bytes.squeeze();
    return w.bytes;
}

// Rebuilds a contact with the fields of the given keys and passes over the others. The result has
// no identifier or revision and is not unified until the caller sets them.
StoreContact StoreContact::fromPacked(const QByteArray &packed, ContactKeys keys)
{
    StoreContact c;
    StoreContactData *x = c.d.data();
    x->available = keys;
    x->modified = {};
    Unpacker in(packed);
    in.number(); // the keys the packed contact had: every fetch names its own
    const auto type = StoreContact::Type(in.number());
    const quint64 imageFlags = in.number();
    const quint64 fields = in.number();
    const auto keep = [keys](ContactKey k) { return keys.testFlag(k); };
    const bool image = bool(keys & imageKeys());
    if (keep(ContactKey::ContactType))
        x->type = type;
    if (image) {
        x->hasImage = imageFlags & ImageFlagHas;
        x->imageHeld = imageFlags & ImageFlagHeld;
    }
    if (fields & PackedTexts) {
        const quint64 n = in.number();
        // A set of 32 key bits can need at most 32 texts, so the reservation is capped there
        // whatever count the bytes give.
        if (keys & textKeys())
            x->texts.reserve(qsizetype(std::min<quint64>(n, 32)));
        for (quint64 i = 0; i < n; ++i) {
            const auto bit = quint8(in.number());
            const bool wanted = keys.testFlag(static_cast<ContactKey>(1u << bit));
            // An unwanted text is read as well, because the next entry starts only after its
            // characters.
            QString value = in.text(wanted);
            if (wanted)
                x->texts.append(StoreContactData::Text{bit, std::move(value)});
        }
    }
    // An unwanted date comes back as the default, which is what the new contact already has.
    if (fields & PackedBirthday)
        x->birthday = in.date(keep(ContactKey::Birthday));
    if (fields & PackedPhones)
        in.list(x->phoneNumbers, keep(ContactKey::PhoneNumbers));
    if (fields & PackedEmails)
        in.list(x->emailAddresses, keep(ContactKey::EmailAddresses));
    if (fields & PackedPostal)
        in.list(x->postalAddresses, keep(ContactKey::PostalAddresses));
    if (fields & PackedImagePath)
        x->imageCardPath = in.text(image);
    if (fields & PackedFingerprint) {
        // Read before the check, since the number has to be passed over in either case.
        const quint64 fingerprint = in.number();
        if (image)
            x->imageFingerprint = fingerprint;
    }
    const quint64 rareFields = PackedNonGregorian | PackedDates | PackedUrls | PackedRelations | PackedSocial
                               | PackedIm | PackedImageData;
    // Rare fields come last, so a contact with none of them is complete here and keeps its null
    // pointer.
    if (!(fields & rareFields))
        return c;
    // Filled apart from the contact, as it is not known until the end whether a wanted rare field
    // holds anything.
    QSharedDataPointer<StoreContactRare> rare(new StoreContactRare);
    StoreContactRare &r = *rare;
    if (fields & PackedNonGregorian)
        r.nonGregorianBirthday = in.date(keep(ContactKey::NonGregorianBirthday));
    if (fields & PackedDates)
        in.list(r.dates, keep(ContactKey::Dates));
    if (fields & PackedUrls)
        in.list(r.urlAddresses, keep(ContactKey::UrlAddresses));
    if (fields & PackedRelations)
        in.list(r.contactRelations, keep(ContactKey::ContactRelations));
    if (fields & PackedSocial)
        in.list(r.socialProfiles, keep(ContactKey::SocialProfiles));
    if (fields & PackedIm)
        in.list(r.instantMessageAddresses, keep(ContactKey::InstantMessageAddresses));
    if (fields & PackedImageData)
        r.imageData = in.data(image);
    // Attached only when something was kept: a contact with dates that is fetched for its name
    // alone stays without a rare part.
    if (r.nonGregorianBirthday != DateComponents() || !r.dates.isEmpty() || !r.urlAddresses.isEmpty()
        || !r.contactRelations.isEmpty() || !r.socialProfiles.isEmpty() || !r.instantMessageAddresses.isEmpty()
        || !r.imageData.isNull())
        x->rare = rare;
    return c;
}
