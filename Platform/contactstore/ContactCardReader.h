#pragma once

#include "contactstore/StoreContact.h"
#include "contactstore/StoreLabels.h"
#include "contactstore/VCard.h"

#include <QHash>
#include <QStringList>

// Reads the typed fields of a card: names, organisation, dates, labelled
// values, photo, kind, group name and members. The writer uses the same
// entry lists to find the lines behind each value.
class ContactCardReader
{
public:
    // What one card file holds.
    struct Result
    {
        bool isGroup = false;
        QString uid;
        StoreContact contact;        // for a contact card; every key filled, photo included
        QString groupName;           // for a group card
        QStringList memberUids;      // for a group card, as memberUid() gives them
        bool hasPhoto = false;
        quint64 photoFingerprint = 0;
    };

    // One labelled value and the line it came from.
    template <typename T>
    struct Entry
    {
        qsizetype line = -1;
        LabeledValue<T> value;
    };

    // Per-card lookups the entry readers share.
    class Context
    {
    public:
        explicit Context(const VCard &card);
        const VCard &card;
        int version;
        QString labelOf(const VCardLine &line, StoreLabels::Kind kind) const;
        QString isoCountryOf(const VCardLine &line) const;

    private:
        QHash<QString, QString> m_labelByGroup;
        QHash<QString, QString> m_isoByGroup;
    };

    // Without photo bytes the result carries only whether there is a photo
    // and its fingerprint (what the index keeps).
    static Result read(const VCard &card, bool withPhotoBytes = true);

    static QList<Entry<QString>> phoneEntries(const Context &ctx);
    static QList<Entry<QString>> emailEntries(const Context &ctx);
    static QList<Entry<QString>> urlEntries(const Context &ctx);
    static QList<Entry<PostalAddress>> postalEntries(const Context &ctx);
    static QList<Entry<DateComponents>> dateEntries(const Context &ctx);
    static QList<Entry<QString>> relationEntries(const Context &ctx);
    static QList<Entry<SocialProfile>> socialEntries(const Context &ctx);
    static QList<Entry<InstantMessageAddress>> instantMessageEntries(const Context &ctx);

    static PostalAddress postalAddressOf(const VCardLine &line, const Context &ctx);
    static InstantMessageAddress instantMessageOf(const VCardLine &line, int version);
    static SocialProfile socialProfileOf(const VCardLine &line, int version);
    // The birthday line, or -1; a non-Gregorian one is not the birthday.
    static qsizetype birthdayLine(const VCard &card, bool nonGregorian);
    static DateComponents dateOf(const VCardLine &line, int version);

    // The photo line with inline data, or -1.
    static qsizetype photoLine(const VCard &card);
    static QByteArray readPhotoFromFile(const QString &path);

    // A member reference ("urn:uuid:…" or a bare UID) as the UID it names,
    // case-folded: compare it with memberUid() of a UID.
    static QString memberUid(const QString &reference);
    static bool isGroupCard(const VCard &card);

    // Properties that hold instant-message addresses, with their service.
    static QString serviceOfProperty(const QString &upperName);
    static QString schemeOfService(const QString &service);
};
