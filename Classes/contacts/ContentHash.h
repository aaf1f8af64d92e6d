#pragma once

#include <QString>
#include <QStringView>

#include <array>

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

    // The 20 bytes a hash text stands for: what is kept of a hash for the
    // whole run where it is only compared or turned back into its text, in
    // place of a block of 40 characters of its own.
    struct Digest
    {
        std::array<quint8, 20> bytes{};
        bool valid = false;

        // Invalid unless the text is 40 upper-case hexadecimal digits (the
        // only texts contentHashOf... make).
        static Digest fromText(QStringView text);
        // Null when invalid.
        QString text() const;
        bool operator==(const Digest &) const = default;
    };
};
