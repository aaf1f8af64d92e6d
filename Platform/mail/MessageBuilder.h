#pragma once

#include "mail/MailMessage.h"

// Turns a MailMessage into the bytes of a MIME message (RFC 5322, CRLF
// lines). Header texts (subject, display names) are RFC 2047 encoded words
// whenever they are not plain ASCII, also for servers that would take
// UTF-8 headers, so every receiving program can read them (HeaderWriter);
// attachment names are RFC 2231 parameters. Bcc recipients go into the
// envelope only; a message for Bcc recipients alone gets the empty To group
// "undisclosed-recipients:;". Every address must be one mailbox
// (MailboxCheck); one beyond ASCII before the "@" only when the message
// says the server takes it.
//
// A carriage return, line feed or NUL in an address, a name or the subject
// could start a header of its own, so such a message is refused.
class MessageBuilder
{
public:
    static BuiltMessage build(const MailMessage &message);

    // Why an address cannot be used, or the empty text when it can.
    static QString addressProblem(const QString &address);
    // What is said of an address beyond ASCII that the server cannot take.
    static QString utf8AddressRefusal(const QString &address);
    // The body as plain text: an HTML body reduced to its text.
    static QString plainTextOf(const MailMessage &message);
};
