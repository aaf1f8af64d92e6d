/*
 * Checks the whole text on each edit and answers only Acceptable or Invalid, so a line edit
 * refuses an edit that breaks the rule.
 */
#include "controls/SCNumbersOnly.h"

SCNumbersOnly::SCNumbersOnly(QObject *parent)
    : QValidator(parent)
{
}

QValidator::State SCNumbersOnly::validate(QString &input, int &) const
{
    return isPartialStringValid(input) ? Acceptable : Invalid;
}

bool SCNumbersOnly::isPartialStringValid(const QString &text)
{
    if (text.isEmpty())
        return true;
    const QString trimmed = text.trimmed();
    qsizetype at = 0;
    if (at < trimmed.size() && (trimmed[at] == QLatin1Char('-') || trimmed[at] == QLatin1Char('+')))
        ++at;
    if (at == trimmed.size())
        return false;
    for (; at < trimmed.size(); ++at) {
        // Compares with ASCII digits only, so digits of other scripts fail; the length is not
        // limited.
        const char16_t c = trimmed[at].unicode();
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}
