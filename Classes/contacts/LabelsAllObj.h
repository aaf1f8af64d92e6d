#pragma once

#include <QString>

// One phone or e-mail label with the number of values that carry it.
class LabelsAllObj
{
public:
    // The label as stored (a store label key or the user's text); "#" for
    // phone numbers without label, the localised "Email" for addresses
    // without label.
    QString label() const { return m_label; }
    void setLabel(const QString &label) { m_label = label; }
    qint64 counter() const { return m_counter; }
    void setCounter(qint64 counter) { m_counter = counter; }

    // The counter as seven digits with leading zeros, so that texts sort by
    // count; a larger number keeps only its last seven digits.
    QString stringCounter7() const;

    bool operator==(const LabelsAllObj &) const = default;

private:
    QString m_label = QStringLiteral("");
    qint64 m_counter = 0;
};
