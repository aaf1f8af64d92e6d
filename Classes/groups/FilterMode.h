#pragma once

#include <QString>
#include <QtGlobal>

// The modes the selection-list dialog opens in, and what each mode is: its
// width, its title, whether it shows the toolbar, and which kind of rows it
// lists. Numbers 7, 8 and 11 are not used.
enum FilterMode : qint64 {
    FilterModeGroups = 2,
    FilterModeMailingGroups = 3,
    FilterModeAssign = 4,
    FilterModeMailingLabels = 5,
    FilterModeMailingState = 6,
    FilterModeExportFields = 9,
    FilterModeExportAddresses = 10,
    FilterModePrintFieldsPerson = 12,
    FilterModePrintFieldsCompany = 13,
};

class FilterModes
{
public:
    // Modes 2, 3, 4: sources with their groups.
    static bool listsSources(qint64 mode);
    // Modes 5, 9, 10, 12, 13: a chosen list in order above the available one.
    static bool isOrdered(qint64 mode);
    // Modes 9, 10, 12, 13: the ordered lists of fields and address parts.
    static bool isFieldMode(qint64 mode);
    // Modes 9, 12, 13: fields with a default list.
    static bool hasDefaultFields(qint64 mode);
    // The modes that show the window's toolbar (all but 4 and 5).
    static bool showsToolbar(qint64 mode);
    // Modes 4 and 5 get no toolbar controller.
    static bool takesToolbarController(qint64 mode);
    // The window width in points; 320 for an unknown mode.
    static double windowWidth(qint64 mode);
    // The localised window title; mode 5 depends on the mailing's type.
    static QString title(qint64 mode, qint64 mailingType = 2);

    // Address parts offered in mode 10, "£§-"-joined.
    static QString allAddressParts();
};
