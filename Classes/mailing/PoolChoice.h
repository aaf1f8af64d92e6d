#pragma once

#include <QList>
#include <QtGlobal>

// Which entries of a pool (attachments or photos) a mailing sends, and in
// which order: the chosen entries in the mailing's order, then the others.
// A newly chosen entry goes last among the chosen ones, an entry no longer
// chosen first among the others; moves wrap around at either end.
class PoolChoice
{
public:
    // Every pool entry in pool order; those named in chosen are chosen (they
    // stand in pool order too, as the window lists them).
    void load(const QList<qint64> &pool, const QList<qint64> &chosen);

    const QList<qint64> &selected() const { return m_selected; }
    const QList<qint64> &notSelected() const { return m_notSelected; }
    bool isSelected(qint64 number) const { return m_selected.contains(number); }
    bool contains(qint64 number) const { return isSelected(number) || m_notSelected.contains(number); }

    void toggle(qint64 number);
    // A new or re-imported entry: chosen, at the end of the chosen ones.
    void choose(qint64 number);
    // Up moves towards the start (the first wraps to the end), down towards
    // the end (the last wraps to the start).
    void move(qint64 number, bool up);
    void remove(qint64 number);

private:
    QList<qint64> m_selected;
    QList<qint64> m_notSelected;
};
