#pragma once

#include "list/MailingReview.h"

// The review as far as the list can tell without the mailing subsystem: no
// record is a recipient, so a missing record is "nf-person" and every other
// one "notsel-auto".
class MailingReviewStandIn : public MailingReview
{
public:
    QString mailingCategory(const PersonObj *person) const override;
};
