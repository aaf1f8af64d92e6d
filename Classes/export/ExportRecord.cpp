/*
 * Answers questions about a flattened contact whose values lie in several containers. has and
 * isEmpty look through them, and overflowEntries takes apart the texts that the record builder
 * joined.
 */
#include "export/ExportRecord.h"

QString ExportAddress::part(const QString &key) const
{
    if (key == QLatin1String("formatted"))
        return formatted;
    if (key == QLatin1String("Street"))
        return street;
    if (key == QLatin1String("City"))
        return city;
    if (key == QLatin1String("ZIP"))
        return zip;
    if (key == QLatin1String("State"))
        return state;
    if (key == QLatin1String("Country"))
        return country;
    if (key == QLatin1String("CountryCode"))
        return countryCode;
    if (key == QLatin1String("label"))
        return label;
    return QString();
}

bool ExportRecord::has(const QString &key) const
{
    if (texts.contains(key) || valueLists.contains(key) || addresses.contains(key))
        return true;
    if (key == QLatin1String("socialProf"))
        return !socialProfiles.isEmpty();
    if (key == QLatin1String("extended-address"))
        return !extendedAddresses.isEmpty();
    // An empty mailing never matches, so an unset mailingKey cannot make an empty key look
    // present.
    return !mailing.isEmpty() && key == mailingKey;
}

bool ExportRecord::isEmpty() const
{
    // A print record from ExportRecordBuilder is never empty, since "isCompany" is set for each
    // contact.
    return texts.isEmpty() && valueLists.isEmpty() && addresses.isEmpty() && extendedAddresses.isEmpty()
           && socialProfiles.isEmpty() && mailing.isEmpty();
}

QList<QStringList> ExportRecord::overflowEntries(const QString &text)
{
    QList<QStringList> entries;
    if (text.isEmpty())
        return entries;
    // "Boat£§-11£§+Main£§-22" gives [Boat, 11] and [Main, 22]. Empty parts are kept, so a date
    // without formatted text still has three parts.
    for (const QString &entry : text.split(overflowSeparator))
        entries.append(entry.split(entrySeparator));
    return entries;
}
