#pragma once

#include <QString>

class NameObj;
class PersonCardSections;
class PersonObj;

// The edits the person card makes to its record outside any window: the
// name rows, the clean-up before a save, and the fingerprints that tell
// whether the record differs from its edit baseline.
class PersonCardEdits
{
public:
    // The content hash of the record as the card compares it: 40 upper-case
    // hexadecimal digits of the SHA-1 of its archive.
    static QString fingerprint(const PersonObj &person);
    static QString fingerprint(const NameObj &names);
    // Whether a save has anything to write: a chosen photo or any
    // difference from the baseline.
    static bool hasModifications(const PersonObj &person, const PersonObj &baseline, bool hasPhotoChanged);

    // Phone, e-mail and URL entries whose value is empty (not merely blank)
    // are dropped; the other lists stay.
    static void removeEmptyFields(PersonObj &person);
    // A person without a birthday record whose further dates hold one
    // labelled "birthday": the first such date becomes the birthday.
    static void fixBirthdayAsDate(PersonObj &person);

    // The name part a name row edits.
    static QString nameText(const NameObj &names, const PersonCardSections &sections, qint64 row);
    static void setNameText(NameObj &names, const PersonCardSections &sections, qint64 row, const QString &text);
    // The title key of a name row ("first", "last", ...).
    static QString nameTitleKey(const PersonCardSections &sections, qint64 row);
};
