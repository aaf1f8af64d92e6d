#pragma once

#include "controls/IndexPath.h"

#include <array>

class PersonObj;

// The sections and rows of the person card's table for one mode, name form
// and person, and the tags of the controls in its rows. Every number is -1
// (row counts 0) when its section or row is absent.
//
// In new and edit mode the table holds the name rows, one date block per
// date (block 0 the birthday, blocks 1 to 9 the first nine further dates,
// then one add row while there are fewer than nine), the phone, e-mail and
// URL entries each followed by an add row, and the note. In browse mode it
// holds one section of all dates, the labelled values that exist, and the
// note when there is one.
class PersonCardSections
{
public:
    static constexpr int dateBlockCount = 10;
    enum Mode : qint64 { Browse = 0, New = 1, Edit = 2 };
    enum NameForm : qint64 { Simple = 0, Extended = 1 };

    void sectionsAndRows(const PersonObj &person, qint64 parmMode, qint64 modeName);

    // Rows of a section as the table shows them: the add rows of the phone,
    // e-mail and URL sections are counted outside browse mode.
    qint64 numberOfRowsInSection(qint64 section, const PersonObj &person) const;

    bool isDateSection(qint64 section) const;
    // The date block of a date section.
    qint64 ddForSection(qint64 section) const;
    // Whether the birthday takes part in the numbering: it has a date text.
    static bool hasBirthdayDate(const PersonObj &person);

    // The three tag schemes of the row controls.
    static qint64 switchTag(qint64 section, qint64 row) { return section * 10 + row + 1; }
    static IndexPath indexPathOfSwitchTag(qint64 tag) { return IndexPath::indexPathForRow(tag % 10 - 1, tag / 10); }
    static qint64 labelTag(qint64 section, qint64 row) { return (section + 1) * 150 + row; }
    static IndexPath indexPathOfLabelTag(qint64 tag) { return IndexPath::indexPathForRow(tag % 150, tag / 150 - 1); }
    static qint64 valueTag(qint64 section, qint64 row) { return (section + 1) * 100 + row; }
    static IndexPath indexPathOfValueTag(qint64 tag) { return IndexPath::indexPathForRow(tag % 100, tag / 100 - 1); }

    qint64 parmMode = Browse;
    qint64 modeName = Simple;
    qint64 counterSections = 0;

    qint64 sectionName = -1;
    std::array<qint64, dateBlockCount> sectionDate{};
    qint64 sectionDates = -1;
    qint64 sectionPhone = -1;
    qint64 sectionEmail = -1;
    qint64 sectionUrl = -1;
    qint64 sectionAddress = -1;
    qint64 sectionSocial = -1;
    qint64 sectionIM = -1;
    qint64 sectionNotes = -1;

    qint64 counterRowsName = 0;
    qint64 rowNameFirst = -1;
    qint64 rowNamePrefix = -1;
    qint64 rowNameMiddle = -1;
    qint64 rowNameLast = -1;
    qint64 rowNameSuffix = -1;
    qint64 rowNameNickname = -1;
    qint64 rowNameCompany = -1;
    qint64 rowNameDepartment = -1;
    qint64 rowNameJobtitle = -1;

    qint64 counterRowsDates = 0;
    std::array<qint64, dateBlockCount> rowDateDate{};
    std::array<qint64, dateBlockCount> rowDateWithoutYear{};
    std::array<qint64, dateBlockCount> rowDateAdd{};
    std::array<qint64, dateBlockCount> counterRowsDate{};

private:
    void reset();
    void numberEditing(const PersonObj &person);
    void numberBrowsing(const PersonObj &person);
    void numberNames();
};
