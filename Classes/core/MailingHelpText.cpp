/*
 * Builds the translated steps for making a mailing list as one text with a line per step. The mode
 * chooses the list of steps, the loop numbers it, and a closing line about email is added with the
 * next number.
 */
#include "core/MailingHelpText.h"

#include "core/GlobalLoc.h"

#include <QList>
#include <QStringList>

QString MailingHelpText::helpTextCreateMailingList(qint64 mode, bool includingSms)
{
    Q_UNUSED(includingSms)
    const auto localized = [](const char *key) { return GlobalLoc::localized(QString::fromLatin1(key)); };
    const QString press = localized("help-z-mailing26");
    const QString pressContinue = press.arg(GlobalLoc::text(QStringLiteral("continue")));
    QString review = GlobalLoc::localized(QStringLiteral("help-z-mailing25"));
    // Getting the key itself back is taken to mean that there is no text for it; the substitute
    // text then takes two arguments instead of one.
    if (review == QLatin1String("help-z-mailing25"))
        review = localized("help-z-mailing25x").arg(localized("mailing-section-auto"), localized("help-z-mailing25b"));
    else
        review = review.arg(localized("help-z-mailing25b"));
    const QString groups = localized("help-z-mailing24").arg(localized("mailing-section-auto"),
                                                             localized("mailing-row-groups"));

    // Each step is numbered as the list is put together, so the texts
    // themselves carry no numbers.
    struct Step
    {
        QString text;
        bool numbered = true;
    };
    QList<Step> steps;
    if (mode != 0) {
        // The review line carries no number here, so the steps run 1, 2, unnumbered, 3, 4 and the
        // closing line gets 5; in the other mode it gets 6.
        steps = {{localized("mailing-row-name") + QStringLiteral(": ") + localized("help-z-mailing22")},
                 {localized("mailing-row-groups") + QStringLiteral(": ") + groups},
                 {review, false},
                 {press.arg(localized("mailing-process-list"))},
                 {pressContinue}};
    } else {
        steps = {{localized("help-z-mailing21")},
                 {localized("help-z-mailing22")},
                 {groups},
                 {review},
                 {pressContinue}};
    }
    QStringList lines;
    qint64 number = 0;
    for (const Step &step : steps) {
        if (step.numbered)
            lines.append(QStringLiteral("%1) %2").arg(++number).arg(step.text));
        else
            lines.append(QStringLiteral("   ") + step.text);
    }
    // The three texts go in with one arg call, so a percent marker inside one is not filled by the
    // next.
    lines.append(QStringLiteral("%1) %2: %3 (%4)")
                     .arg(++number)
                     .arg(GlobalLoc::localized(QStringLiteral("Email")), pressContinue, localized("mailing-email")));
    return lines.join(QLatin1Char('\n'));
}
