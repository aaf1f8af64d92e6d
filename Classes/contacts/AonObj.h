#pragma once

#include <QString>

// The lookup entry of one cached contact and container, by which a mailing
// finds its recipients again by name, phone number or e-mail address.
// searchPhone and searchMail hold every value between two "£§?", so that a
// search for "£§?" + value + "£§?" finds whole values only.
class AonObj
{
public:
    QString personId() const { return m_personId; }
    void setPersonId(const QString &personId) { m_personId = personId; }
    QString containerId() const { return m_containerId; }
    void setContainerId(const QString &containerId) { m_containerId = containerId; }
    QString displayFirstName() const { return m_displayFirstName; }
    void setDisplayFirstName(const QString &displayFirstName) { m_displayFirstName = displayFirstName; }
    QString displayLastName() const { return m_displayLastName; }
    void setDisplayLastName(const QString &displayLastName) { m_displayLastName = displayLastName; }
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
    QString searchPhone() const { return m_searchPhone; }
    void setSearchPhone(const QString &searchPhone) { m_searchPhone = searchPhone; }
    QString searchMail() const { return m_searchMail; }
    void setSearchMail(const QString &searchMail) { m_searchMail = searchMail; }

    bool operator==(const AonObj &) const = default;

private:
    QString m_personId = QStringLiteral("");
    QString m_containerId = QStringLiteral("");
    QString m_displayFirstName = QStringLiteral("");
    QString m_displayLastName = QStringLiteral("");
    QString m_firstName = QStringLiteral("");
    QString m_lastName = QStringLiteral("");
    QString m_nickname = QStringLiteral("");
    QString m_company = QStringLiteral("");
    QString m_department = QStringLiteral("");
    QString m_searchPhone = QStringLiteral("");
    QString m_searchMail = QStringLiteral("");
};

// Only texts: the index grows by moving its memory, not by copying tens of
// thousands of entries one by one while the main thread writes rows.
Q_DECLARE_TYPEINFO(AonObj, Q_RELOCATABLE_TYPE);
