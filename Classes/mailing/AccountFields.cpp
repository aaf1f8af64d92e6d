#include "mailing/AccountFields.h"

#include "core/GlobalLoc.h"

AccountFields::Outcome AccountFields::applyEdit(AccountObj &account, Field field, const QString &text,
                                                const std::function<QString(const QString &)> &encrypt)
{
    Outcome outcome;
    outcome.shownText = text;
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
        const QString stored = account.password();
        const bool placeholderLeftAlone = stored.size() >= placeholderLength
                                          && stored.left(placeholderLength) == text.left(placeholderLength);
        if (placeholderLeftAlone || text.isEmpty()) {
            outcome.shownText = passwordPlaceholder(account);
            break;
        }
        const QString encrypted = encrypt(text);
        if (encrypted.isEmpty()) {
            outcome.refusal = GlobalLoc::localized(QStringLiteral("account-password-failed"));
            outcome.shownText = passwordPlaceholder(account);
            break;
        }
        account.setPassword(encrypted);
        outcome.changed = true;
        outcome.shownText = passwordPlaceholder(account);
        break;
    }
    case Field::Port: {
        bool ok = false;
        qint64 port = text.trimmed().isEmpty() ? 0 : text.trimmed().toLongLong(&ok);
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
