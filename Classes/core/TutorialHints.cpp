/*
 * Maps hint numbers to setting keys and to texts looked up through GlobalLoc. hintText() picks the
 * text keys by hint number and by the few facts in Context, fills "%@" markers through format(),
 * and returns the empty text where no hint applies. The class keeps no state of its own, so the
 * result rests on the arguments and the looked-up strings.
 */
#include "core/TutorialHints.h"

#include "core/GlobalLoc.h"

QString TutorialHints::wantedKey(qint64 hint)
{
    return QStringLiteral("tutorial%1").arg(hint);
}

QString TutorialHints::sessionKey(qint64 hint)
{
    return QStringLiteral("tutorial%1session").arg(hint);
}

QString TutorialHints::text(const char *key)
{
    return GlobalLoc::localized(QString::fromLatin1(key));
}

QString TutorialHints::format(const QString &format, const QString &argument)
{
    QString result = format;
    // Replaces the first marker only; a text without one comes back unchanged and the argument is
    // dropped.
    const qsizetype at = result.indexOf(QLatin1String("%@"));
    if (at >= 0)
        result.replace(at, 2, argument);
    return result;
}

QString TutorialHints::hintText(qint64 hint, const Context &context)
{
    switch (hint) {
    case 3:
        return text("tutorial-select");
    case 4:
        return text(context.osAllowsSms ? "tutorial-mailing-list-sms" : "tutorial-mailing-list");
    case 5:
        return format(text("tutorial-manually"),
                      text(context.mailingType == 1 ? "mailing-row-phone" : "mailing-row-email"));
    case 6: {
        // These three languages get the path without spaces around the slashes and after the
        // comma.
        const bool compact = context.language == QLatin1String("ko") || context.language == QLatin1String("ja")
                             || context.language == QLatin1String("zh");
        // One arg() call with four values fills the places in a single pass, so a "%1" inside a
        // translated label is not filled again.
        const QString path = QString(compact ? QStringLiteral("%1/%2,%3/%4") : QStringLiteral("%1 / %2, %3 / %4"))
                                 .arg(text("tabbar-more"), text("more-section-help"), text("more-row-help"),
                                      text("help-s-groups"));
        return format(text("tutorial-groups"), path);
    }
    case 7:
        return context.mailingCounterError >= 1 ? text("tutorial-errors") : QString();
    case 8:
        return QStringLiteral("%1 %2").arg(format(text("help-z-connect1"), text("help-z-connect1b")),
                                           format(text("tutorial-connect"), text("transfer-connect")));
    case 9:
        return text("tutorial-nf-contacts");
    case 10:
        return context.onlyDeviceAddressbookAsInput ? QString() : text("tutorial-addressbook");
    case 11:
        return text("tutorial-addressbook");
    case 12:
        return QStringLiteral("%1 %2\n\n%3").arg(text("export-title"), text("export-xls-csv"), text("tutorial-export"));
    case 13: {
        // Only a translated text: the key itself is no hint.
        const QString closeMail = text("tutorial-close-mail");
        return closeMail == QLatin1String("tutorial-close-mail") ? QString() : closeMail;
    }
    default:
        return {};
    }
}

QString TutorialHints::groupTroubleshootingText()
{
    return QStringLiteral("\n%1:\n%2").arg(text("help-t-ts"), text("help-z-ts2"));
}
