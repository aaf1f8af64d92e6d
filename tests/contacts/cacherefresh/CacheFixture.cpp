/*
 * Builds and takes down the world in which the cache tests run. A test may write vCard files below
 * the root folder, then calls startToolBox(), which makes the services, the tables, the cache and
 * the recording host and waits until the address book is ready. From then on the end of each
 * refresh is appended to a list, and the waiting functions spin the event loop until that list
 * grows. Teardown lets a running refresh end before it releases the objects.
 */
#include "CacheFixture.h"

#include "app/ToolBoxFactory.h"
#include "contacts/ContactCache.h"
#include "foundation/DataPaths.h"
#include "foundation/Defaults.h"
#include "EventLoop.h"
#include "CardFolders.h"
#include "SqlRows.h"
#include "TestEnvironment.h"
#include "core/ToolBox.h"
#include "core/Translations.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

#include <sqlite3.h>

void CacheFixture::SetUp()
{
    Translations::install(QStringLiteral("en"));
    ContactFolderFixture::SetUp();
}

void CacheFixture::TearDown()
{
    // A refresh still running would hand steps to objects about to go.
    if (cache)
        waitForRefreshEnd(cache->refresh().refreshThreadExecuting() ? 10000 : 0);
    // The refresh holds a plain pointer to the host, so the cache goes before the host. The tool
    // box goes last because both were built on it.
    cache.reset();
    listHost.reset();
    toolBox.reset();
    // Gives events still queued some time to run before the base class takes its part down.
    vendaro::test::spin(50);
    ContactFolderFixture::TearDown();
}

void CacheFixture::removeCard(const QString &container, const QString &uid)
{
    ASSERT_TRUE(QFile::remove(root + QLatin1Char('/') + container + QLatin1Char('/') + uid + QStringLiteral(".vcf")));
}

// The card "linked" lies in both books. A refresh of these five cards therefore makes seven rows:
// one each for anna, ben and dora, two of type 1 for the linked contact, and two of type 2 for its
// single cards.
void CacheFixture::writeSmallTree()
{
    writeContainerFile(QStringLiteral("default"), QStringLiteral("displayname"), QStringLiteral("Contacts"));
    writeCard(QStringLiteral("default"), QStringLiteral("anna"),
              {QStringLiteral("FN:Anna Weber"), QStringLiteral("N:Weber;Anna;;;"),
               QStringLiteral("EMAIL;TYPE=work:anna@work.example"), QStringLiteral("TEL;TYPE=cell:+41 79 000 00 01")});
    writeCard(QStringLiteral("default"), QStringLiteral("ben"),
              {QStringLiteral("FN:Ben Brun"), QStringLiteral("N:Brun;Ben;;;"), QStringLiteral("EMAIL:ben@example.org")});
    writeCard(QStringLiteral("default"), QStringLiteral("linked"),
              {QStringLiteral("FN:Lea Link"), QStringLiteral("N:Link;Lea;;;"), QStringLiteral("TEL:044 000 00 02")});
    writeContainerFile(QStringLiteral("work"), QStringLiteral("displayname"), QStringLiteral("Work"));
    writeContainerFile(QStringLiteral("work"), QStringLiteral("type"), QStringLiteral("carddav"));
    writeCard(QStringLiteral("work"), QStringLiteral("linked"),
              {QStringLiteral("FN:Lea Link"), QStringLiteral("N:Link;Lea;;;"),
               QStringLiteral("EMAIL;TYPE=work:lea@work.example")});
    writeCard(QStringLiteral("work"), QStringLiteral("dora"),
              {QStringLiteral("FN:Dora Dach"), QStringLiteral("N:Dach;Dora;;;"),
               QStringLiteral("ORG:Dach AG;Einkauf")});
}

void CacheFixture::startToolBox()
{
    toolBox = ToolBoxFactory::make();
    toolBox->createTables();
    cache = std::make_unique<ContactCache>(*toolBox);
    listHost = std::make_unique<RecordingRefreshHost>(*toolBox, cache->refresh());
    cache->refresh().setListHost(listHost.get());
    // The connection has no context object; it ends when the cache, and the refresh with it, is
    // destroyed in TearDown, while this fixture still exists.
    QObject::connect(&cache->refresh(), &ContactRefresh::refreshEnded,
                     [this](const ContactRefresh::Outcome &outcome) { outcomes.append(outcome); });
    // Reading a large generated book under the sanitizers on a busy machine
    // takes tens of seconds; the bound only ends a run that hangs.
    ASSERT_TRUE(vendaro::test::waitUntil([this] { return toolBox->addressBookReady(); }, 180000));
}

bool CacheFixture::waitForRefreshEnd(int timeoutMs, ContactRefresh::Outcome *outcome)
{
    // Only ends that arrive after this point count. On a timeout the caller's outcome is left
    // untouched.
    const qsizetype before = outcomes.size();
    QDeadlineTimer deadline(timeoutMs);
    while (outcomes.size() == before && !deadline.hasExpired())
        vendaro::test::spin(5);
    if (outcomes.size() == before)
        return false;
    if (outcome)
        *outcome = outcomes.last();
    return true;
}

ContactRefresh::Outcome CacheFixture::refreshNow()
{
    // The wait starts counting after the request, so the end must arrive through the event loop
    // and not inside this call.
    cache->refresh().handleRefreshContacts();
    ContactRefresh::Outcome outcome;
    EXPECT_TRUE(waitForRefreshEnd(10000, &outcome)) << "the refresh did not end";
    return outcome;
}
