#pragma once

#include "contacts/AllLabels.h"
#include "contacts/ContainerObj.h"
#include "groups/FilterSourceObj.h"
#include "groups/LabelObj.h"
#include "controls/IndexPath.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The state of one opening of the selection-list dialog, without widgets:
// the rows of the mode, the stored choice they start from, the ticks, the
// sections the list shows, and the texts a choice is stored and reported
// as. The rows hold the ticks; the dialog's cells only show them.
//
// FilterViewController drives it: it builds the rows, reads the stored
// choice, and after each click, move or select-all lets it compose the
// texts (buildHiddenLabels) before storing and reporting them. Main thread.
class FilterModel
{
public:
    // What the rows of an opening are built from.
    struct Environment
    {
        // Whether the contact store is there; without it no source is listed.
        bool storeAvailable = false;
        // The containers model, the own groups' pseudo-source last.
        QList<ContainerObj> containers;
        // The setting "settingsHiddenSources".
        QString hiddenSources;
        // Contacts of a container in no group; 0 when not counted.
        std::function<qint64(const QString &containerId)> emptyCount;
        // Texts: a key of the default string table, a label key's shown text,
        // an export field key's shown name.
        std::function<QString(const QString &key)> localized;
        std::function<QString(const QString &label)> textLabel;
        std::function<QString(const QString &key)> exportFieldName;
    };

    // The select-all control: shown or not, and which segments work.
    struct SelectAllState
    {
        bool visible = false;
        bool selectAllEnabled = false;
        bool deselectAllEnabled = false;
        bool operator==(const SelectAllState &) const = default;
    };

    // What a click on a row did.
    struct Click
    {
        enum class Kind {
            None,       // nothing to do (no such row, or a mode without clicks)
            Changed,    // ticks or the chosen list changed: store and report
            FocusName,  // mode 2 while editing: the row's name field takes the focus
            Assign,     // mode 4: answer the contact list with `answer`
        };
        Kind kind = Kind::None;
        QString answer;
        // The group row clicked (modes 2, 3 and 4).
        FilterSourceObj::Row row;
    };

    // Everything a click or select-all changes; a failed store puts it back.
    struct Snapshot
    {
        QList<LabelObj> arrayFix, arrayCustom1, arrayCustom2;
        QList<std::pair<bool, qint64>> groupStates;
        qint64 counterSections = 0, sectionFix = -1, sectionCustom = -1, sectionCustom2 = -1;
        qint64 numberOfSelectedFixRows = 0, numberOfSelectedCustomRows = 0;
        QString retDisplayLabels, retHiddenLabels, retCombined;
        bool combineEnabled = false;
    };

    explicit FilterModel(qint64 mode = 2);

    // Parameters of the opening.
    qint64 parmFilter = 2;
    qint64 parmMailingRunNr = -1;
    qint64 parmMailingType = 2;
    bool parmNfPersonExisting = false;
    bool parmPreventEdit = false;
    // "£§-"-joined: every selectable key in display order, and the chosen ones.
    QString parmAllLabels;
    QString parmSelectedLabels;
    AllLabels::LabelMap parmDictAllLabels;
    // Mode 6: persons per mailing state, in the order of stateKeys().
    QList<qint64> parmArrayMailingCount;
    // Mode 2: the contact list is in mailing review (the "-ML" settings).
    bool mailingMode = false;

    // Rows.
    QList<FilterSourceObj> arraySourceObjects;
    QList<LabelObj> arrayFix, arrayCustom1, arrayCustom2;

    // The stored choice the ticks are derived from, and the settings keys.
    QString oldHiddenLabels, oldCombined;
    qint64 oldInverted = 0;
    QString keyLabels, keyCombined, keyInverted;

    // Results.
    QString retDisplayLabels, retHiddenLabels, retCombined;
    qint64 retInverted = 0;
    // Mode 2: the combine switch as the user set it, and whether combining
    // is possible with the rows ticked now.
    bool combinedOn = false;
    bool combineEnabled = false;

    // Sections and counts.
    qint64 counterSections = 0, sectionFix = -1, sectionCustom = -1, sectionCustom2 = -1;
    qint64 numberOfRows = 0, numberOfSelectedFixRows = 0, numberOfSelectedCustomRows = 0;
    bool isEditing = false;

    // Building ------------------------------------------------------------------

    // The rows of the mode (sources, states, fields or address parts) and the
    // keys of its settings.
    void buildRows(const Environment &env);
    // Mode 2: the stored hidden and combined lists, the inverted flag and the
    // combine switch. Mode 6: the hidden states.
    void setStoredSettings(const QString &hidden, const QString &combined, qint64 inverted, bool combineSwitchOn);
    // Mode 3: the mailing's stored groups ("id£§:n" entries).
    void setStoredMailingGroups(const QString &txgroup);
    // Mode 5: the mailing's stored labels (">>label<<" entries) with the
    // census; with none stored the census labels are offered to choose from.
    void setStoredMailingLabels(const QString &txlabel, const Environment &env);
    // Takes the stored choice as the result and derives ticks and sections.
    void finishOpening();

    // Derived state ------------------------------------------------------------

    // Ticks and counts from retHiddenLabels.
    void buildArrays();
    // Section numbers of the three lists.
    void sectionsAndRows();
    // The source (section) and row (entry) in arraySourceObjects of a row of
    // the list; a null path when there is none.
    IndexPath indexInGroupArray(qint64 section, qint64 row) const;
    qint64 numberOfSsGroupingSourceObjects() const;
    qint64 numberOfNotEmptySourceObjects() const;
    // The section of arraySourceObjects[sourceIndex] in the list, -1 when
    // the source shows no section.
    qint64 sectionOfSource(qsizetype sourceIndex) const;
    // Mode 2 without editing and without a row anywhere: the notice shows.
    bool showsNoGroupsNotice() const;

    // What the list shows.
    qint64 numberOfSections() const;
    qint64 numberOfRowsInSection(qint64 section) const;
    // Modes with label rows: the list a section shows (nullptr for none).
    const QList<LabelObj> *labelListOfSection(qint64 section) const;
    const LabelObj *labelRowAt(qint64 section, qint64 row) const;
    FilterSourceObj::Row groupRowAt(qint64 section, qint64 row) const;
    bool isRowTicked(qint64 section, qint64 row) const;

    // Changes ------------------------------------------------------------------

    Click clickRow(qint64 section, qint64 row);
    // Mode 4: "container£§-type£§-group£§-name£§-count".
    static QString assignAnswer(const FilterSourceObj &source, const FilterGroupObj &row);
    // Reorders the chosen list; false when nothing moved.
    bool moveRow(qint64 fromRow, qint64 toRow);
    bool moveUp(qint64 row);
    bool moveDown(qint64 row);
    // The row a drag of a chosen row to `proposed` ends on.
    IndexPath targetIndexPathForMove(const IndexPath &proposed) const;
    // 0 select all, 1 deselect all; false when the mode has no such control.
    bool buttonChangeAllPressedItem(qint64 item);
    // Modes 9, 12, 13: back to the default fields, chosen in order; answers
    // whether anything is to be applied.
    bool applyDefaultFields(const QString &defaultFields);
    std::optional<SelectAllState> handleChangeAllButtons() const;

    // Composes the display and hidden lists from the rows and, in mode 2,
    // decides the combine switch and the combined list.
    void buildHiddenLabels();
    // Whether the combine switch shows on.
    bool combineSwitchShowsOn() const { return combineEnabled && combinedOn; }

    Snapshot snapshot() const;
    void restore(const Snapshot &snapshot);

    // Mode 6 state keys in counter order.
    static const QStringList &stateKeys();
    qint64 mailingCountOf(const QString &stateKey) const;

private:
    void buildSources(const Environment &env);
    void buildStates();
    void buildFieldRows(const Environment &env);
    void sortSources();
    QList<LabelObj> *mutableListOfSection(qint64 section);
    static bool listed(const QString &key, const QStringList &entries);
    QStringList storedEntries() const;
    void takeFromChosen(qsizetype index);
    void addToChosen(qsizetype index);
    qsizetype availablePlaceFor(const LabelObj &row) const;
    bool labelsTickedByStoredList() const;
    bool moveChosen(qsizetype from, qsizetype to);
    void decideCombine(const QString &displayList);
    QString groupEntry(const FilterGroupObj &row) const;
};
