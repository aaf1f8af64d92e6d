#include "contacts/ContentHash.h"

#include "foundation/Archive.h"
#include "crypto/Digest.h"
#include "contactstore/StoreContact.h"

namespace {

// The hash of every contact is taken on each refresh: upper-casing the
// ASCII digits as bytes spares a Unicode case mapping per contact.
QString upperHexSha1(const QByteArray &data)
{
    return QString::fromLatin1(Digest::sha1(data).toHex().toUpper());
}

} // namespace

QString ContentHash::contentHashOfContact(const StoreContact &contact)
{
    return upperHexSha1(contact.archivedData());
}

QString ContentHash::contentHashOfArchive(const Archive &archive)
{
    return upperHexSha1(archive.data());
}
