/*
 * Builds the contact list's services, cache and model for one test and drives them as the
 * program's event loop would. A test writes its cards, calls start and then requests refreshes,
 * loads or searches; each helper spins the loop until the matching signal arrives or a deadline
 * passes. Signal handlers keep the shared record in loadEnds and searchesPublished, and the waits
 * compare it with an earlier count.
 */
#include "ListFixture.h"

#include "EventLoop.h"
#include "CardFolders.h"
#include "SqlRows.h"
#include "TestEnvironment.h"
#include "app/ToolBoxFactory.h"
#include "contacts/ContactCache.h"
#include "core/ToolBox.h"
#include "foundation/DataPaths.h"
#include "foundation/Defaults.h"
#include "list/ContactListModel.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

#include <sqlite3.h>

void ListFixture::TearDown()
{
    // A refresh may still be working with these objects, so it gets up to ten seconds to end
    // before they are destroyed.
    if (cache && cache->refresh().refreshThreadExecuting()) {
        QDeadlineTimer deadline(10000);
        while (cache->refresh().refreshThreadExecuting() && !deadline.hasExpired())
            vendaro::test::spin(5);
    }
    // The reverse of the order in assemble: the model and the cache were built on the services
    // object, so it goes last.
    model.reset();
    cache.reset();
    toolBox.reset();
    // Delivers what is still queued before the base class takes down its part.
    vendaro::test::spin(50);
    ContactFolderFixture::TearDown();
}

QString ListFixture::cardPath(const QString &container, const QString &uid) const
{
    return root + QLatin1Char('/') + container + QLatin1Char('/') + uid + QStringLiteral(".vcf");
}

// Members are given as bare UIDs; the urn:uuid: prefix is added here.
void ListFixture::writeGroup(const QString &container, const QString &uid, const QString &name,
                             const QStringList &members)
{
    QStringList lines{QStringLiteral("KIND:group"), QStringLiteral("FN:") + name};
    for (const QString &member : members)
        lines.append(QStringLiteral("MEMBER:urn:uuid:") + member);
    writeCard(container, uid, lines);
}

void ListFixture::start()
{
    assemble();
    QDeadlineTimer deadline(5000);
    while (!toolBox->addressBookReady() && !deadline.hasExpired())
        vendaro::test::spin(10);
    // A failed ASSERT leaves only this method, skipping the refresh; the calling test itself goes
    // on.
    ASSERT_TRUE(toolBox->addressBookReady());
    refreshNow();
}

void ListFixture::assemble()
{
    toolBox = ToolBoxFactory::make();
    // The tables come before the cache and the model that are built over the same services object.
    toolBox->createTables();
    cache = std::make_unique<ContactCache>(*toolBox);
    model = std::make_unique<ContactListModel>(*toolBox);
    model->setPanel(&panel);
    model->setRefresh(&cache->refresh());
    cache->refresh().setListHost(model.get());
    // Adds one entry for each ended load, true if it published, so the size counts loads and the
    // last entry tells how the latest went.
    QObject::connect(model.get(), &ContactListModel::loadEnded, [this](bool published) { loadEnds.append(published); });
    QObject::connect(model.get(), &ContactListModel::searchPublished, [this] { ++searchesPublished; });
}

ContactRefresh::Outcome ListFixture::refreshNow()
{
    ContactRefresh::Outcome outcome;
    bool ended = false;
    // Connected before the request so that the end cannot be missed, and disconnected below
    // because the handler writes to local variables.
    const QMetaObject::Connection connection =
        QObject::connect(&cache->refresh(), &ContactRefresh::refreshEnded, [&](const ContactRefresh::Outcome &o) {
            outcome = o;
            ended = true;
        });
    // Counted before: the load the refresh asks for can end in the same turn
    // of the loop that reports the refresh's end.
    const qsizetype loadsBefore = loadEnds.size();
    cache->refresh().handleRefreshContacts();
    QDeadlineTimer deadline(10000);
    while (!ended && !deadline.hasExpired())
        vendaro::test::spin(5);
    QObject::disconnect(connection);
    EXPECT_TRUE(ended) << "the refresh did not end";
    // The refresh asks for a load when it changed rows; that load ends too.
    if (outcome.listReloaded)
        waitForLoadEnd(10000, loadsBefore);
    return outcome;
}

bool ListFixture::waitForLoadEnd(int timeoutMs, qsizetype loadsBefore)
{
    // With a count of 2 passed in and three loads already ended, the loop is skipped and the
    // answer comes at once.
    const qsizetype before = loadsBefore < 0 ? loadEnds.size() : loadsBefore;
    QDeadlineTimer deadline(timeoutMs);
    while (loadEnds.size() == before && !deadline.hasExpired())
        vendaro::test::spin(5);
    // The size check comes first, so last() is not called on an empty list after a timeout.
    return loadEnds.size() > before && loadEnds.last();
}

bool ListFixture::loadNow()
{
    model->handleLoadLaunch();
    return waitForLoadEnd();
}

bool ListFixture::searchNow(qint64 mode, const QString &text)
{
    // The text goes in through the services object, since handleSearch is given only the mode.
    toolBox->setTextSearchField(text);
    const int before = searchesPublished;
    model->handleSearch(mode);
    QDeadlineTimer deadline(10000);
    while (searchesPublished == before && !deadline.hasExpired())
        vendaro::test::spin(5);
    return searchesPublished > before;
}

QStringList ListFixture::shownNames() const
{
    QStringList names;
    const ShownList &shown = model->tableArrays();
    for (qsizetype k = 0; k < shown.size(); ++k)
        for (qsizetype r = 0; r < shown.at(k).rows.size(); ++r)
            if (const PersonObj *person = model->personOfShownRow(IndexPath::indexPathForRow(r, k)))
                names.append(person->displayFirstName());
    return names;
}

QString ListFixture::shownLayout() const
{
    QStringList sections;
    const ShownList &shown = model->tableArrays();
    for (qsizetype k = 0; k < shown.size(); ++k) {
        QStringList names;
        for (qsizetype r = 0; r < shown.at(k).rows.size(); ++r)
            if (const PersonObj *person = model->personOfShownRow(IndexPath::indexPathForRow(r, k)))
                names.append(person->displayFirstName());
        // A shown section refers to its place in the full arrays, where its key is looked up. Two
        // sections might read "A:Ann,Anna B:Bob"; one without names keeps its key and colon.
        sections.append(model->allArrays().keyOf(shown.at(k).section) + QLatin1Char(':') + names.join(QLatin1Char(',')));
    }
    return sections.join(QLatin1Char(' '));
}
