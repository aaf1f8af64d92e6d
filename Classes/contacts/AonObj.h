#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <array>

// The lookup entry of one cached contact and container, by which a mailing
// finds its recipients again by name, phone number or e-mail address.
// searchPhone and searchMail hold every value between two "£§?", so that a
// search for "£§?" + value + "£§?" finds whole values only.
//
// The index keeps one entry per contact for the whole run, so an entry holds
// its texts in one block of its own (one byte per character where they allow
// it), shared by its copies; each getter makes its text from that block. The
// container identifier, one of a few, stays a text shared among the entries.
class AonObj
{
public:
    // The texts of the block, in their order there.
    enum Field {
        PersonId,
        DisplayFirstName,
        DisplayLastName,
        FirstName,
        LastName,
        Nickname,
        Company,
        Department,
        SearchPhone,
        SearchMail,
        FieldCount
    };
    using Texts = std::array<QString, FieldCount>;

    AonObj() = default;
    // Every text at once: one block made, where each setter makes a new one.
    AonObj(const Texts &texts, const QString &containerId);

    QString personId() const { return text(PersonId); }
    void setPersonId(const QString &personId) { setText(PersonId, personId); }
    QString containerId() const { return m_containerId; }
    void setContainerId(const QString &containerId) { m_containerId = containerId; }
    QString displayFirstName() const { return text(DisplayFirstName); }
    void setDisplayFirstName(const QString &displayFirstName) { setText(DisplayFirstName, displayFirstName); }
    QString displayLastName() const { return text(DisplayLastName); }
    void setDisplayLastName(const QString &displayLastName) { setText(DisplayLastName, displayLastName); }
    QString firstName() const { return text(FirstName); }
    void setFirstName(const QString &firstName) { setText(FirstName, firstName); }
    QString lastName() const { return text(LastName); }
    void setLastName(const QString &lastName) { setText(LastName, lastName); }
    QString nickname() const { return text(Nickname); }
    void setNickname(const QString &nickname) { setText(Nickname, nickname); }
    QString company() const { return text(Company); }
    void setCompany(const QString &company) { setText(Company, company); }
    QString department() const { return text(Department); }
    void setDepartment(const QString &department) { setText(Department, department); }
    QString searchPhone() const { return text(SearchPhone); }
    void setSearchPhone(const QString &searchPhone) { setText(SearchPhone, searchPhone); }
    QString searchMail() const { return text(SearchMail); }
    void setSearchMail(const QString &searchMail) { setText(SearchMail, searchMail); }

    QString text(Field field) const;
    void setText(Field field, const QString &value);
    Texts texts() const;
    // Without making a text: the index compares identifiers of every entry.
    bool personIdEquals(QStringView personId) const;
    // The identifier written into `into`, which keeps its room for the next.
    void personIdInto(QString &into) const;

    bool operator==(const AonObj &other) const;

    // The same entry with its texts in a block made now, shared with no
    // other entry: the allocator puts it among the blocks made at the same
    // moment instead of beside those of the data it was read with.
    AonObj withOwnBlock() const;

private:
    QString m_containerId = QStringLiteral("");
    // Null: every text is the empty text.
    QByteArray m_packed;
};

// A text and a block: the index grows by moving its memory, not by copying
// tens of thousands of entries one by one while the main thread writes rows.
Q_DECLARE_TYPEINFO(AonObj, Q_RELOCATABLE_TYPE);
