#pragma once

#include <QString>

// Decides whether a text is exactly one mailbox as SMTP knows it (RFC 5321
// "Mailbox": one local part, "@", one domain), with the letters beyond
// ASCII that RFC 6531 allows. Addresses come from contact data, so a value
// such as "a@example.org,b@evil.example" or a whole mailto link must never
// pass as one address: it would add a recipient or rewrite the message.
class MailboxCheck
{
public:
    // Why the text is not one mailbox, or the empty text when it is one.
    static QString problem(const QString &address);
    // Stricter, for a mailbox that goes into a mailto link of the user's
    // mail program: no quoted local part and none of the characters that
    // carry meaning in such a link or in a mail program's compose options.
    static QString problemForLink(const QString &address);
};
