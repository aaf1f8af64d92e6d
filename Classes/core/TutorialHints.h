#pragma once

#include <QString>

// The texts of the numbered one-time hints and the settings that say whether
// a hint is still wanted. Hint n is wanted while "tutorial<n>" is 1 and may be
// shown in this run while "tutorial<n>session" is 1.
class TutorialHints
{
public:
    // What the texts depend on.
    struct Context
    {
        bool osAllowsSms = false;
        qint64 mailingType = 0;
        QString language;
        qint64 mailingCounterError = 0;
        // Whether the local container is the only source in use.
        bool onlyDeviceAddressbookAsInput = false;
    };

    static QString wantedKey(qint64 hint);
    static QString sessionKey(qint64 hint);

    // The text of hint n, or the empty text when the hint has none (or none in
    // this situation).
    static QString hintText(qint64 hint, const Context &context);

    // The troubleshooting paragraph for groups shown on help screens.
    static QString groupTroubleshootingText();

private:
    static QString text(const char *key);
    // A text with its "%@" replaced by the argument.
    static QString format(const QString &format, const QString &argument);
};
