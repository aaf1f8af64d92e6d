#include "mail/HeaderWriter.h"

#include <QUrl>

namespace {

// RFC 5322 asks for lines of at most 78 characters where possible.
constexpr qsizetype foldColumn = 78;
// Raw bytes per encoded word: 56 Base64 characters, so that the whole word
// "=?UTF-8?B?...?=" stays within the 75 characters of RFC 2047 and fits on
// the first line of a field behind its name ("Subject: ").
constexpr qsizetype bytesPerEncodedWord = 42;

bool isPlainAscii(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() > 0x7e || (c.unicode() < 0x20 && c != QLatin1Char('\t')))
            return false;
    }
    // A literal "=?" would be read as the start of an encoded word.
    return !text.contains(QLatin1String("=?"));
}

bool isAtextOrBlank(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char(' ') || QStringView(u"!#$%&'*+-/=?^_`{|}~").contains(c);
}

// The text cut into pieces that each begin with their blanks: folding goes
// before a piece, so the blank that was there becomes the fold.
QList<QByteArray> blankLedPieces(const QByteArray &text)
{
    QList<QByteArray> pieces;
    QByteArray piece = " ";
    bool inWord = false;
    for (const char c : text) {
        const bool blank = c == ' ' || c == '\t';
        if (blank && inWord) {
            pieces.append(piece);
            piece.clear();
            inWord = false;
        }
        piece.append(c);
        if (!blank)
            inWord = true;
    }
    if (!piece.trimmed().isEmpty() || pieces.isEmpty())
        pieces.append(piece);
    return pieces;
}

} // namespace

QList<QByteArray> HeaderWriter::encodedWords(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    QList<QByteArray> words;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = std::min(start + bytesPerEncodedWord, bytes.size());
        // Never cut a character: an encoded word must hold whole ones.
        while (end < bytes.size() && end > start + 1 && (uchar(bytes.at(end)) & 0xc0) == 0x80)
            --end;
        words.append(" =?UTF-8?B?" + bytes.mid(start, end - start).toBase64() + "?=");
        start = end;
    }
    if (words.isEmpty())
        words.append(" ");
    return words;
}

QList<QByteArray> HeaderWriter::phraseWords(const QString &name)
{
    if (!isPlainAscii(name))
        return encodedWords(name);
    const QString simple = name.simplified();
    if (std::all_of(simple.begin(), simple.end(), isAtextOrBlank))
        return blankLedPieces(simple.toLatin1());
    QString quoted = simple;
    quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    quoted.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return {" \"" + quoted.toLatin1() + '"'};
}

QByteArray HeaderWriter::fold(const QByteArray &name, const QList<QByteArray> &pieces)
{
    QByteArray out = name + ':';
    qsizetype lineLength = out.size();
    for (const QByteArray &piece : pieces) {
        if (lineLength + piece.size() > foldColumn && lineLength > name.size() + 1) {
            out += "\r\n";
            lineLength = 0;
        }
        out += piece;
        lineLength += piece.size();
    }
    return out + "\r\n";
}

QByteArray HeaderWriter::unstructured(const QByteArray &name, const QString &text)
{
    if (isPlainAscii(text))
        return fold(name, blankLedPieces(text.toLatin1()));
    return fold(name, encodedWords(text));
}

QByteArray HeaderWriter::addresses(const QByteArray &name, const MailAddressList &list)
{
    if (list.isEmpty())
        return fold(name, {" undisclosed-recipients:;"});
    QList<QByteArray> pieces;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const MailAddress &address = list.at(i);
        const QByteArray wire = wireAddress(address.address.trimmed()).toUtf8();
        if (address.name.trimmed().isEmpty()) {
            pieces.append(' ' + wire);
        } else {
            pieces.append(phraseWords(address.name.trimmed()));
            pieces.append(" <" + wire + '>');
        }
        if (i + 1 < list.size())
            pieces.last().append(',');
    }
    return fold(name, pieces);
}

QString HeaderWriter::wireAddress(const QString &address)
{
    const qsizetype at = address.lastIndexOf(QLatin1Char('@'));
    if (at < 0)
        return address;
    const QString domain = address.mid(at + 1);
    if (domain.startsWith(QLatin1Char('[')) || isPlainAscii(domain))
        return address;
    const QByteArray ace = QUrl::toAce(domain);
    return ace.isEmpty() ? address : address.left(at + 1) + QString::fromLatin1(ace);
}

bool HeaderWriter::needsSmtpUtf8(const QString &address)
{
    const QString wire = wireAddress(address);
    return std::any_of(wire.begin(), wire.end(), [](QChar c) { return c.unicode() > 0x7f; });
}
