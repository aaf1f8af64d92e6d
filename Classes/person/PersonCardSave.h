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
    // Sets the changed parts on a contact fetched with every key.
    static void applyChanges(StoreContact &contact, const PersonObj &person, const Changes &changes);

    // The stored form of a date text: a placeholder year (1604, 8888, 9999)
    // is no year.
    static DateComponents dateComponents(const QString &dateString10);
};
