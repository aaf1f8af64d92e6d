#pragma once

#include <QString>

class Archive;
class StoreContact;

// Content hashes: the SHA-1 of a deterministic archive as 40 upper-case
// hexadecimal digits. The contact cache stores the hash of every contact to
// learn whether it changed; the person card fingerprints its record the same
// way. Both archives depend only on their fields, never on the run, the time
// zone or the locale, so a hash is stable for as long as its data is.
class ContentHash
{
public:
    // Covers every key the contact was fetched with.
    static QString contentHashOfContact(const StoreContact &contact);
    static QString contentHashOfArchive(const Archive &archive);
};
