#pragma once

#include <QString>

// One e-mail address of a person offered to the address choice: its label,
// the address, and the form compared with stored addresses (for e-mail
// addresses the address itself).
class MailingLvObj
{
public:
    QString label() const { return m_label; }
    void setLabel(const QString &label) { m_label = label; }
    QString value() const { return m_value; }
    void setValue(const QString &value) { m_value = value; }
    QString search() const { return m_search; }
    void setSearch(const QString &search) { m_search = search; }

    // A null label or value leaves the field empty.
    static MailingLvObj lvObjWithLabel(const QString &label, const QString &value, const QString &search);

    bool operator==(const MailingLvObj &) const = default;

private:
    QString m_label = QStringLiteral("");
    QString m_value = QStringLiteral("");
    QString m_search = QStringLiteral("");
};
