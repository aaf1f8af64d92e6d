#pragma once

#include <QString>
#include <optional>

class StoreContact;
struct PostalAddress;

// One row of the contact cache as built from a contact of the store: the
// texts the list shows, sorts and searches. recordText() carries it to the
// writer on the main thread as the 24 fields joined by "£§c-", in the order
// of the members below.
//
// Every value taken from the contact has "£§" removed first: the lists
// inside a field ("£§?" between phone numbers, "£§+" between addresses) and
// the record itself are joined with such separators, and a name or note
// holding one would otherwise split the record or shift its fields.
struct CacheRecord
{
    // 1 insert a new row, 2 rewrite an existing row.
    qint64 mode = 1;
    QString personId;
    QString containerId;
    qint64 profilePhoto = 0;
    QString sortFirstName;
    QString sortLastName;
    QString displayName;
    QString department;
    QString company;
    // 1 for an entry that is only a company.
    qint64 kind = 0;
    QString labelPhone;
    QString valuePhone;
    QString searchPhone;
    QString labelMail;
    QString valueMail;
    QString searchMail;
    QString firstName;
    QString lastName;
    QString nickname;
    QString address;
    QString notes;
    QString hash;
    // 0 in one container, 1 the unified entry of a linked contact, 2 one
    // card of a linked contact.
    qint64 contactType = 0;
    // A new row has none of the program's own groups yet.
    QString vdGroups;

    static constexpr int fieldCount = 24;

    // The contact must carry the cache keys: names, nickname, organisation
    // and department, phones, e-mails, postal addresses, note, image
    // availability and the formatter's keys.
    static CacheRecord build(const StoreContact &contact, const QString &contactId, const QString &containerId,
                             const QString &hash, qint64 contactType, qint64 mode);

    // One postal address as one line: street, "iso-" with the postal code
    // directly after it, city, state, country.
    static QString addressLine(const PostalAddress &address);

    QString recordText() const;
    // The record of a text made by recordText(); none when the text does
    // not have 24 fields or an integer field is no integer.
    static std::optional<CacheRecord> fromRecordText(const QString &text);

    bool operator==(const CacheRecord &) const = default;
};
