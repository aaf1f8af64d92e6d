#include "contacts/PersonFields.h"

#include "contacts/PersonObj.h"

void PersonFields::addContainer(const QString &containerId, PersonObj &person, const QStringList &modelContainerIds)
{
    // A record the person card linked to another contact keeps the
    // container it was shown for.
    if (!person.connectId())
        person.setContainerId(containerId);
    const qsizetype index = modelContainerIds.indexOf(containerId);
    if (index >= 0)
        person.setContainerInd(index);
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
