#pragma once

#include "contactstore/StoreContact.h"
#include "contactstore/VCard.h"

#include <QList>
#include <QString>

// Writes contact values into cards, changing only the lines behind the
// values that differ: an unchanged value keeps its line, parameters and
// group; a changed one is edited in place; labels move between type words
// and X-ABLabel lines as the label needs. The name to show (FN) follows the
// name parts.
class ContactCardWriter
{
public:
    // A new 3.0 card holding every non-empty value of the contact.
    static VCard newContactCard(const StoreContact &contact, const QString &uid);

    // Writes the given keys of the contact into the cards of one contact.
    // With several linked cards, a value is changed in the card that holds
    // it, a removed value leaves every card, and a new value goes to the
    // first card.
    static void applyChanges(const QList<VCard *> &cards, const StoreContact &contact, ContactKeys keys);

    static VCard newGroupCard(const QString &name, const QString &uid);
    static void setGroupName(VCard &card, const QString &name);
    // Both answer whether the card changed.
    static bool addMember(VCard &card, const QString &uid);
    static bool removeMember(VCard &card, const QString &uid);

    // Writes a UID line when the card has none.
    static void ensureUid(VCard &card, const QString &uid);
    // The image type word of image data ("JPEG", "PNG", "GIF").
    static QString imageType(const QByteArray &data);
};
