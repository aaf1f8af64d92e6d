/*
 * Finds a section by its exact title; the pointer is into the sheet's own list, so it must not
 * outlive a change to it.
 */
#include "contactcard/ContactSheet.h"

const ContactSheetSection *ContactSheet::section(const QString &title) const
{
    for (const ContactSheetSection &s : sections) {
        if (s.title == title)
            return &s;
    }
    return nullptr;
}
