#pragma once

#include "mailing/AccountObj.h"

#include <QString>


// The rules of the account pane's fields, without the widgets: what an edit
// of one field stores in the account and what the fields show afterwards.
class AccountFields
{
public:
    enum class Field { Fullname, EmailAddress, Username, Password, Hostname, Port };

    struct Outcome
    {
        bool changed = false;
        // What the edited field shows now (for a password left alone, the
    // placeholder or the pending password).
        QString shownText;
        // The user name filled in from the e-mail address, when it was.
        bool usernameFilled = false;
        // A change that makes an earlier verification result stale.
        bool clearsVerification = false;
        // Why the edit was refused; nothing was stored then.
        QString refusal;
    };

    static constexpr qint64 defaultPort = 465;
    static constexpr qint64 highestPort = 65535;
    static constexpr int placeholderLength = 10;

    // A typed password becomes the account's pending password; the field
    // keeps showing it until its save has stored it.
    static Outcome applyEdit(AccountObj &account, Field field, const QString &text);

    // What the masked password field shows for a stored password: the start
    // of the stored text, so leaving it alone changes nothing.
    static QString passwordPlaceholder(const AccountObj &account);
    // Verify is offered once host name and user name are both set.
    static bool canVerify(const AccountObj &account);
};
