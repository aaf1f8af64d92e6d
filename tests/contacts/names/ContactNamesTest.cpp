/*
 * Tests how names are assembled, turned into sort keys and read back, and how persons are found by
 * identifier in a sorted list. A sort key is more than a sorting aid: it holds the name parts as
 * fields separated by " §+", from which a display name can be rebuilt. Writing and reading must
 * therefore agree on the position of each field and on the markers "-nco-" and "-nick-". Most
 * checks are tables of cases, each run through one function and reported by its description or
 * key.
 */
#include <gtest/gtest.h>

#include "contacts/ContactNames.h"
#include "contacts/PersonObj.h"

#include <QLocale>

namespace {

// The parts stand in the order in which the name functions take them, and trailing ones may be
// left out: {"Anna", "", "", "Dr."} sets the given name and the prefix and leaves the rest empty.
struct NameParts
{
    NameParts(const char *g = "", const char *f = "", const char *c = "", const char *p = "", const char *m = "",
              const char *s = "", const char *n = "")
        : given(g), family(f), company(c), prefix(p), middle(m), suffix(s), nickname(n)
    {
    }
    QString given, family, company, prefix, middle, suffix, nickname;
};

struct DisplayCase
{
    const char *what;
    NameParts parts;
    qint64 displayOrdering;
    QString expected;
};

TEST(ContactNamesTest, displayNameFromParts)
{
    const NameParts full{"Anna", "Muster", "Acme", "Dr.", "Maria", "jr.", "Nicki"};
    // Order 1 puts the given name first and any other value the family name. The middle name stays
    // behind the given name, while prefix and suffix keep the outer places. Company and nickname
    // stand in only if both given and family name are empty; a prefix or suffix alone does not
    // count as a name.
    const DisplayCase cases[] = {
        {"all parts, given name first", full, 1, "Dr. Anna Maria Muster jr."},
        {"all parts, family name first", full, 2, "Dr. Muster Anna Maria jr."},
        {"any other order is family name first", full, 0, "Dr. Muster Anna Maria jr."},
        {"A and B, order 1", {"A", "B"}, 1, "A B"},
        {"A and B, order 2", {"A", "B"}, 2, "B A"},
        {"family name only: no trailing blank", {"", "Muster"}, 1, "Muster"},
        {"family name with suffix", {"", "Muster", "", "", "", "jr."}, 1, "Muster jr."},
        {"given name with prefix, family order", {"Anna", "", "", "Dr."}, 2, "Dr. Anna"},
        {"a name hides the company and nickname", {"Anna", "", "Acme", "", "", "", "Nicki"}, 1, "Anna"},
        {"company only", {"", "", "Acme"}, 1, "Acme"},
        {"prefix and suffix alone do not make a name", {"", "", "Acme", "Dr.", "", "jr."}, 1, "Acme"},
        {"nickname only", {"", "", "", "", "", "", "Nicki"}, 1, "Nicki"},
        {"nothing at all", {}, 1, "<invalid name>"},
    };
    for (const DisplayCase &c : cases) {
        const NameParts &p = c.parts;
        EXPECT_EQ(ContactNames::nameWithFirstName(p.given, p.family, p.company, p.prefix, p.middle, p.suffix,
                                                  p.nickname, c.displayOrdering),
                  c.expected)
            << c.what;
    }
}

struct SortCase
{
    const char *what;
    NameParts parts;
    qint64 kind;
    qint64 sortOrdering;
    QString expected;
};

TEST(ContactNamesTest, sortKeyForEveryKindOfContact)
{
    const NameParts full{"Anna", "Muster", "Acme", "Dr.", "Maria", "jr.", "Nicki"};
    // Order 2 puts the given name first, order 3 the family name; if only one of them exists, it
    // moves to the front in either case. Company keys start with the company, carry "-nco-" in the
    // fourth field and the order they were written with in the fifth. A nickname key puts "-nick-"
    // in the fifth field, where the middle name would be, so "Maria" is lost. Separators inside a
    // part are removed, as they would shift the fields behind them.
    const SortCase cases[] = {
        {"person, given name first", full, 0, 2, "Anna §+Muster §+Acme §+Dr. §+Maria §+jr."},
        {"person, family name first", full, 0, 3, "Muster §+Anna §+Acme §+Dr. §+Maria §+jr."},
        {"organisation with names, given first", full, 1, 2, "Acme §+Anna §+Muster §+-nco- §+2"},
        {"organisation with names, family first", full, 1, 3, "Acme §+Muster §+Anna §+-nco- §+3"},
        {"company without any name", {"", "", "Acme"}, 0, 3, "Acme §+ §+ §+-nco- §+3"},
        {"organisation kind without company is a person", {"Anna", "Muster"}, 1, 2, "Anna §+Muster §+ §+ §+ §+"},
        {"given name only", {"Anna", "", "Acme", "Dr."}, 0, 3, "Anna §+ §+Acme §+Dr. §+ §+"},
        {"family name only", {"", "Muster", "", "", "", "jr."}, 0, 2, "Muster §+ §+ §+ §+ §+jr."},
        {"nickname only", {"", "", "Acme", "Dr.", "Maria", "jr.", "Nicki"}, 0, 3, "Nicki §+ §+Acme §+Dr. §+-nick- §+jr."},
        {"nickname of an organisation", {"", "", "Acme", "", "", "", "Nicki"}, 1, 2, "Acme §+ §+ §+-nco- §+2"},
        {"nothing at all", {}, 0, 3, " §+ §+ §+-nco- §+3"},
        {"separators inside parts are dropped", {"An §+na", "Mus£§ter"}, 0, 2, "Anna §+Muster §+ §+ §+ §+"},
    };
    for (const SortCase &c : cases) {
        const NameParts &p = c.parts;
        EXPECT_EQ(ContactNames::sortStringWithFirstName(p.given, p.family, p.company, p.prefix, p.middle, p.suffix,
                                                        p.nickname, c.kind, c.sortOrdering),
                  c.expected)
            << c.what;
    }
}

struct ReadBackCase
{
    QString key;
    qint64 displayOrdering;
    qint64 sortOrdering;
    QString expected;
};

TEST(ContactNamesTest, displayNameReadBackFromSortKey)
{
    // The sort order passed in tells which name comes first in a person's key. A company key
    // brings its own: "Acme §+Muster §+Anna §+-nco- §+3" was written family name first, so it
    // gives "Anna Muster" although 2 is passed. A key with only two fields yields just the first
    // one, "A" for "A §+B". For a nickname key the company is preferred if there is one.
    const ReadBackCase cases[] = {
        {"", 1, 2, "<invalid name>"},
        {"Solo", 1, 2, "Solo"},
        {"A §+B", 1, 2, "A"},
        {"Muster §+Anna §+Acme §+Dr. §+Maria §+jr.", 1, 3, "Dr. Anna Maria Muster jr."},
        {"Anna §+Muster §+Acme §+Dr. §+Maria §+jr.", 2, 2, "Dr. Muster Anna Maria jr."},
        {"Muster §+Anna §+Acme", 2, 3, "Muster Anna"},
        {"Acme §+Muster §+Anna §+-nco- §+3", 1, 2, "Anna Muster"},
        {"Acme §+Anna §+Muster §+-nco- §+2", 2, 3, "Muster Anna"},
        {"Acme §+ §+ §+-nco- §+2", 1, 2, "Acme"},
        {"Nicki §+ §+ §+ §+-nick- §+", 1, 2, "Nicki"},
        {"Nicki §+ §+Acme §+Dr. §+-nick- §+jr.", 1, 2, "Acme"},
    };
    for (const ReadBackCase &c : cases)
        EXPECT_EQ(ContactNames::nameFromSortString(c.key, c.displayOrdering, c.sortOrdering), c.expected) << c.key.toStdString();
}

TEST(ContactNamesTest, systemNameOrderFollowsTheLanguage)
{
    // The default locale applies to the whole process, so it is saved and put back at the end. The
    // checks in between are EXPECT and not ASSERT, which would leave the function before the
    // restore.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Switzerland));
    EXPECT_EQ(ContactNames::getDisplayNameOrder(), 1);
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    EXPECT_EQ(ContactNames::getDisplayNameOrder(), 2);
    QLocale::setDefault(saved);
}

PersonObj personWithId(const QString &id)
{
    PersonObj person;
    person.setPersonId(id);
    return person;
}

TEST(ContactNamesTest, binarySearchFindsWholeIdentifiersOnly)
{
    // A miss is reported as the largest qint64, not as -1, so callers have to compare with this
    // value before using the result as an index.
    const qint64 notFound = std::numeric_limits<qint64>::max();
    EXPECT_EQ(ContactNames::binarySearchPerson(QList<PersonObj>{}, "A"), notFound);
    EXPECT_EQ(ContactNames::binarySearchPerson(QList<PersonObj>{personWithId("A")}, "A"), 0);
    EXPECT_EQ(ContactNames::binarySearchPerson(QList<PersonObj>{personWithId("A")}, "B"), notFound);

    // Code-unit order: upper case before lower case.
    QList<PersonObj> persons;
    // The identifiers must already be in ascending code-unit order, since the search relies on it
    // and does not sort. "B-7" and "B-77" stand side by side to show that a common beginning is
    // not taken for a match.
    for (const char *id : {"0A1", "B-7", "B-77", "Z", "a", "b:card-2"})
        persons.append(personWithId(id));
    for (qsizetype i = 0; i < persons.size(); ++i)
        EXPECT_EQ(ContactNames::binarySearchPerson(persons, persons.at(i).personId()), i);
    // The missing values cover the places where a search can end: before the first entry, after
    // the last one, and between neighbours, as "B-7 " does between "B-7" and "B-77".
    for (const char *missing : {"", "0", "B-", "B-7 ", "b", "zz"})
        EXPECT_EQ(ContactNames::binarySearchPerson(persons, missing), notFound) << missing;

    // The same search also takes a list of shared pointers and has to give the same index.
    QList<std::shared_ptr<PersonObj>> shared;
    for (const PersonObj &person : persons)
        shared.append(std::make_shared<PersonObj>(person));
    EXPECT_EQ(ContactNames::binarySearchPerson(shared, "Z"), 3);
}

} // namespace
