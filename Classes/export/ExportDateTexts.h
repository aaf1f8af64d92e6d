#pragma once

#include <QString>

// The shown text of a day as the program writes dates elsewhere (the long
// date style; day and month alone for a date without year), for the many
// dates of one export or print run. Formatting every date through the
// calendar library costs several microseconds, so the text of each day of
// the year is formatted once and the year put into it; where the year does
// not appear as plain digits (another calendar or digit system) every date
// is formatted in full. Safe to call from several threads.
class ExportDateTexts
{
public:
    // year 1604 (or any year without meaning) gives day and month alone
    // when withoutYear is set.
    static QString formatted(int year, int month, int day, bool withoutYear);
};
