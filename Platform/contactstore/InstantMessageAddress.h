#pragma once

#include <QString>

// An instant-message address: the service ("Jabber", "Facebook", ...) and
// the user name on it.
struct InstantMessageAddress
{
    QString service;
    QString username;

    bool isEmpty() const { return username.isEmpty(); }
    bool operator==(const InstantMessageAddress &) const = default;
};
