/*
 * Derives a record's mailing category from the pointer and its mailing flag alone, without stored
 * state.
 */
#include "list/MailingReviewStandIn.h"

#include "contacts/PersonObj.h"

QString MailingReviewStandIn::mailingCategory(const PersonObj *person) const
{
    if (!person)
        return QStringLiteral("nf-person");
    return person->mailing() ? QStringLiteral("ok-auto") : QStringLiteral("notsel-auto");
}
