/*
 * Checks two helpers that fill a person record: one notes a container a card was found in, the
 * other joins department and company into one line. Adding containers builds up state in the
 * record, so the expected index and list follow from the order of the calls.
 */
#include <gtest/gtest.h>

#include "contacts/PersonFields.h"
#include "contacts/PersonObj.h"

namespace {

const QStringList model = {"default", "work", "vd991460"};

TEST(PersonFieldsTest, addContainerRecordsEveryContainerAndFindsItsEntry)
{
    PersonObj person;
    // The container is not in the model, so the index stays at its initial -1 while the container
    // itself is still recorded.
    PersonFields::addContainer("elsewhere", person, model);
    EXPECT_EQ(person.containerId(), "elsewhere");
    EXPECT_EQ(person.containerInd(), -1);

    PersonFields::addContainer("work", person, model);
    EXPECT_EQ(person.containerInd(), 1);
    PersonFields::addContainer("gone", person, model);
    EXPECT_EQ(person.containerInd(), 1) << "an unknown container keeps the last index found";
    EXPECT_EQ(person.containerId(), "gone");
    EXPECT_EQ(person.arrayContainer(), QStringList({"elsewhere", "work", "gone"}));
}

// A connect identifier that is present, even as an empty string, marks the record as linked. Its
// shown container then stays, but the index and the list of containers are still updated.
TEST(PersonFieldsTest, addContainerKeepsTheContainerOfALinkedRecord)
{
    PersonObj person;
    person.setContainerId("shown");
    person.setConnectId(QString()); // present though empty
    PersonFields::addContainer("default", person, model);
    EXPECT_EQ(person.containerId(), "shown");
    EXPECT_EQ(person.containerInd(), 0);
    EXPECT_EQ(person.arrayContainer(), QStringList({"default"}));
}

TEST(PersonFieldsTest, buildDepartJoinsWhatIsSet)
{
    // The separator appears only between two filled parts, and a null string is treated like an
    // empty one.
    const struct
    {
        QString department;
        QString company;
        QString expected;
    } cases[] = {
        {"Sales", "", "Sales"},
        {"", "Acme", "Acme"},
        {QString(), "Acme", "Acme"},
        {"Sales", "Acme", "Sales, Acme"},
        {QString(), "", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PersonFields::buildDepart(c.department, c.company), c.expected);
}

} // namespace
