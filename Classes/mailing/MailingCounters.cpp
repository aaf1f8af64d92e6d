/*
 * Keeps the review's counters in step with each person's category and builds the footer texts from
 * totals passed in, not from those counters.
 */
#include "mailing/MailingCounters.h"

#include "core/GlobalLoc.h"
#include "mailing/MailingCat.h"

void MailingCounters::counterMailing(const PersonObj *person, qint64 n)
{
    const qsizetype index = MailingCat::categoryIndex(MailingCat::mailingCategory(person));
    // An index outside 0 to 6 changes no counter.
    if (index >= 0 && index < categoryCount)
        m_counts[size_t(index)] += n;
}

MailingCounters::Footer MailingCounters::footerTexts(qint64 counterOk, qint64 counterError, qint64 notFoundRows)
{
    Footer footer;
    footer.okText = QStringLiteral("%1 %2").arg(counterOk).arg(GlobalLoc::localized(QStringLiteral("mailing-ok")));
    if (counterError >= 1) {
        // With 3 errors, 3 not-found rows choose the first key, 2 the second.
        const QString key = notFoundRows == counterError ? QStringLiteral("mailing-nok")
                                                         : QStringLiteral("mailing-email-nok");
        footer.errorText = QStringLiteral("%1 %2").arg(counterError).arg(GlobalLoc::localized(key));
    }
    footer.continueEnabled = counterOk > 0;
    return footer;
}
