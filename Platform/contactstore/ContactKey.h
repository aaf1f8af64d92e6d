#pragma once

#include <QFlags>

// The parts of a contact a fetch asks for. Only what was asked is filled in;
// the identifier and the contact type's container links are always there.
enum class ContactKey : quint32 {
    NamePrefix = 1u << 0,
    GivenName = 1u << 1,
    MiddleName = 1u << 2,
    FamilyName = 1u << 3,
    PreviousFamilyName = 1u << 4,
    NameSuffix = 1u << 5,
    Nickname = 1u << 6,
    PhoneticGivenName = 1u << 7,
    PhoneticMiddleName = 1u << 8,
    PhoneticFamilyName = 1u << 9,
    PhoneticOrganizationName = 1u << 10,
    OrganizationName = 1u << 11,
    DepartmentName = 1u << 12,
    JobTitle = 1u << 13,
    Birthday = 1u << 14,
    NonGregorianBirthday = 1u << 15,
    Dates = 1u << 16,
    Note = 1u << 17,
    ImageData = 1u << 18,
    ThumbnailImageData = 1u << 19,
    ImageDataAvailable = 1u << 20,
    ContactType = 1u << 21,
    PhoneNumbers = 1u << 22,
    EmailAddresses = 1u << 23,
    PostalAddresses = 1u << 24,
    UrlAddresses = 1u << 25,
    ContactRelations = 1u << 26,
    SocialProfiles = 1u << 27,
    InstantMessageAddresses = 1u << 28,
};
Q_DECLARE_FLAGS(ContactKeys, ContactKey)
Q_DECLARE_OPERATORS_FOR_FLAGS(ContactKeys)

// Every key; what the read-only contact sheet and a full copy need.
inline constexpr ContactKeys allContactKeysMask()
{
    return ContactKeys::fromInt((1u << 29) - 1);
}
