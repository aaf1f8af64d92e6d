#include "PersonStoreFixture.h"

#include "contacts/ContactBox.h"
#include "contacts/ContainerSupport.h"
#include "contacts/ContainersAndGroups.h"
#include "contacts/ContainersModel.h"
#include "contacts/PersonFields.h"
#include "contactstore/ContactFormatter.h"
#include "foundation/DataPaths.h"
#include "foundation/Defaults.h"
#include "person/PersonCardStore.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

void RecordingContactHost::alertTitle(const QString &title, const QString &message, const QString &)
{
    alerts.append(title + QLatin1Char('|') + message);
}

void RecordingContactHost::cacheContactInEdit(const StoreContact &contact, const QString &containerId, PersonObj *,
                                              qint64 mode)
{
    cachedRows.append(QStringLiteral("%1|%2|%3").arg(contact.identifier(), containerId).arg(mode));
}

void PersonStoreFixture::SetUp()
{
    static int counter = 0;
    const QString folder = vendaro::test::freshFolder(QStringLiteral("person-store-%1").arg(++counter));
    root = folder + QStringLiteral("/contacts");
    const QString source = vendaro::test::fixturePath(QStringLiteral("person/fixtures/tree"));
    QDirIterator it(source, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        const QString to = root + from.mid(source.size());
        QDir().mkpath(QFileInfo(to).path());
        ASSERT_TRUE(QFile::copy(from, to));
        QFile::setPermissions(to, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    DataPaths::setDataFolderOverride(folder + QStringLiteral("/data"));
    Defaults::useFile(folder + QStringLiteral("/Vendaro.ini"));
    database.createTables();

    store = std::make_unique<ContactStore>(root);
    services = std::make_unique<ContactServices>();
    services->setDatabase(&database);
    services->setHost(&host);
    services->setCnContactStore(store.get());
    ContactBox::setToolBox(services.get());
    services->containerSupport().determineSourceId();
    services->containerSupport().determineSourcesSupportGroups();
    services->containers().containersWithGroups(QStringLiteral("0"));
}

void PersonStoreFixture::TearDown()
{
    for (const QString &container : {QStringLiteral("default"), QStringLiteral("archive")})
        setReadOnly(container, false);
    ContactBox::setToolBox(nullptr);
    services.reset();
    store.reset();
    DataPaths::setDataFolderOverride(QString());
}

QString PersonStoreFixture::cardPath(const QString &container, const QString &file) const
{
    return root + QLatin1Char('/') + container + QLatin1Char('/') + file;
}

QByteArray PersonStoreFixture::cardBytes(const QString &container, const QString &file) const
{
    QFile in(cardPath(container, file));
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

void PersonStoreFixture::setReadOnly(const QString &container, bool readOnly)
{
    const QFileDevice::Permissions readable = QFileDevice::ReadOwner | QFileDevice::ExeOwner;
    QFile::setPermissions(root + QLatin1Char('/') + container,
                          readOnly ? readable : readable | QFileDevice::WriteOwner);
}

PersonObj PersonStoreFixture::personFromStore(const QString &identifier, const QString &containerId)
{
    PersonObj person;
    const std::optional<StoreContact> contact = store->unifiedContactWithIdentifier(identifier, allContactKeysMask());
    EXPECT_TRUE(contact.has_value()) << identifier.toStdString();
    if (!contact)
        return person;
    person.setNrType(1);
    person.setPersonId(contact->identifier());
    NameObj &names = person.names();
    names.setFirstName(contact->givenName());
    names.setLastName(contact->familyName());
    names.setMiddle(contact->middleName());
    names.setPrefix(contact->namePrefix());
    names.setSuffix(contact->nameSuffix());
    names.setNickname(contact->nickname());
    names.setCompany(contact->organizationName());
    names.setDepartment(contact->departmentName());
    names.setJobTitle(contact->jobTitle());
    person.setNotes(contact->note());
    const QString fullName = ContactFormatter::stringFromContact(*contact);
    person.setDisplayFirstName(fullName);
    person.setDisplayLastName(fullName);
    person.setContainerId(containerId);
    PersonFields::addContainer(containerId, person, services->containers().model()->containerIds());
    PersonCardStore::addDatesToPersonObj(person, *contact, &calculator);
    return person;
}
