#pragma once

#include "mailing/AccountObj.h"

#include <QString>

#include <functional>

// The rules of the account pane's fields, without the widgets: what an edit
// of one field stores in the account and what the fields show afterwards.
class AccountFields
{
public:
    enum class Field { Fullname, EmailAddress, Username, Password, Hostname, Port };

    struct Outcome
    {
        bool changed = false;
        // What the edited field shows now (the placeholder for a password).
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

    // `encrypt` turns a typed password into its stored text.
    static Outcome applyEdit(AccountObj &account, Field field, const QString &text,
                             const std::function<QString(const QString &)> &encrypt);

    // What the masked password field shows for a stored password: the start
    // of the stored text, so leaving it alone changes nothing.
    static QString passwordPlaceholder(const AccountObj &account);
    // Verify is offered once host name and user name are both set.
    static bool canVerify(const AccountObj &account);
};
