#pragma once

#include "mailing/MailingAonObj.h"
#include "mailing/MailingLvObj.h"

#include <QList>
#include <QString>

class PersonObj;

// Which of a person's e-mail addresses a mailing uses, and whether the
// person belongs to the mailing's groups. Pure decisions over the person
// record and the mailing's texts; nothing is stored here.
class AddressChoice
{
public:
    // The send type given when none is known (the person was added by the
    // user, not through a group).
    static constexpr qint64 noSendType = -1;

    struct Result
    {
        // 0 chosen by label preference, 1 by the user, 2 none chosen.
        qint64 determAoN = 0;
        QList<MailingAonObj> entries;
        // Every entry was found on the contact (and there is one).
        bool usable = false;
        // At least one entry was found on the contact.
        bool anyFound = false;
    };

    struct Membership
    {
        bool member = false;
        // 1 To, 2 Cc, 3 Bcc.
        qint64 sendType = 1;
    };

    // The person's e-mail addresses in the contact's order, each with its
    // label; the address is its own search form.
    static QList<MailingLvObj> candidatesOf(const PersonObj &person);

    // The addresses of one recipient: the user's choice re-checked against
    // the contact (determAoN 1), or the first address of the most preferred
    // label the contact has (determAoN 0). `labels` is the mailing's
    // preference text, `sendType` the group's send type or noSendType.
    static Result determineAddressOrNumber(const QList<MailingAonObj> &current, qint64 determAoN,
                                           const QString &labels, qint64 sendType, const PersonObj &person);

    // Whether the person is in one of the chosen groups (or, without any
    // membership, whether "none" + its source is chosen) and with which
    // send type. Groups are compared by whole identifiers. With
    // `withToCcBcc` every group counts, and groups that disagree on the
    // send type give To; without it the first chosen group decides.
    static Membership personInMailingGroup(const PersonObj &person, const QString &groups, bool withToCcBcc);
};
