/*
 * Keeps pool numbers in two lists and moves a number from one to the other as it is chosen or
 * dropped.
 */
#include "mailing/PoolChoice.h"

void PoolChoice::load(const QList<qint64> &pool, const QList<qint64> &chosen)
{
    m_selected.clear();
    m_notSelected.clear();
    for (qint64 number : pool)
        (chosen.contains(number) ? m_selected : m_notSelected).append(number);
}

void PoolChoice::toggle(qint64 number)
{
    if (m_selected.removeOne(number)) {
        m_notSelected.prepend(number);
        return;
    }
    if (m_notSelected.removeOne(number))
        m_selected.append(number);
}

void PoolChoice::choose(qint64 number)
{
    if (m_selected.contains(number))
        return;
    m_notSelected.removeOne(number);
    m_selected.append(number);
}

void PoolChoice::move(qint64 number, bool up)
{
    const qsizetype i = m_selected.indexOf(number);
    if (i < 0)
        return;
    // The tests below work on the list without the number. From 5, 7, 9, moving 5 up gives 7, 9,
    // 5; moving 9 down finds i = 2 = size and gives 9, 5, 7.
    m_selected.removeAt(i);
    if (up)
        m_selected.insert(i > 0 ? i - 1 : m_selected.size(), number);
    else
        m_selected.insert(i == m_selected.size() ? 0 : i + 1, number);
}

void PoolChoice::remove(qint64 number)
{
    m_selected.removeOne(number);
    m_notSelected.removeOne(number);
}
