/*
 * Takes the text of one edited field into an account record and tells the pane what to show and do
 * next. One switch compares the text with what the record holds and stores only a difference. The
 * common end then marks the record as modified, which is what
 * AccountPreferencesViewController::updateAccount looks for before it saves. Nothing here reaches
 * the database or the secret store.
 */
#include "mailing/AccountFields.h"

#include "core/GlobalLoc.h"

AccountFields::Outcome AccountFields::applyEdit(AccountObj &account, Field field, const QString &text)
{
    Outcome outcome;
    outcome.shownText = text;
    // Equal text leaves the record untouched, so passing through a field without typing does not
    // cause a save.
    auto store = [&](const QString &current, const std::function<void(const QString &)> &set) {
        if (current == text)
            return;
        set(text);
        outcome.changed = true;
    };
    switch (field) {
    case Field::Fullname:
        store(account.fullname(), [&](const QString &v) { account.setFullname(v); });
        break;
    case Field::EmailAddress:
        store(account.emailAddress(), [&](const QString &v) { account.setEmailAddress(v); });
        // Only an empty user name is filled in; one that is already set stays when the address
        // changes.
        if (outcome.changed && account.username().isEmpty()) {
            account.setUsername(text);
            outcome.usernameFilled = true;
        }
        break;
    case Field::Username:
        store(account.username(), [&](const QString &v) { account.setUsername(v); });
        break;
    case Field::Hostname:
        store(account.hostname(), [&](const QString &v) { account.setHostname(v); });
        break;
    case Field::Password: {
        const std::optional<QString> &pending = account.pendingPassword();
        // The field goes on showing a typed password until it is stored, so meeting the same text
        // again is no new edit.
        if (pending && text == *pending)
            break;
        const QString stored = account.password();
        const bool placeholderLeftAlone = stored.size() >= placeholderLength
                                          && stored.left(placeholderLength) == text.left(placeholderLength);
        // An emptied field does not remove the password: the field gets the pending or placeholder
        // text back.
        if (placeholderLeftAlone || text.isEmpty()) {
            outcome.shownText = pending ? *pending : passwordPlaceholder(account);
            break;
        }
        // Stored when the account is saved: in the secret store, or
        // encrypted where there is none (AccountStore::storePassword).
        account.setPendingPassword(text);
        outcome.changed = true;
        break;
    }
    case Field::Port: {
        bool ok = false;
        qint64 port = text.trimmed().isEmpty() ? 0 : text.trimmed().toLongLong(&ok);
        // "70000" or "abc" is refused and the field returns to the account's port, while "" and
        // "0" both become 465.
        if (!text.trimmed().isEmpty() && (!ok || port < 0 || port > highestPort)) {
            outcome.refusal = GlobalLoc::localized(QStringLiteral("account-port-invalid")).arg(highestPort);
            outcome.shownText = QString::number(account.port());
            return outcome;
        }
        if (port == 0)
            port = defaultPort;
        outcome.shownText = QString::number(port);
        if (port != account.port()) {
            account.setPort(port);
            outcome.changed = true;
        }
        break;
    }
    }
    if (outcome.changed) {
        account.setModified(true);
        outcome.clearsVerification = field != Field::Fullname && field != Field::EmailAddress;
    }
    return outcome;
}

QString AccountFields::passwordPlaceholder(const AccountObj &account)
{
    return account.password().left(placeholderLength);
}

bool AccountFields::canVerify(const AccountObj &account)
{
    return !account.hostname().isEmpty() && !account.username().isEmpty();
}
