#pragma once

#include "export/ExportMailingObj.h"
#include "export/ExportTextMap.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// One postal address of a record; every part is a text, empty when absent.
struct ExportAddress
{
    QString street;
    QString city;
    QString zip;
    QString state;
    QString country;
    QString countryCode;
    // The whole address as the formatter writes it, lines separated by "\n".
    QString formatted;
    // The label as stored, or the localised "address" for none.
    QString label;

    // The part named by an address part key ("Street", "formatted", ...).
    QString part(const QString &key) const;
    bool operator==(const ExportAddress &) const = default;
};

struct ExportSocial
{
    QString service;
    QString username;
    bool operator==(const ExportSocial &) const = default;
};

// A contact flattened for export or print: values by field key, holding only
// what the chosen fields ask for.
//
// Single values are texts: names, notes, "source", "groups", the first phone,
// e-mail, URL or instant-message value under a standard label (export),
// dates as "YYYY-MM-DD£§-<formatted>", and the overflow texts
// "extended-phone", "extended-mail", "extended-url", "extended-im",
// "extended-date" (entries "<label>£§-<value>" joined by "£§+"). A print
// record keeps every value under a standard label in valueLists instead.
// Postal addresses, social profiles and the mailing addresses have their
// own members.
class ExportRecord
{
public:
    ExportTextMap texts;
    ExportKeyMap<QStringList> valueLists;
    // "address-work", "address-home", "address-other": one address in an
    // export record, all of them in a print record.
    ExportKeyMap<QList<ExportAddress>> addresses;
    QList<ExportAddress> extendedAddresses;
    QList<ExportSocial> socialProfiles;
    // Under "export-mailing-email" or "export-mailing-sms".
    QString mailingKey;
    QList<ExportMailingObj> mailing;

    // Whether the record holds any value for the key.
    bool has(const QString &key) const;
    QString text(const QString &key) const { return texts.value(key); }
    bool isEmpty() const;

    static inline const QString overflowSeparator = QStringLiteral("£§+");
    static inline const QString entrySeparator = QStringLiteral("£§-");
    // The entries of an overflow text, each split into its parts (label and
    // value, or label and the two forms of a date); none for an empty text.
    static QList<QStringList> overflowEntries(const QString &text);
    static inline const QString imSeparator = QStringLiteral("£§:");
};
