#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// A contact as a fetch finds it, without its fields: enough to tell whether
// something derived from it earlier still holds. The revision is unique
// over the whole run and changes whenever a card behind the contact is read
// anew, added or removed, so a value computed for one revision stays true
// for as long as the revision is the same.
struct ContactRevision
{
    QString identifier;
    // The container of the card the contact was found by.
    QString containerIdentifier;
    quint64 revision = 0;
};

// A group's members both ways: as unified contacts, and as every card
// (linked contacts by each of their cards).
struct GroupMemberRevisions
{
    QList<ContactRevision> unified;
    QList<ContactRevision> cards;
};
