#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Standard Base64 (A-Z, a-z, 0-9, "+", "/", "=" padding) as stored in text
// columns: one line, no breaks.
class Base64
{
public:
    static QString encode(const QByteArray &data);

    // Characters outside the alphabet (line breaks, blanks, stray marks) are
    // skipped, so text that passed through a mail or a text field still
    // decodes. Nothing comes back when what is left cannot be Base64.
    static std::optional<QByteArray> decode(const QString &text);
};
