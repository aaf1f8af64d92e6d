#pragma once

#include "mailing/MailingAonObj.h"

#include <QList>
#include <QString>

#include <optional>

// One recipient of a stored mailing: a row of tableMailDet while the
// mailing is reviewed. Besides the stored columns it carries what the
// writer needs: which statement the row is due for (modi) and, after the
// contact behind it got a new identifier, the identifier the row is still
// stored under.
class MailingObj
{
public:
    // What the next store does with the row.
    enum Modi : qint64 { Stored = 0, Insert = 1, Update = 2, Delete = 9 };

    // The contact's identifier (uidPerson).
    QString personId() const { return m_personId; }
    void setPersonId(const QString &personId) { m_personId = personId; }
    QString displayName() const { return m_displayName; }
    void setDisplayName(const QString &displayName) { m_displayName = displayName; }
    QString firstName() const { return m_firstName; }
    void setFirstName(const QString &firstName) { m_firstName = firstName; }
    QString lastName() const { return m_lastName; }
    void setLastName(const QString &lastName) { m_lastName = lastName; }
    QString nickname() const { return m_nickname; }
    void setNickname(const QString &nickname) { m_nickname = nickname; }
    QString company() const { return m_company; }
    void setCompany(const QString &company) { m_company = company; }
    QString department() const { return m_department; }
    void setDepartment(const QString &department) { m_department = department; }
    // How the addresses were chosen: 0 by the label preference, 1 by the
    // user, 2 the user chose none.
    qint64 determAoN() const { return m_determAoN; }
    void setDetermAoN(qint64 determAoN) { m_determAoN = determAoN; }
    const QList<MailingAonObj> &arrayAoN() const { return m_arrayAoN; }
    QList<MailingAonObj> &arrayAoN() { return m_arrayAoN; }
    void setArrayAoN(const QList<MailingAonObj> &arrayAoN) { m_arrayAoN = arrayAoN; }
    // 0: a member of a chosen group; 1: added by the user.
    qint64 determPerson() const { return m_determPerson; }
    void setDetermPerson(qint64 determPerson) { m_determPerson = determPerson; }
    // 1 selected, 0 switched off, 9 the contact no longer exists.
    qint64 statePerson() const { return m_statePerson; }
    void setStatePerson(qint64 statePerson) { m_statePerson = statePerson; }
    qint64 modi() const { return m_modi; }
    void setModi(qint64 modi) { m_modi = modi; }
    const std::optional<QString> &oldPersonId() const { return m_oldPersonId; }
    void setOldPersonId(const std::optional<QString> &oldPersonId) { m_oldPersonId = oldPersonId; }

    // Marks a stored row for update; a row still waiting for its insert or
    // delete keeps that mark.
    void markChanged();

    bool operator==(const MailingObj &) const = default;

private:
    QString m_personId = QStringLiteral("");
    QString m_displayName = QStringLiteral("");
    QString m_firstName = QStringLiteral("");
    QString m_lastName = QStringLiteral("");
    QString m_nickname = QStringLiteral("");
    QString m_company = QStringLiteral("");
    QString m_department = QStringLiteral("");
    qint64 m_determAoN = 0;
    QList<MailingAonObj> m_arrayAoN;
    qint64 m_determPerson = 0;
    qint64 m_statePerson = 1;
    qint64 m_modi = Stored;
    std::optional<QString> m_oldPersonId;
};
