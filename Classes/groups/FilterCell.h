#pragma once

#include "controls/ListCell.h"

#include <QPointer>

// A row of the selection list. While group names are edited a row shows
// the name field of its group, which belongs to the group's row record, not
// to the cell: a cell that goes hands the field back to a parking view
// first, so that scrolling or reloading never loses a field or its text.
class FilterCell : public ListCell
{
    Q_OBJECT
public:
    FilterCell(qint64 style, const QSizeF &size, const QString &reuseIdentifier, KitView *parking);
    ~FilterCell() override;

    // Takes the field into the cell's content view.
    void showNameField(KitView *field);

private:
    QPointer<KitView> m_parking;
    QPointer<KitView> m_field;
};
