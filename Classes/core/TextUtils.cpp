/*
 * Turns values into text and back: trimming, number formats, URL coding, counted words, JSON, hex
 * and digests, and it measures text for layout. The methods share no state and depend on their
 * arguments, apart from settings such as the language supplied by GlobalLoc and the system locale.
 * Counted words run through countWord(), which lets pluralForm() choose a grammatical form and
 * then looks up the matching key. Text that is missing or cannot be converted often comes back as
 * "" rather than a null string, so callers must not take an empty result as proof of empty input.
 */
#include "core/TextUtils.h"

#include "foundation/Archive.h"
#include "foundation/ShownText.h"
#include "crypto/Digest.h"
#include "core/GlobalLoc.h"
#include "phone/PhoneNumbers.h"
#include "crypto/RandomBytes.h"
#include "contactstore/StoreLabels.h"
#include "core/StoredFormats.h"

#include <QDesktopServices>
#include <QFont>
#include <QFontMetricsF>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Separator_Space includes the no-break space but not line breaks, which are control characters;
// trimming therefore stops at a newline.
bool isBlankOrTab(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

// Letters, digits, combining marks and control characters are not special, so they end the
// trimming in truncateSpecial().
bool isSpecial(QChar c)
{
    if (isBlankOrTab(c))
        return true;
    switch (c.category()) {
    case QChar::Punctuation_Connector:
    case QChar::Punctuation_Dash:
    case QChar::Punctuation_Open:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
    case QChar::Punctuation_Other:
    case QChar::Symbol_Math:
    case QChar::Symbol_Currency:
    case QChar::Symbol_Modifier:
    case QChar::Symbol_Other:
        return true;
    default:
        return false;
    }
}

template <typename Predicate>
QString trimmed(const QString &text, Predicate drop)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Both loops check begin against end, so a text made up entirely of dropped characters ends as
    // an empty range instead of running past its edges.
    while (begin < end && drop(text.at(begin)))
        ++begin;
    while (end > begin && drop(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Only types that have a JSON form; anything else (dates, bytes, NaN)
// makes the whole dictionary unwritable rather than silently null.
bool hasJsonForm(const QVariant &value)
{
    switch (value.typeId()) {
    // An invalid variant is accepted because it has a JSON form, null.
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
    case QMetaType::QString:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    case QMetaType::Double:
    case QMetaType::Float:
        return std::isfinite(value.toDouble());
    case QMetaType::QStringList:
        return true;
    case QMetaType::QVariantList:
        // Containers are checked recursively: one unsuitable value at any depth makes the
        // outermost call return false.
        for (const QVariant &v : value.toList())
            if (!hasJsonForm(v))
                return false;
        return true;
    case QMetaType::QVariantMap:
        for (const QVariant &v : value.toMap())
            if (!hasJsonForm(v))
                return false;
        return true;
    default:
        return false;
    }
}

// Decides which elements deepCopy() turns into text. A type not listed here is copied with its
// type unchanged.
bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

QString numberText(const QVariant &value)
{
    // QVariant would write a Boolean as "true" or "false", so the digits are given explicitly.
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return value.toString();
}

} // namespace

// Text basics -------------------------------------------------------------

QString TextUtils::stringWithString(const QString &text)
{
    // Null and empty differ further on: SqlStatement::bind() stores a null QString as NULL but ""
    // as an empty text.
    return text.isNull() ? QStringLiteral("") : text;
}

QString TextUtils::stringFromSqlText(const unsigned char *text)
{
    if (!text)
        return QStringLiteral("");
    // Stateless makes a sequence cut off at the end count as an error instead of being held for a
    // next call. The error flag is read only after the assignment to a QString, because decode()
    // returns an object that converts at that moment.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = utf8.decode(QByteArrayView(reinterpret_cast<const char *>(text)));
    if (utf8.hasError())
        return QStringLiteral("");
    return stringWithString(decoded);
}

QString TextUtils::truncate(const QString &text)
{
    return trimmed(text, isBlankOrTab);
}

QString TextUtils::truncateSpecial(const QString &text)
{
    return trimmed(text, isSpecial);
}

bool TextUtils::existsInString(const QString &needle, const QString &text)
{
    return !needle.isEmpty() && text.contains(needle);
}

QString TextUtils::extractFromString(const QString &text, const QString &characters)
{
    QString kept;
    kept.reserve(text.size());
    // Characters stay in the order of the text, repeats included: "+49 (30) 1" filtered by the ten
    // digits gives "49301".
    for (QChar c : text)
        if (characters.contains(c))
            kept.append(c);
    return kept;
}

QString TextUtils::firstUppercase(const QString &text)
{
    if (text.size() < 2)
        return text.toUpper();
    // The locale chooses the capital, so "i" becomes a dotted capital under Turkish rules. The
    // rest of the text is not lowered.
    return QLocale().toUpper(text.left(1)) + text.mid(1);
}

QString TextUtils::secretString(const QString &text)
{
    // One bullet stands for each UTF-16 unit, so the length of the text remains visible.
    return QString(text.size(), QChar(0x2022));
}

bool TextUtils::isNumeric(const QString &text)
{
    // An empty text passes, as there is no character to fail. Callers that need at least one digit
    // must test for that themselves, as extractNumberInName() does.
    return std::all_of(text.cbegin(), text.cend(), isAsciiDigit);
}

bool TextUtils::isLetter(const QString &text)
{
    const QString lower = text.toLower();
    // Lowering first lets one test cover both cases. Letters of scripts without case are not
    // lowercase and give false; an empty text gives true.
    return std::all_of(lower.cbegin(), lower.cend(), [](QChar c) { return c.isLower(); });
}

QString TextUtils::stringFromInteger(qint64 value, int minDigits)
{
    // The sign stays in front of the zeros ("-05", never "0-5").
    QString digits = QString::number(value < 0 ? -static_cast<quint64>(value) : static_cast<quint64>(value));
    const qsizetype signWidth = value < 0 ? 1 : 0;
    // The sign counts towards minDigits: 7 with 2 gives "07", and -5 with 3 gives "-05". At most
    // ten zeros are added, however large minDigits is.
    const qsizetype zeros = std::clamp<qsizetype>(minDigits - signWidth - digits.size(), 0, 10);
    digits.prepend(QString(zeros, u'0'));
    return value < 0 ? QLatin1Char('-') + digits : digits;
}

QString TextUtils::commaForInt(qint64 value, int atSubsequentPos)
{
    // The value is narrowed to a signed 32-bit number, which also means std::llabs() below cannot
    // overflow.
    const qint64 v = static_cast<qint32>(value);
    if (atSubsequentPos <= 0)
        return QString::number(v);
    QString digits = QString::number(std::llabs(v));
    // Pads so that a digit remains before the point: 5 with two places becomes "005" and then
    // "0.05". -1234 needs no padding and gives "-12.34".
    if (digits.size() <= atSubsequentPos)
        digits.prepend(QString(std::min<qsizetype>(atSubsequentPos + 1 - digits.size(), 10), u'0'));
    const qsizetype point = std::max<qsizetype>(digits.size() - atSubsequentPos, 0);
    const QString text = digits.left(point) + QLatin1Char('.') + digits.mid(point);
    return v < 0 ? QLatin1Char('-') + text : text;
}

QString TextUtils::URLEncodedString(const QString &text)
{
    // The characters allowed in a URL query stay as they are.
    return QString::fromLatin1(QUrl::toPercentEncoding(text, "!$&'()*+,/:;=?@"));
}

QString TextUtils::stringByDecodingURL(const QString &text)
{
    QString plus = text;
    // Plus signs must become blanks before percent decoding; the other way round, an encoded "%2B"
    // would be lost too. "a+b%2Bc" gives "a b+c".
    plus.replace(QLatin1Char('+'), QLatin1Char(' '));
    return QUrl::fromPercentEncoding(plus.toUtf8());
}

QString TextUtils::makeURLstring(const QString &text)
{
    if (text.contains(QStringLiteral("//")))
        return text;
    return QStringLiteral("http://") + text;
}

QStringList TextUtils::extractNumberInName(const QString &text)
{
    // Five characters is the least that can hold a name, as in "a [1]".
    if (text.size() <= 4 || !text.endsWith(QLatin1Char(']')))
        return {};
    const qsizetype open = text.lastIndexOf(QStringLiteral(" ["));
    if (open < 0)
        return {};
    // The 3 covers " [" and "]". For "Team [12]" the size is 9 and open is 4, so two characters
    // are taken from position 6, giving "Team" and "12".
    const QString digits = text.mid(open + 2, text.size() - open - 3);
    if (digits.isEmpty() || !isNumeric(digits))
        return {};
    return {text.left(open), digits};
}

QString TextUtils::textFromHtml(const QString &html)
{
    QString source = html;
    source.replace(QStringLiteral("<br>"), QStringLiteral(" "));
    QString result;
    // Each piece is worked through from its end, taking the text after the last ">" and then
    // cutting off that tag. "<b>Hi</b> you" splits into "<b>Hi" and "b> you", which add " Hi" and
    // "  you"; after blanks are merged the result is " Hi you".
    for (QString piece : source.split(QStringLiteral("</"))) {
        for (;;) {
            const qsizetype close = piece.lastIndexOf(QLatin1Char('>'));
            if (close < 0)
                break;
            result += QLatin1Char(' ') + piece.mid(close + 1);
            piece.truncate(close);
            const qsizetype open = piece.lastIndexOf(QLatin1Char('<'));
            if (open <= 0)
                break;
            piece.truncate(open);
        }
    }
    return result.replace(QStringLiteral("  "), QStringLiteral(" "));
}

QString TextUtils::generateCryptoValue(int length)
{
    static const char alphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    QString value;
    if (length <= 0)
        return QStringLiteral("");
    value.reserve(length);
    quint32 random = 0;
    for (int i = 0; i < length; ++i) {
        // 62^3 < 2^32: one random number carries three characters.
        if (i % 3 == 0)
            random = RandomBytes::uint32();
        value.append(QLatin1Char(alphabet[random % 62]));
        // The division removes the base 62 digit just used. A random value of 200 gives 200 % 62 =
        // 14, "E", then 3, "3", then 0, "0".
        random /= 62;
    }
    return value;
}

QString TextUtils::productName()
{
    return QStringLiteral("Vendaro");
}

// Count words ---------------------------------------------------------------

QString TextUtils::localisationLanguage()
{
    return GlobalLoc::localized(QStringLiteral("lang"));
}

// The tests on the last two digits take out the teens: in Russian 21 is One and 23 is Few, but 11,
// 13 and 25 are Other. Negative counts have negative remainders and fall through to Other.
TextUtils::PluralForm TextUtils::pluralForm(qint64 count, const QString &language)
{
    if (count == 1)
        return PluralForm::One;
    if (language != u"ru" && language != u"pl")
        return PluralForm::Other;
    const qint64 mod10 = count % 10;
    const qint64 mod100 = count % 100;
    if (mod10 == 1 && mod100 != 11)
        return PluralForm::One;
    if (mod10 >= 2 && mod10 <= 4 && (mod100 < 12 || mod100 > 14))
        return PluralForm::Few;
    return PluralForm::Other;
}

// The three arguments are lookup keys, not display texts. The few key is reached only when the
// language is "ru" or "pl".
QString TextUtils::countWord(qint64 count, const char *one, const char *few, const char *other)
{
    switch (pluralForm(count, localisationLanguage())) {
    case PluralForm::One:
        return GlobalLoc::text(QString::fromLatin1(one));
    case PluralForm::Few:
        return GlobalLoc::text(QString::fromLatin1(few));
    case PluralForm::Other:
        break;
    }
    return GlobalLoc::text(QString::fromLatin1(other));
}

QString TextUtils::textContact(qint64 count)
{
    return countWord(count, "cnt-contact", "cnt-contacts2", "cnt-contacts");
}

QString TextUtils::textRecipient(qint64 count)
{
    return countWord(count, "cnt-recipient", "cnt-recipients2", "cnt-recipients");
}

QString TextUtils::textBirthdays(qint64 count)
{
    return countWord(count, "cnt-birthday", "cnt-birthdays2", "cnt-birthdays");
}

QString TextUtils::textLabel(const QString &label)
{
    return StoreLabels::localizedStringForLabel(label);
}

QString TextUtils::text(const QString &format, qint64 entries, qint64 of)
{
    const bool withFormat = !format.isEmpty();
    QString suffix;
    // With a format, 3 of 10 reads "3 (/10)" before the word; without one it reads "3 / 10", and
    // the total is left out when both numbers are equal. A total below 1 is never shown.
    if (of >= 1) {
        if (withFormat)
            suffix = QStringLiteral(" (/%1)").arg(of);
        else if (entries != of)
            suffix = QStringLiteral(" / %1").arg(of);
    }

    // The form of the word follows the total, not entries, so 1 of 10 still takes the plural.
    const QString language = localisationLanguage();
    // Only Russian has a few-form of this word.
    const PluralForm form = language == u"ru" ? pluralForm(of, language)
                                              : (of == 1 ? PluralForm::One : PluralForm::Other);
    const char *key = form == PluralForm::One ? "entry" : form == PluralForm::Few ? "entries2" : "entries";
    const QString word = GlobalLoc::localized(QString::fromLatin1(key));

    const QString count = QString::number(entries);
    // Passing all three texts to one arg() call replaces them in a single pass, so a "%1" inside
    // the translated word is not filled in again. Arabic puts the word first.
    const QString line = language == u"ar" ? QStringLiteral("%1 %2%3").arg(word, count, suffix)
                                           : QStringLiteral("%1%2 %3").arg(count, suffix, word);
    if (!withFormat)
        return line;
    QString result = format;
    // Only the first "%@" is filled. A format without one is returned unchanged, and the count
    // does not appear.
    const qsizetype at = result.indexOf(QStringLiteral("%@"));
    return at < 0 ? result : result.replace(at, 2, line);
}

// Mail, links and numbers -------------------------------------------------

QUrl TextUtils::mailToLink(const QString &address, const QString &subject, const QString &message)
{
    // Each part is encoded before joining, so an "&" in the subject becomes "%26" and cannot start
    // another field. The link is then parsed as already encoded, which keeps the percent signs
    // from being escaped twice.
    const QByteArray link = QByteArrayLiteral("mailto:") + QUrl::toPercentEncoding(address, "@")
                            + QByteArrayLiteral("?subject=") + QUrl::toPercentEncoding(subject)
                            + QByteArrayLiteral("&body=") + QUrl::toPercentEncoding(message);
    return QUrl::fromEncoded(link, QUrl::StrictMode);
}

bool TextUtils::inAppMailTo(const QString &address, const QString &subject, const QString &message,
                            bool isHtml)
{
    return QDesktopServices::openUrl(mailToLink(address, subject, message));
}

QString TextUtils::localizedAppStoreLink(const QString &link)
{
    const QString language = localisationLanguage();
    // The language must equal a whole entry, so a value such as "pt-BR" leaves the link
    // unlocalised.
    if (!StoredFormats::entryExistsInList(language, QStringLiteral("de,es,fr,it,nl,pt,ru,sv"),
                                          QStringLiteral(",")))
        return link;
    QString localized = link;
    return localized.replace(QStringLiteral("/app/"), QLatin1Char('/') + language + QStringLiteral("/app/"));
}

QString TextUtils::formattedPhoneNumber(const QString &number)
{
    // A plus sign anywhere in the number selects the international form. When no formatted result
    // is available, the number is returned as it was given.
    const auto format = number.contains(QLatin1Char('+')) ? PhoneNumbers::Format::International
                                                           : PhoneNumbers::Format::National;
    return PhoneNumbers::format(number, PhoneNumbers::defaultRegion(), format).value_or(number);
}

// Data conversion -------------------------------------------------------------

QByteArray TextUtils::archivedDataWithRootObject(const Archive &archive)
{
    return archive.data();
}

QString TextUtils::JSONstringFromDict(const QVariantMap &dict)
{
    if (!hasJsonForm(dict))
        return QStringLiteral("");
    return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(dict)).toJson(QJsonDocument::Compact));
}

QVariant TextUtils::dictFromJSONstring(const QString &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    // The parser also accepts an array at the top level, which comes back as a QVariantList, so
    // callers must check the type. Broken input gives an invalid variant.
    if (error.error != QJsonParseError::NoError || document.isNull())
        return {};
    return document.toVariant();
}

// Measurement -------------------------------------------------------------------

QSizeF TextUtils::myText(const QString &text, const QFont *sizeWithFont, const QSizeF &constrainedToSize,
                         KitLabel::LineBreakMode lineBreakMode)
{
    if (!sizeWithFont)
        return {0, 0};
    int flags = Qt::AlignLeft | Qt::AlignTop;
    // Other modes set neither flag, so lines break only at newlines in the text and a longer line
    // is limited by the width clamp below.
    if (lineBreakMode == KitLabel::WordWrap)
        flags |= Qt::TextWordWrap;
    else if (lineBreakMode == KitLabel::CharWrap)
        flags |= Qt::TextWrapAnywhere;
    const QFontMetricsF metrics(*sizeWithFont);
    const QRectF box(QPointF(0, 0), constrainedToSize);
    const QRectF used = metrics.boundingRect(box, flags, ShownText::cut(stringWithString(text)));
    // The measured box can be larger than the one passed in, hence the clamp. Rounding up comes
    // last so that 20.3 becomes 21 and no glyph edge is lost; a fractional limit can thus be
    // exceeded by less than 1.
    const qreal width = std::min(used.width(), constrainedToSize.width());
    const qreal height = std::min(used.height(), constrainedToSize.height());
    return {std::ceil(std::max<qreal>(width, 0)), std::ceil(std::max<qreal>(height, 0))};
}

QSizeF TextUtils::myLabelSize(const KitLabel *label, const QSizeF &bounds)
{
    if (!label)
        return {0, 0};
    return label->textSizeWithin(bounds);
}

// Lists, bytes and digests --------------------------------------------------------

QVariantList TextUtils::deepCopy(const QVariantList &list)
{
    QVariantList copy;
    copy.reserve(list.size());
    for (const QVariant &element : list) {
        // Numbers become text, 5 as "5" and true as "1", at every level of nested lists, but not
        // inside maps, which are copied as they are. The nested result is wrapped in a QVariant
        // because append() with a bare list would add its elements one by one and flatten the
        // structure.
        if (isNumber(element))
            copy.append(numberText(element));
        else if (element.typeId() == QMetaType::QVariantList)
            copy.append(QVariant(deepCopy(element.toList())));
        else
            copy.append(element);
    }
    return copy;
}

QVariantList TextUtils::mutableDeepCopy(const QVariantList &list)
{
    // Qt's containers are values: every copy is already mutable.
    return deepCopy(list);
}

QString TextUtils::hexString(const QByteArray &data)
{
    return QString::fromLatin1(data.toHex()).toUpper();
}

QByteArray TextUtils::sha1Hash(const QByteArray &data)
{
    return Digest::sha1(data);
}

QString TextUtils::sha1Hash(const QString &text)
{
    // The text is hashed as UTF-8; hashing the UTF-16 units QString holds would give a different
    // digest.
    return Digest::sha1Hex(text.toUtf8());
}
