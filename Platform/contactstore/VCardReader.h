#pragma once

#include "contactstore/VCard.h"

#include <QByteArray>
#include <QString>
#include <optional>

// Reads the first vCard of a file as real programs write them: 2.1, 3.0 and
// 4.0, CRLF, LF or CR line ends, folded lines, quoted-printable soft breaks,
// unindented 2.1 base64 blocks, parameters without names, quoted parameter
// values, a byte-order mark, UTF-16 files. Whatever follows the first card
// is kept as the card's suffix so that a save cannot lose it.
class VCardReader
{
public:
    struct Options
    {
        // Originals are needed only for cards that will be written back; the
        // index reads without them to save the copies.
        bool keepOriginals = true;
    };

    // No card (no BEGIN:VCARD) gives nothing and sets error.
    static std::optional<VCard> read(const QByteArray &bytes, QString *error = nullptr);
    static std::optional<VCard> read(const QByteArray &bytes, const Options &options, QString *error = nullptr);

private:
    static VCardLine parseLine(const QByteArray &logical);
};
