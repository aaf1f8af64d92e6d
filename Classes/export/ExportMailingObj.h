#pragma once

#include <QString>

// One recipient address of a contact in the mailing being exported or
// printed.
class ExportMailingObj
{
public:
    // The label's display text.
    QString label() const { return m_label; }
    void setLabel(const QString &label) { m_label = label; }
    QString value() const { return m_value; }
    void setValue(const QString &value) { m_value = value; }
    // 1 To, 2 Cc, 3 Bcc.
    qint64 sendType() const { return m_sendType; }
    void setSendType(qint64 sendType) { m_sendType = sendType; }

    bool operator==(const ExportMailingObj &) const = default;

private:
    QString m_label;
    QString m_value;
    qint64 m_sendType = 1;
};
