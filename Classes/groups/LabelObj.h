#pragma once

#include <QString>

// One row of the selection lists of labels, mailing states, fields and
// address parts. A plain value: the lists move rows between them by copy.
class LabelObj
{
public:
    // The text shown in the row.
    QString text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }
    // The row's key, the value stored while the row counts as chosen.
    QString label() const { return m_label; }
    void setLabel(const QString &label) { m_label = label; }
    // 1 while the row is ticked or in the chosen list, else 0.
    qint64 value() const { return m_value; }
    void setValue(qint64 value) { m_value = value; }
    // The 1-based place of the key in the full list, so that a row leaving
    // the chosen list goes back to where it came from; -1 until known.
    qint64 ind() const { return m_ind; }
    void setInd(qint64 ind) { m_ind = ind; }
    // The number shown in the row's count badge.
    qint64 counter() const { return m_counter; }
    void setCounter(qint64 counter) { m_counter = counter; }

    bool operator==(const LabelObj &) const = default;

private:
    QString m_text = QStringLiteral("");
    QString m_label = QStringLiteral("");
    qint64 m_value = 0;
    qint64 m_ind = -1;
    qint64 m_counter = 0;
};
