/*
 * Moves a borrowed name field between a list row and the parking view: showing a field brings it
 * into the content view, and swapping it or destroying the cell parks the old one.
 */
#include "groups/FilterCell.h"

FilterCell::FilterCell(qint64 style, const QSizeF &size, const QString &reuseIdentifier, KitView *parking)
    : ListCell(style, size, reuseIdentifier)
    , m_parking(parking)
{
}

FilterCell::~FilterCell()
{
    // Only a field still inside this cell is moved: another cell may hold it by now, and Qt would
    // delete it here as a child of the dying cell.
    if (m_field && m_field->superview() && m_field->isDescendantOfView(this)) {
        m_field->removeFromSuperview();
        if (m_parking)
            m_parking->addSubview(m_field);
        else
            m_field->setParent(nullptr);
    }
}

void FilterCell::showNameField(KitView *field)
{
    if (!field)
        return;
    if (m_field && m_field != field && m_field->isDescendantOfView(this)) {
        m_field->removeFromSuperview();
        if (m_parking)
            m_parking->addSubview(m_field);
    }
    m_field = field;
    if (field->superview() != contentView()) {
        if (field->superview())
            field->removeFromSuperview();
        contentView()->addSubview(field);
    }
    field->setHidden(false);
}
