#pragma once

#include <QString>

// A profile on a social network: the service key ("twitter", "linkedin", ...,
// lower case), the user name and the profile's address.
struct SocialProfile
{
    QString service;
    QString username;
    QString urlString;
    QString userIdentifier;

    bool isEmpty() const { return username.isEmpty() && urlString.isEmpty() && userIdentifier.isEmpty(); }
    bool operator==(const SocialProfile &) const = default;
};
