/*
 * Parses a text by hand as one mailbox and gives back the first reason found why it is not one.
 * problem() works on whole code points: it turns down unusable characters, finds the "@" that ends
 * the local part, and hands each side to its own check. The length limits come last, counted in
 * UTF-8 bytes. problemForLink() runs all of this first and then narrows what is left. Throughout,
 * an empty result means that the text passed.
 */
#include "mail/MailboxCheck.h"

namespace {

// RFC 5321 limits, in octets of the UTF-8 form.
constexpr qsizetype maximumLocalPart = 64;
constexpr qsizetype maximumMailbox = 254;
constexpr qsizetype maximumLabel = 63;

bool isBeyondAscii(char32_t c)
{
    return c > 0x7f;
}

// Letters beyond ASCII as RFC 6531 admits them: no blanks, no control or
// formatting characters (a right-to-left mark would hide what is shown).
bool isUsableBeyondAscii(char32_t c)
{
    if (!isBeyondAscii(c))
        return false;
    // Goes by Unicode category: U+00A0 is a Separator_Space and U+200F an Other_Format, so both
    // are turned down. What is not listed passes, so combining marks and symbols do as well as
    // letters.
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_NotAssigned:
    case QChar::Other_PrivateUse:
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return false;
    default:
        return true;
    }
}

bool isAtext(char32_t c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    return QStringView(u"!#$%&'*+-/=?^_`{|}~").contains(QChar(c)) || isUsableBeyondAscii(c);
}

bool isLetDig(char32_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || isUsableBeyondAscii(c);
}

QString notAnAddress(const QString &address, const QString &why)
{
    // simplified() turns line breaks and runs of blanks into single blanks, which keeps the
    // message on one line.
    return QStringLiteral("\"%1\" is not one e-mail address: %2.").arg(address.simplified(), why);
}

QString describe(char32_t c)
{
    // Such a character is described in words, since between quotes it would show nothing or even
    // reorder the message.
    const bool invisible = c <= 0x20 || c == 0x7f || (isBeyondAscii(c) && !isUsableBeyondAscii(c));
    if (invisible)
        return QStringLiteral("it contains a blank or a control character");
    return QStringLiteral("it contains \"%1\"").arg(QString::fromUcs4(&c, 1));
}

// The local part before the "@" at index end; empty when it is usable.
QString localPartProblem(const QList<uint> &text, qsizetype end)
{
    // problem() has turned down an empty text, so first() is valid even when end is 0, as in
    // "@example.org".
    if (text.first() == '"') {
        // A quoted local part is taken with blanks and dots between atext
        // only: the "@", "," and ";" that RFC 5321 would allow inside the
        // quotes are what makes an address look like two to a reader.
        if (end < 3 || text.at(end - 1) != '"')
            return QStringLiteral("its quoted part is broken");
        // Skips both quotes: in "ab"@example.org end is 4, and indexes 1 and 2 are checked. A
        // backslash is not atext, so escapes are turned down too.
        for (qsizetype i = 1; i < end - 1; ++i) {
            const char32_t c = text.at(i);
            if (!isAtext(c) && c != '.' && c != ' ')
                return describe(c);
        }
        return QString();
    }
    // Dot-string: atoms of atext joined by single dots.
    if (end == 0)
        return QStringLiteral("the part before \"@\" is empty");
    // True at the start and right after a dot. A dot met while it is set means ".a" or "a..b";
    // still set after the loop, it means "a.".
    bool atomStart = true;
    for (qsizetype i = 0; i < end; ++i) {
        const char32_t c = text.at(i);
        if (c == '.') {
            if (atomStart)
                return QStringLiteral("it has an empty part between dots");
            atomStart = true;
            continue;
        }
        if (!isAtext(c))
            return describe(c);
        atomStart = false;
    }
    if (atomStart)
        return QStringLiteral("it has an empty part between dots");
    return QString();
}

QString domainProblem(const QList<uint> &domain)
{
    if (domain.isEmpty())
        return QStringLiteral("the part after \"@\" is empty");
    if (domain.first() == '[') {
        // An address literal: an IPv4 address or a tagged IPv6 one.
        if (domain.last() != ']' || domain.size() < 3)
            return QStringLiteral("its address in brackets is broken");
        QString literal = QString::fromUcs4(reinterpret_cast<const char32_t *>(domain.constData()) + 1, domain.size() - 2);
        const bool six = literal.startsWith(QLatin1String("IPv6:"), Qt::CaseInsensitive);
        if (six)
            literal = literal.mid(5);
        for (const QChar c : literal) {
            const bool usable = c.isDigit() || c == QLatin1Char('.')
                                || (six && (c == QLatin1Char(':') || QStringView(u"abcdefABCDEF").contains(c)));
            // isDigit() also takes the digits of other scripts, so the ASCII bound is needed as
            // well.
            if (!usable || c.unicode() > 0x7f)
                return describe(c.unicode());
        }
        return QString();
    }
    qsizetype labelStart = 0;
    // Runs one step past the end, so that the last label gets the same checks as one closed by a
    // dot. In "ab.org" labels close at i = 2 and i = 6, with lengths 2 and 3.
    for (qsizetype i = 0; i <= domain.size(); ++i) {
        if (i < domain.size() && domain.at(i) != '.') {
            const char32_t c = domain.at(i);
            if (!isLetDig(c) && c != '-')
                return describe(c);
            continue;
        }
        const qsizetype length = i - labelStart;
        if (length == 0)
            return QStringLiteral("its domain has an empty part between dots");
        if (length > maximumLabel)
            return QStringLiteral("a part of its domain is too long");
        // The length is at least 1 here, so both indexes lie inside the label.
        if (domain.at(labelStart) == '-' || domain.at(i - 1) == '-')
            return QStringLiteral("a part of its domain begins or ends with \"-\"");
        labelStart = i + 1;
    }
    return QString();
}

} // namespace

QString MailboxCheck::problem(const QString &address)
{
    if (address.isEmpty())
        return QStringLiteral("An e-mail address is empty.");
    const QList<uint> text = address.toUcs4();
    // A plain space gets through this loop because a quoted local part may hold one; everywhere
    // else the checks of the two parts turn it down.
    for (const char32_t c : text) {
        if (c < 0x20 || c == 0x7f || (isBeyondAscii(c) && !isUsableBeyondAscii(c)))
            return notAnAddress(address, QStringLiteral("it contains a blank or a control character"));
    }
    // The "@" that ends the local part: after a quoted part, the one right
    // behind its closing quote; else the first one.
    qsizetype at = -1;
    if (text.first() == '"') {
        // An escaped quote needs no skipping, since a backslash in the quoted part is turned down
        // anyway.
        const qsizetype closing = text.indexOf(uint('"'), 1);
        at = closing > 0 && closing + 1 < text.size() && text.at(closing + 1) == '@' ? closing + 1 : -1;
        if (at < 0)
            return notAnAddress(address, QStringLiteral("its quoted part is broken"));
    } else {
        at = text.indexOf(uint('@'));
        if (at < 0)
            return notAnAddress(address, QStringLiteral("it has no \"@\""));
    }
    QString why = localPartProblem(text, at);
    if (why.isEmpty())
        why = domainProblem(text.mid(at + 1));
    // Counted in bytes, not characters: 33 letters of two bytes each make 66 and are too many.
    if (why.isEmpty() && QString::fromUcs4(reinterpret_cast<const char32_t *>(text.constData()), at).toUtf8().size() > maximumLocalPart)
        why = QStringLiteral("the part before \"@\" is too long");
    if (why.isEmpty() && address.toUtf8().size() > maximumMailbox)
        why = QStringLiteral("it is too long");
    return why.isEmpty() ? QString() : notAnAddress(address, why);
}

QString MailboxCheck::problemForLink(const QString &address)
{
    const QString why = problem(address);
    if (!why.isEmpty())
        return why;
    if (address.startsWith(QLatin1Char('"')))
        return notAnAddress(address, QStringLiteral("a quoted name before \"@\" cannot be passed to the mail program"));
    if (address.startsWith(QLatin1Char('-')))
        return notAnAddress(address, QStringLiteral("it begins with \"-\""));
    for (const QChar c : address) {
        if (QStringView(u"?&%#=").contains(c))
            return notAnAddress(address, QStringLiteral("it contains \"%1\"").arg(c));
    }
    return QString();
}
