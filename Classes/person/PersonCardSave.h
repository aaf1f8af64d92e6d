#pragma once

#include "contactstore/DateComponents.h"

#include <QString>

class PersonObj;
class StoreContact;

// What one save of the person card writes into the stored contact: only the
// parts the user changed against the edit baseline. Names when a name part
// changed, the birthday when its text changed, the dates, phones, e-mails
// and URLs when that list differs, the photo when one was chosen or
// removed, the note when an earlier write of it failed. Everything else of
// the stored cards stays as it is.
//
// The changes are applied field by field to the contact as it is stored at
// the moment of writing, not to the copy the card loaded: what another
// program changed since stays, unless the user changed the same value (the
// user's edit wins).
class PersonCardSave
{
public:
    struct Changes
    {
        bool names = false;
        bool birthday = false;
        bool dates = false;
        bool phones = false;
        bool emails = false;
        bool urls = false;
        bool photo = false;
        bool note = false;

        bool any() const { return names || birthday || dates || phones || emails || urls || photo || note; }
    };

    static Changes changesToWrite(const PersonObj &person, const PersonObj &baseline, bool hasPhotoChanged);
    // Sets what the user changed (person against baseline) on `current`, the
    // contact as stored now, fetched with every key.
    static void applyChanges(StoreContact &current, const PersonObj &person, const PersonObj &baseline,
                             const Changes &changes);

    // The stored form of a date text: a placeholder year (1604, 8888, 9999)
    // is no year.
    static DateComponents dateComponents(const QString &dateString10);
};
