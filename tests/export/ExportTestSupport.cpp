/*
 * Gives the export tests a surrounding of their own: copied address books, listed persons, a data
 * folder, a settings file and a services object with an empty database. SetUp points the paths to
 * fresh folders before it makes the services object, and TearDown takes things down in reverse, so
 * nothing is opened in the user's own folders. The persons made here refer by id to contacts in
 * the copied address books, from which the code under test then loads the details.
 */
#include "ExportTestSupport.h"

#include "contacts/AssignedObj.h"
#include "app/ToolBoxFactory.h"
#include "core/ToolBox.h"
#include "core/Translations.h"
#include "foundation/DataPaths.h"
#include "foundation/Defaults.h"
#include "DatabaseReports.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLocale>
#include <QMutex>

namespace {

void copyTree(const QString &from, const QString &to)
{
    // Folders are listed as well as files and come before their contents, so the target folder
    // exists when a file is copied; QFile::copy does not create it.
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // What is left of the path starts with a slash, as in "/home/...", and can be appended
        // directly.
        const QString target = to + path.mid(from.size());
        if (it.fileInfo().isDir())
            QDir().mkpath(target);
        else
            QFile::copy(path, target);
    }
}

} // namespace

QString copyFixtureContacts(const QString &name)
{
    const QString root = vendaro::test::freshFolder(name) + QStringLiteral("/contacts");
    QDir().mkpath(root);
    copyTree(vendaro::test::fixturePath(QStringLiteral("export/fixtures/contacts")), root);
    return root;
}

// Only ids and groups are set. An id without a contact in the store is allowed and stands for a
// contact that has been deleted since the list was built.
PersonObj listedPerson(const QString &personId, const QString &containerId, const QStringList &groups)
{
    PersonObj person;
    person.setNrType(1);
    person.setPersonId(personId);
    person.setContainerId(containerId);
    for (const QString &group : groups) {
        AssignedObj membership;
        membership.setContainerId(containerId);
        membership.setGroupId(group);
        // Id and name of a group are the same text here, so a test can expect the name it passed
        // in.
        membership.setGroupName(group);
        person.arrayGroups().append(membership);
    }
    return person;
}

QList<PersonObj> fixturePersons()
{
    return {listedPerson(QStringLiteral("ANNA"), QStringLiteral("home"), {QStringLiteral("Friends"), QStringLiteral("Sailing")}),
            listedPerson(QStringLiteral("BERT"), QStringLiteral("home")),
            listedPerson(QStringLiteral("CARLA"), QStringLiteral("home")),
            listedPerson(QStringLiteral("ACME"), QStringLiteral("office")),
            listedPerson(QStringLiteral("DORA"), QStringLiteral("office")),
            listedPerson(QStringLiteral("EMPTY"), QStringLiteral("office"))};
}

void ExportToolBoxTest::SetUp()
{
    // Translations stay installed for the whole process, so once is enough for all tests of the
    // fixture.
    static bool translated = false;
    if (!translated) {
        Translations::install();
        translated = true;
    }
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    folder = vendaro::test::freshFolder(QStringLiteral("export"));
    DataPaths::setDataFolderOverride(folder + QStringLiteral("/data"));
    Defaults::useFile(folder + QStringLiteral("/Vendaro.ini"));
    contactsRoot = copyFixtureContacts(QStringLiteral("export-contacts"));
    qputenv("VENDARO_CONTACTS", contactsRoot.toUtf8());
    // Started before the database is made, so that failures while creating the tables are
    // collected too.
    vendaro::test::startDatabaseReports();
    box = ToolBoxFactory::make();
    box->createTables();
}

void ExportToolBoxTest::TearDown()
{
    // The services object goes first, while the reports and the folder override it worked with are
    // still in place.
    box.reset();
    vendaro::test::stopDatabaseReports();
    DataPaths::setDataFolderOverride(QString());
}

QStringList ExportToolBoxTest::reports() const
{
    return vendaro::test::databaseReports();
}
