#pragma once

#include "contacts/PersonObj.h"
#include "person/PersonCardSections.h"

class ToolBox;

// What the person card and its table share: the record being shown or
// edited, its edit baseline, the mode, the name form and the numbering of
// the table's sections and rows.
struct PersonCardState
{
    ToolBox *toolBox = nullptr;
    PersonObj personObj;
    PersonObj oldPersonObj;
    qint64 parmMode = PersonCardSections::Browse;
    qint64 modeName = PersonCardSections::Simple;
    // A photo was chosen in edit mode; a save writes it.
    bool hasPhotoChanged = false;
    // Suspends the next automatic focus move once; cleared when the table
    // has loaded.
    bool blockJumpOnce = false;
    PersonCardSections sections;

    bool isEditingMode() const { return parmMode != PersonCardSections::Browse; }
    void sectionsAndRows() { sections.sectionsAndRows(personObj, parmMode, modeName); }
};
