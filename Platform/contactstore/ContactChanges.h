#pragma once

#include "contactstore/ContactRevision.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QtGlobal>

// What changed among the store's contacts since a revision of it: enough
// to bring a listing made at that revision up to this one without listing
// every contact again.
struct ContactChanges
{
    // The revision of the store these changes lead to.
    quint64 revision = 0;
    // Every identifier, unified or individual, that a listing made at the
    // earlier revision may hold and that may have changed or gone since.
    QSet<QString> touched;
    // The unified contacts among them as they are now, once for each
    // container that holds one of their cards (as contactRevisions of a
    // container finds them).
    QList<ContactRevision> unified;
    // The linked cards among them as they are now (as furtherCardRevisions
    // finds them).
    QList<ContactRevision> cards;
};
