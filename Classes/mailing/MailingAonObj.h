#pragma once

#include <QString>
#include <QtGlobal>

// One e-mail address of a mailing recipient as it is stored with the
// recipient: the address, its label, how its send type was decided and
// whether the contact still has it.
class MailingAonObj
{
public:
    QString label() const { return m_label; }
    void setLabel(const QString &label) { m_label = label; }
    // The e-mail address.
    QString value() const { return m_value; }
    void setValue(const QString &value) { m_value = value; }
    // 0: the send type follows the mailing's groups; 1: the user chose it.
    qint64 determSendType() const { return m_determSendType; }
    void setDetermSendType(qint64 determSendType) { m_determSendType = determSendType; }
    // 1 To, 2 Cc, 3 Bcc.
    qint64 sendType() const { return m_sendType; }
    void setSendType(qint64 sendType) { m_sendType = sendType; }
    // 1: the contact has the address; 0: it was not found on the contact.
    qint64 state() const { return m_state; }
    void setState(qint64 state) { m_state = state; }

    bool operator==(const MailingAonObj &) const = default;

private:
    QString m_label = QStringLiteral("");
    QString m_value = QStringLiteral("");
    qint64 m_determSendType = 0;
    qint64 m_sendType = 1;
    qint64 m_state = 1;
};
