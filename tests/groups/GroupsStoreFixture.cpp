#include "GroupsStoreFixture.h"

#include "contacts/ContainerSupport.h"
#include "contacts/ContainersAndGroups.h"
#include "core/SqlStatement.h"
#include "core/Translations.h"
#include "foundation/DataPaths.h"
#include "foundation/Defaults.h"
#include "SqlRows.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <sqlite3.h>

void GroupsStoreTest::SetUp()
{
    folder = vendaro::test::freshFolder(QStringLiteral("groups"));
    root = folder + QStringLiteral("/contacts");
    QDir().mkpath(root);
    DataPaths::setDataFolderOverride(folder + QStringLiteral("/data"));
    Defaults::useFile(folder + QStringLiteral("/Vendaro.ini"));
    Translations::install(QStringLiteral("en"));
    database.createTables();
    ASSERT_NE(database.database(), nullptr);

    writeContainerFile(QStringLiteral("default"), QStringLiteral("displayname"), QStringLiteral("Contacts"));
    writeCard(QStringLiteral("default"), QStringLiteral("anna"), {QStringLiteral("FN:Anna Weber")});
    writeCard(QStringLiteral("default"), QStringLiteral("ben"), {QStringLiteral("FN:Ben Brun")});
    writeGroup(QStringLiteral("default"), QStringLiteral("g-friends"), QStringLiteral("Friends"),
               {QStringLiteral("anna")});
    writeContainerFile(QStringLiteral("archive"), QStringLiteral("displayname"), QStringLiteral("Archive"));
    writeCard(QStringLiteral("archive"), QStringLiteral("cleo"), {QStringLiteral("FN:Cleo Alt")});
    writeGroup(QStringLiteral("archive"), QStringLiteral("g-old"), QStringLiteral("Old"), {QStringLiteral("cleo")});
    writeContainerFile(QStringLiteral("exch"), QStringLiteral("displayname"), QStringLiteral("Exchange"));
    writeContainerFile(QStringLiteral("exch"), QStringLiteral("type"), QStringLiteral("exchange"));
    writeCard(QStringLiteral("exch"), QStringLiteral("eve"), {QStringLiteral("FN:Eve Ex")});

    store = std::make_unique<ContactStore>(root);
    services = std::make_unique<ContactServices>();
    services->setDatabase(&database);
    services->setCnContactStore(store.get());
    services->containerSupport().determineSourcesSupportGroups();
}

void GroupsStoreTest::TearDown()
{
    for (const QString &container : std::as_const(readOnlyFolders))
        setReadOnly(container, false);
    services.reset();
    store.reset();
    DataPaths::setDataFolderOverride(QString());
}

void GroupsStoreTest::writeContainerFile(const QString &container, const QString &file, const QString &text)
{
    QDir().mkpath(root + QLatin1Char('/') + container);
    QFile out(root + QLatin1Char('/') + container + QLatin1Char('/') + file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(text.toUtf8());
}

void GroupsStoreTest::writeCard(const QString &container, const QString &uid, const QStringList &lines)
{
    QStringList card{QStringLiteral("BEGIN:VCARD"), QStringLiteral("VERSION:3.0")};
    card += lines;
    card += {QStringLiteral("UID:") + uid, QStringLiteral("END:VCARD"), QString()};
    writeContainerFile(container, uid + QStringLiteral(".vcf"), card.join(QStringLiteral("\r\n")));
}

void GroupsStoreTest::writeGroup(const QString &container, const QString &uid, const QString &name,
                                 const QStringList &members)
{
    QStringList lines{QStringLiteral("X-ADDRESSBOOKSERVER-KIND:group"), QStringLiteral("FN:") + name,
                      QStringLiteral("N:") + name + QStringLiteral(";;;;")};
    for (const QString &member : members)
        lines.append(QStringLiteral("X-ADDRESSBOOKSERVER-MEMBER:urn:uuid:") + member);
    writeCard(container, uid, lines);
}

QStringList GroupsStoreTest::cardLines(const QString &container, const QString &fileName) const
{
    QFile in(root + QLatin1Char('/') + container + QLatin1Char('/') + fileName);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(in.readAll()).split(QRegularExpression(QStringLiteral("\r?\n")));
    lines.removeAll(QString());
    return lines;
}

QStringList GroupsStoreTest::groupNames(const QString &container) const
{
    QStringList names;
    const QDir dir(root + QLatin1Char('/') + container);
    for (const QString &file : dir.entryList({QStringLiteral("*.vcf")}, QDir::Files, QDir::Name)) {
        const QStringList lines = cardLines(container, file);
        if (!lines.contains(QStringLiteral("X-ADDRESSBOOKSERVER-KIND:group"))
            && !lines.contains(QStringLiteral("KIND:group")))
            continue;
        for (const QString &line : lines) {
            if (line.startsWith(QLatin1String("FN:")))
                names.append(line.mid(3));
        }
    }
    names.sort();
    return names;
}

void GroupsStoreTest::setReadOnly(const QString &container, bool readOnly)
{
    const QString path = root + QLatin1Char('/') + container;
    QFile::setPermissions(path, readOnly ? QFileDevice::ReadOwner | QFileDevice::ExeOwner
                                         : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (readOnly && !readOnlyFolders.contains(container))
        readOnlyFolders.append(container);
}

void GroupsStoreTest::exec(const QString &sql)
{
    vendaro::test::sqlExec(database.database(), sql);
}

QStringList GroupsStoreTest::rows(const QString &sql)
{
    return vendaro::test::sqlRows(database.database(), sql);
}

void GroupsStoreTest::insertCacheRow(const QString &personId, const QString &containerId, const QString &vdGroups)
{
    SqlStatement insert(database.database(),
                        QStringLiteral("insert into tableCache2 (personId,containerId,vdGroups) values (?,?,?)"));
    insert.bindAll({personId, containerId, vdGroups});
    EXPECT_EQ(insert.step(), SQLITE_DONE);
}
