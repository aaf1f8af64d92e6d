#pragma once

#include "mail/MailModule.h"

// A MIME message of a body and attachments, made with vmime: a text part
// (HTML with its plain text as the alternative) in UTF-8, attachments with
// RFC 2231 names, a date and a message identifier.
class MimeGenerator
{
public:
    // The empty text, or why the message cannot be made.
    static QString generate(const MimeContent &content, QByteArray *bytes);
};
