/*
 * Provides the address book files for the person tests and builds the person object a list row
 * would hold. The functions share no state: the root returned by copyTree is passed back in to
 * find cards or change a container's permissions.
 */
#include "PersonFixtureTree.h"

#include "contacts/PersonFields.h"
#include "contactstore/ContactFormatter.h"
#include "contactstore/StoreContact.h"
#include "person/PersonCardStore.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace personfixture {

QString copyTree(const QString &folder)
{
    const QString root = folder + QStringLiteral("/contacts");
    const QString source = vendaro::test::fixturePath(QStringLiteral("person/fixtures/tree"));
    QDirIterator it(source, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        // The part after the source folder keeps its leading slash: with source /s/tree, the file
        // /s/tree/default/a.vcf becomes root plus /default/a.vcf.
        const QString to = root + from.mid(source.size());
        QDir().mkpath(QFileInfo(to).path());
        // QFile::copy does not overwrite, so an existing target is reported as a failure; the
        // remaining files are still copied.
        EXPECT_TRUE(QFile::copy(from, to)) << to.toStdString();
        // The copy takes over the permissions of its source, so write access is set explicitly in
        // case the fixtures are read-only.
        QFile::setPermissions(to, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    return root;
}

QString cardPath(const QString &root, const QString &container, const QString &file)
{
    return root + QLatin1Char('/') + container + QLatin1Char('/') + file;
}

QByteArray cardBytes(const QString &root, const QString &container, const QString &file)
{
    QFile in(cardPath(root, container, file));
    // A card that is missing or cannot be opened gives empty bytes, the same as an empty file.
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

void setReadOnly(const QString &root, const QString &container, bool readOnly)
{
    // The execute bit stays set in both states because a folder needs it for its entries to be
    // reached. A read-only container can thus still be listed and read.
    const QFileDevice::Permissions readable = QFileDevice::ReadOwner | QFileDevice::ExeOwner;
    QFile::setPermissions(root + QLatin1Char('/') + container,
                          readOnly ? readable : readable | QFileDevice::WriteOwner);
}

PersonObj personFromContact(const StoreContact &contact, const QString &containerId,
                            const QStringList &modelContainerIds, BirthdayBox *birthdayBox)
{
    PersonObj person;
    person.setNrType(1);
    person.setPersonId(contact.identifier());
    // The list's rows hold these name parts only; the card reads the others.
    NameObj &names = person.names();
    names.setFirstName(contact.givenName());
    names.setLastName(contact.familyName());
    names.setNickname(contact.nickname());
    names.setCompany(contact.organizationName());
    names.setDepartment(contact.departmentName());
    person.setNotes(contact.note());
    const QString fullName = ContactFormatter::stringFromContact(contact);
    // Both display fields get the same formatted name, so they do not show which name part comes
    // first.
    person.setDisplayFirstName(fullName);
    person.setDisplayLastName(fullName);
    person.setContainerId(containerId);
    PersonFields::addContainer(containerId, person, modelContainerIds);
    PersonCardStore::addDatesToPersonObj(person, contact, birthdayBox);
    return person;
}

} // namespace personfixture
