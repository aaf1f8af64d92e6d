#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

// Value encodings of vCard text: escapes, quoted-printable, charsets and the
// date forms that real cards use. Everything here is tolerant on input and
// strict on output.
class VCardText
{
public:
    // Undoes backslash escapes ("\n", "\,", "\;", "\\"); an unknown escape
    // keeps the escaped character, a lone trailing backslash is kept.
    static QString unescape(QStringView raw);
    // Escapes a text value for 3.0/4.0. Components of structured values also
    // escape ";" and ","; version 2.1 escapes only ";" and writes line breaks
    // as they are (the caller then uses quoted-printable).
    static QString escape(const QString &text, bool version21);
    // Splits at every separator that is not escaped; the parts keep their
    // escapes, so each part is unescaped separately.
    static QList<QStringView> splitUnescaped(QStringView raw, QChar separator);

    static QByteArray decodeQuotedPrintable(QByteArrayView encoded);
    static QByteArray encodeQuotedPrintable(const QByteArray &bytes);

    // Decodes bytes in the named charset. Without a charset UTF-8 is assumed,
    // and bytes that are not valid UTF-8 are read as Windows-1252, the most
    // common charset of old cards that do not name theirs.
    static QString decode(QByteArrayView bytes, QStringView charset = {});
    static bool isValidUtf8(QByteArrayView bytes);

    // Reads the date forms of 2.1, 3.0 and 4.0: "1980-05-17", "19800517",
    // "--0517", "--05-17", with or without a time after "T". A missing year
    // gives year 0. Answers false when no month and day can be read.
    static bool parseDate(QStringView text, int *year, int *month, int *day);
    // "YYYY-MM-DD", or "--MM-DD" for year 0.
    static QString formatDate(int year, int month, int day);

    // A fast 64-bit digest, the same on every run and machine, for content
    // fingerprints of large values that are not kept in memory.
    static quint64 fingerprint(QByteArrayView bytes);
    // The fingerprint of image data, taken over its base64 form so that an
    // image stored in a card is fingerprinted without decoding it.
    static quint64 imageFingerprint(const QByteArray &data);
};
