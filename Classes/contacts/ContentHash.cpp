#include "ContentHash.h"

#include "Archive.h"
#include "Digest.h"
#include "StoreContact.h"

QString ContentHash::contentHashOfContact(const StoreContact &contact)
{
    return Digest::sha1Hex(contact.archivedData());
}

QString ContentHash::contentHashOfArchive(const Archive &archive)
{
    return Digest::sha1Hex(archive.data());
}
