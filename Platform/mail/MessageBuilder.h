#pragma once

#include "mail/MailMessage.h"

// Turns a MailMessage into the bytes of a MIME message (RFC 5322, CRLF
// lines). Header texts (subject, display names) are RFC 2047 encoded words
// whenever they are not plain ASCII, also for servers that would take
// UTF-8 headers, so every receiving program can read them; attachment names
// are RFC 2231 parameters. Bcc recipients go into the envelope only.
//
// A carriage return, line feed or NUL in an address, a name or the subject
// could start a header of its own, so such a message is refused.
class MessageBuilder
{
public:
    static BuiltMessage build(const MailMessage &message);

    // Why an address cannot be used, or the empty text when it can.
    static QString addressProblem(const QString &address);
    // The body as plain text: an HTML body reduced to its text.
    static QString plainTextOf(const MailMessage &message);
};
