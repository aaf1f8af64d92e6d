#pragma once

#include "mail/MailAddress.h"

#include <QByteArray>
#include <QString>

// Writes the header fields that carry the user's texts (subject, names,
// addresses) so that every reader shows them as typed:
// - a text beyond ASCII becomes one run of RFC 2047 encoded words with its
//   blanks inside the encoded text, since readers drop the blank between two
//   encoded words (RFC 2047 section 6.2);
// - long lines are folded before an existing blank, never by adding one, so
//   unfolding gives back the text with its own blanks only;
// - addresses beyond ASCII are written as they are (RFC 6532), only for a
//   server that takes them (SMTPUTF8); the caller decides.
// Each field ends with CRLF.
class HeaderWriter
{
public:
    // An unstructured field such as "Subject".
    static QByteArray unstructured(const QByteArray &name, const QString &text);
    // An address field such as "From", "To" or "Cc"; an empty list gives
    // the empty group "undisclosed-recipients:;".
    static QByteArray addresses(const QByteArray &name, const MailAddressList &list);

    // The address as it goes into a header or the envelope: the domain in
    // its ASCII form when only the domain is beyond ASCII.
    static QString wireAddress(const QString &address);
    // True when even the wire form needs SMTPUTF8 (the local part is
    // beyond ASCII).
    static bool needsSmtpUtf8(const QString &address);

private:
    static QList<QByteArray> encodedWords(const QString &text);
    static QList<QByteArray> phraseWords(const QString &name);
    static QByteArray fold(const QByteArray &name, const QList<QByteArray> &tokens);
};
