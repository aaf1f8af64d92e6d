#pragma once

#include "contacts/CopiedPart.h"

#include <QString>

class Archive;

// The name parts of one person. A value: copies are independent.
class NameObj
{
public:
    QString firstName() const { return m_firstName; }
    void setFirstName(const QString &firstName) { m_firstName = firstName; }
    QString lastName() const { return m_lastName; }
    void setLastName(const QString &lastName) { m_lastName = lastName; }
    QString nickname() const { return m_nickname; }
    void setNickname(const QString &nickname) { m_nickname = nickname; }
    QString company() const { return m_company; }
    void setCompany(const QString &company) { m_company = company; }
    QString prefix() const { return m_card.get().prefix; }
    void setPrefix(const QString &prefix) { m_card.edit().prefix = prefix; }
    QString middle() const { return m_card.get().middle; }
    void setMiddle(const QString &middle) { m_card.edit().middle = middle; }
    QString suffix() const { return m_card.get().suffix; }
    void setSuffix(const QString &suffix) { m_card.edit().suffix = suffix; }
    QString jobTitle() const { return m_card.get().jobTitle; }
    void setJobTitle(const QString &jobTitle) { m_card.edit().jobTitle = jobTitle; }
    QString department() const { return m_department; }
    void setDepartment(const QString &department) { m_department = department; }

    // Only the parts that are set enter the archive, so a part that was
    // never filled and one that was emptied fingerprint alike.
    void encodeWithCoder(Archive &coder) const;

    bool operator==(const NameObj &) const = default;

private:
    // The parts only the person card shows: the list's records, one per
    // contact, never fill them.
    struct CardPart
    {
        QString prefix;
        QString middle;
        QString suffix;
        QString jobTitle;
        bool operator==(const CardPart &) const = default;
    };

    QString m_firstName;
    QString m_lastName;
    QString m_nickname;
    QString m_company;
    QString m_department;
    CopiedPart<CardPart> m_card;
};
