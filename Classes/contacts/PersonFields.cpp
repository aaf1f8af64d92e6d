/*
 * Files a container under a person record and joins department and company into one line.
 */
#include "contacts/PersonFields.h"

#include "contacts/PersonObj.h"

namespace {

void recordContainer(const QString &containerId, PersonObj &person, const QStringList &modelContainerIds)
{
    // A record the person card linked to another contact keeps the
    // container it was shown for.
    if (!person.connectId())
        person.setContainerId(containerId);
    // A miss leaves the index an earlier call set, so over several calls the last container found
    // in the model wins.
    const qsizetype index = modelContainerIds.indexOf(containerId);
    if (index >= 0)
        person.setContainerInd(index);
}

} // namespace

void PersonFields::addContainer(const QString &containerId, PersonObj &person, const QStringList &modelContainerIds)
{
    recordContainer(containerId, person, modelContainerIds);
    // Equal entries are not looked for: adding the same container twice lists it twice.
    person.arrayContainer().append(containerId);
}

void PersonFields::addContainer(const QString &containerId, PersonObj &person, const QStringList &modelContainerIds,
                                const QStringList &alone)
{
    recordContainer(containerId, person, modelContainerIds);
    // The assignment shares the string list's data; a later append detaches this record's list and
    // leaves the other records' lists unchanged.
    if (person.arrayContainer().isEmpty())
        person.arrayContainer() = alone;
    else
        person.arrayContainer().append(containerId);
}

QString PersonFields::buildDepart(const QString &department, const QString &company)
{
    if (company.isEmpty())
        return department;
    if (department.isEmpty())
        return company;
    return department + QStringLiteral(", ") + company;
}
