#pragma once

#include <QString>

class PersonObj;

// What the contact list needs of the mailing subsystem's recipient review.
// The list keeps one; until the mailing subsystem provides its own, a
// stand-in answers as a list without a review would.
class MailingReview
{
public:
    virtual ~MailingReview() = default;

    // The mailing category key of a record in the review ("nf-person",
    // "notsel-auto", "ok-auto", ...). Called from filter workers.
    virtual QString mailingCategory(const PersonObj *person) const = 0;
};
