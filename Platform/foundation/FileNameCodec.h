#pragma once

#include <QByteArray>
#include <QString>

// File names as the file system keeps them: bytes. Most are UTF-8 and
// decode as such; a name holding bytes that are not UTF-8 must still be
// found again, so every byte of a sequence that is not valid UTF-8 decodes
// to a code point of its own (U+EF80 + byte, in a private-use block) and
// encodes back to that byte. A valid sequence that would decode into that
// block is treated the same way, so every name round-trips exactly and
// every decoded name is valid Unicode (it can be stored as UTF-8, in the
// database for example). Qt's own file-name codec replaces such bytes and
// cannot give the name back.
class FileNameCodec
{
public:
    static QString decode(const QByteArray &bytes);
    static QByteArray encode(const QString &name);
    // The name for people to read: escaped bytes as "\xNN", control
    // characters (a newline) as "\n", "\t" or "\xNN".
    static QString printable(const QString &name);
};
