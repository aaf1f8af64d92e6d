#pragma once

#include "contacts/ContainerObj.h"
#include "contacts/PersonObj.h"

#include <QList>
#include <QString>

// The rows of the group membership editor, without widgets: the groups the
// person is in (ticked), and while editing the other groups of the
// person's own address book and the program's own groups (unticked), each
// with its check state. Main thread.
class GroupsModel
{
public:
    // One group offered, with the source it belongs to.
    struct Row
    {
        QString containerId;
        QString sourceName;
        GroupObj group;
        // 1 ticked, 0 not.
        qint64 indGroup = 0;
        bool isOwnGroup() const { return containerId == ContainerObj::vdContainerId; }
    };

    PersonObj personObj;
    bool editMode = false;
    QList<Row> arrayFix, custom1Array, array2Custom;
    qint64 counterSections = 0, sectionFix = -1, sectionCustom = -1, sectionCustom2 = -1;

    // Sorts the groups of the shown sources into the three lists. Answers
    // whether there is any group at all (and so an Edit button).
    bool buildArrays(const QList<ContainerObj> &containers, const QString &hiddenSources, qint64 totalGroups);
    void sectionsAndRows();
    // Whether the notice "no groups" shows: no section.
    bool showsNoGroupsNotice() const { return counterSections == 0; }

    qint64 numberOfSections() const { return std::max<qint64>(counterSections, 1); }
    qint64 numberOfRowsInSection(qint64 section) const;
    const Row *rowAt(qint64 section, qint64 row) const;
    // Ticks or unticks a row in edit mode; false outside it.
    bool toggle(qint64 section, qint64 row);

    // Headers only while editing and only while own groups are offered: the
    // person's address book above its groups, the product above the own
    // groups, with the note about own groups below them.
    QString titleForHeaderInSection(qint64 section, const QString &sourceName) const;
    bool hasFooterInSection(qint64 section) const;

    // Window height for the rows (entering edit mode, zoom), clamped to
    // 120 ... screen height - 140.
    double contentHeight(double rowHeight, double screenHeight) const;
    // The height an opening gives the window for the person's groups.
    static double openingHeight(qint64 groupCount, double rowHeight);

private:
    QList<Row> *listOfSection(qint64 section);
    const QList<Row> *listOfSection(qint64 section) const;
};
