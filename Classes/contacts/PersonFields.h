#pragma once

#include <QString>
#include <QStringList>

class PersonObj;

// Small operations the list and the cells use on person records.
class PersonFields
{
public:
    // Records one container that holds the person. `modelContainerIds` are
    // the container identifiers of the containers-and-groups model's
    // entries, in the model's order; the person's containerInd becomes the
    // index of the first equal one, and stays when there is none.
    static void addContainer(const QString &containerId, PersonObj &person, const QStringList &modelContainerIds);
    // The same, where `alone` is a list of `containerId` only: a record in
    // no container yet shares it instead of a list of its own, so that the
    // many records of one container hold one list between them.
    static void addContainer(const QString &containerId, PersonObj &person, const QStringList &modelContainerIds,
                             const QStringList &alone);

    // Department and company as one line: "department, company", or the one
    // that is set.
    static QString buildDepart(const QString &department, const QString &company);
};
