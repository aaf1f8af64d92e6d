#pragma once

#include <QList>
#include <QString>

// One mailbox of a message: an optional display name and the address.
struct MailAddress
{
    QString name;
    QString address;

    bool operator==(const MailAddress &) const = default;
};

using MailAddressList = QList<MailAddress>;
