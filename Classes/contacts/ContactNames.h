#pragma once

#include <QList>
#include <QString>
#include <limits>
#include <memory>

class PersonObj;

// Display names and sort keys of contacts. Sort keys join their parts with
// " §+" so that a key sorts by its first part, then its second, and so on:
// an organisation key has five parts with "-nco-" as its fourth, every other
// key six, a nickname-only key "-nick-" as its fifth. Stateless; any thread.
class ContactNames
{
public:
    // The name of a contact that has no name at all.
    static inline const QString invalidName = QStringLiteral("<invalid name>");
    // binarySearchPerson's answer when the key is not in the list.
    static constexpr qint64 notFoundIndex = std::numeric_limits<qint64>::max();

    // displayOrdering 1: prefix given middle family suffix; any other:
    // prefix family given middle suffix. Without given and family name the
    // company, then the nickname, then invalidName.
    static QString nameWithFirstName(const QString &firstName, const QString &lastName, const QString &company,
                                     const QString &prefix, const QString &middle, const QString &suffix,
                                     const QString &nickname, qint64 displayOrdering);

    // sortOrdering 2 given name first, 3 family name first; kind 1 for an
    // organisation. Parts lose every "£§" and " §+" they hold, so that no
    // name can add a part to the key or split a stored record.
    static QString sortStringWithFirstName(const QString &firstName, const QString &lastName, const QString &company,
                                           const QString &prefix, const QString &middle, const QString &suffix,
                                           const QString &nickname, qint64 kind, qint64 sortOrdering);

    // The display name read back from a sort key, with the shared object's
    // current display and sort orders.
    static QString nameFromSortString(const QString &sortString, qint64 displayOrdering, qint64 sortOrdering);

    // The system's display order: 2 family name first, else 1.
    static qint64 getDisplayNameOrder();

    // Index of the person whose personId equals the key in a list sorted
    // ascending by personId (code-unit order), else notFoundIndex. Works
    // on lists of records and of shared records.
    template <typename Persons>
    static qint64 binarySearchPerson(const Persons &persons, const QString &key);

private:
    static QString personIdOf(const PersonObj &person);
    static QString personIdOf(const std::shared_ptr<PersonObj> &person) { return personIdOf(*person); }
    static QString personIdOf(const std::shared_ptr<const PersonObj> &person) { return personIdOf(*person); }
};

template <typename Persons>
qint64 ContactNames::binarySearchPerson(const Persons &persons, const QString &key)
{
    qint64 low = 0;
    qint64 high = static_cast<qint64>(persons.size()) - 1;
    while (low <= high) {
        const qint64 middle = low + (high - low) / 2;
        const int order = QString::compare(personIdOf(persons.at(middle)), key);
        if (order == 0)
            return middle;
        if (order < 0)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return notFoundIndex;
}
