#pragma once

#include <QString>

// Flags passed as texts ("1", "0", "YES"): true when the first character
// after leading blanks is Y, y, T, t or a digit 1 to 9, as the callers'
// texts were read in the program's first edition.
class FlagText
{
public:
    static bool boolValue(const QString &text)
    {
        for (const QChar c : text) {
            if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n'))
                continue;
            if (c == QLatin1Char('0')) // leading zeros: "01" is true
                continue;
            return c == QLatin1Char('Y') || c == QLatin1Char('y') || c == QLatin1Char('T') || c == QLatin1Char('t')
                   || (c >= QLatin1Char('1') && c <= QLatin1Char('9'));
        }
        return false;
    }
};
