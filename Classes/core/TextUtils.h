#pragma once

#include <QByteArray>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include "kit/KitLabel.h"

class Archive;
class QFont;

// Text operations shared by every part of the program: nil-safe copies,
// trimming and testing characters, zero-filling, URL encoding and mail
// links, random identifiers, count words, phone numbers, JSON, and text
// measurement. Texts are measured in UTF-16 code units ("characters").
// All functions are safe on any thread except the measurement, which needs
// the GUI thread's fonts.
class TextUtils
{
public:
    // Text basics.
    static QString stringWithString(const QString &text);
    // A SQLite text column: "" for NULL and for bytes that are not UTF-8.
    static QString stringFromSqlText(const unsigned char *text);
    // Without blanks and tabs at both ends; line breaks stay.
    static QString truncate(const QString &text);
    // Without symbols, punctuation, blanks and tabs at both ends.
    static QString truncateSpecial(const QString &text);
    // Substring test; false for an empty needle. Lists of identifiers are
    // tested with StoredFormats::entryExistsInList instead.
    static bool existsInString(const QString &needle, const QString &text);
    static QString extractFromString(const QString &text, const QString &characters);
    static QString firstUppercase(const QString &text);
    static QString secretString(const QString &text);
    static bool isNumeric(const QString &text);
    static bool isLetter(const QString &text);
    // Zero-filled to at least `minDigits` digits (at most 10 zeros added).
    static QString stringFromInteger(qint64 value, int minDigits);
    // The 32-bit value with a point before its last `atSubsequentPos` digits:
    // 5 with 2 gives "0.05". The separator is "." whatever the locale.
    static QString commaForInt(qint64 value, int atSubsequentPos);
    static QString URLEncodedString(const QString &text);
    static QString stringByDecodingURL(const QString &text);
    static QString makeURLstring(const QString &text);
    // "Family [2]" gives {"Family", "2"}; anything else the empty list.
    static QStringList extractNumberInName(const QString &text);
    static QString textFromHtml(const QString &html);
    // Random text of 0-9, A-Z, a-z from a cryptographic source.
    static QString generateCryptoValue(int length);
    static QString productName();

    // Count words and lines.
    // The count line of a list: "25 entries", "3 / 25 entries", or with a
    // format its one "%@" filled with "3 (/25) entries".
    static QString text(const QString &format, qint64 entries, qint64 of);
    static QString textContact(qint64 count);
    static QString textRecipient(qint64 count);
    static QString textBirthdays(qint64 count);
    // The shown text of a contact field label (a common label's name in the
    // user's language, a custom label as it is).
    static QString textLabel(const QString &label);

    // Mail, links and numbers.
    // "mailto:" link whose every part is percent-encoded, so that no part
    // can add header fields or end another part early.
    static QUrl mailToLink(const QString &address, const QString &subject, const QString &message);
    static bool inAppMailTo(const QString &address, const QString &subject, const QString &message,
                            bool isHtml);
    static QString localizedAppStoreLink(const QString &link);
    // International format when the text has a "+", else national; the text
    // unchanged when it is no phone number.
    static QString formattedPhoneNumber(const QString &number);

    // Data conversion.
    static QByteArray archivedDataWithRootObject(const Archive &archive);
    // Compact JSON; "" when a value has no JSON form.
    static QString JSONstringFromDict(const QVariantMap &dict);
    // The object or array read; an invalid variant when the text is no JSON.
    static QVariant dictFromJSONstring(const QString &json);

    // Measurement, in whole points. The wrapping modes break lines within the
    // width; the others keep each paragraph on one line. Zero without a font.
    static QSizeF myText(const QString &text, const QFont *sizeWithFont, const QSizeF &constrainedToSize,
                         KitLabel::LineBreakMode lineBreakMode);
    // The size a label's text needs within `bounds`, laid out as the label
    // draws it. Zero without a label.
    static QSizeF myLabelSize(const KitLabel *label, const QSizeF &bounds);

    // Lists, bytes and digests.
    // Numbers become their decimal texts; nested lists are copied too.
    static QVariantList deepCopy(const QVariantList &list);
    static QVariantList mutableDeepCopy(const QVariantList &list);
    static QString hexString(const QByteArray &data);
    static QByteArray sha1Hash(const QByteArray &data);
    // Upper-case hexadecimal SHA-1 of the text's UTF-8 bytes.
    static QString sha1Hash(const QString &text);

private:
    enum class PluralForm { One, Few, Other };
    static QString localisationLanguage();
    static PluralForm pluralForm(qint64 count, const QString &language);
    static QString countWord(qint64 count, const char *one, const char *few, const char *other);
};
