#pragma once

#include <QString>

class Archive;

// One labeled value of a person: a phone number, e-mail address, URL,
// postal address, social profile or instant-message address. The controls
// that edit it belong to the person card, not to this record.
class LVObj
{
public:
    // The label as stored in the contact (a store label key or free text).
    QString label() const { return m_label; }
    void setLabel(const QString &label) { m_label = label; }
    // The label as shown to the user.
    QString textLabel() const { return m_textLabel; }
    void setTextLabel(const QString &textLabel) { m_textLabel = textLabel; }
    QString value() const { return m_value; }
    void setValue(const QString &value) { m_value = value; }

    static LVObj lvObjWithLabel(const QString &label, const QString &textLabel, const QString &value);

    // The stored label key stays out: the card compares what the user sees.
    void encodeWithCoder(Archive &coder) const;

    bool operator==(const LVObj &) const = default;

private:
    QString m_label;
    QString m_textLabel;
    QString m_value;
};
