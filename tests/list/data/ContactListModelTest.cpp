#include "ListFixture.h"

#include "EventLoop.h"
#include "core/StoredFormats.h"
#include "list/ContactRowGeometry.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QFile>
#include <QImage>
#include <QTimer>

namespace {

class ContactListModelTest : public ListFixture
{
protected:
    void writeNames(const QStringList &names)
    {
        for (const QString &name : names) {
            const QString uid = name.toLower().replace(QLatin1Char(' '), QLatin1Char('-'));
            const QStringList parts = name.split(QLatin1Char(' '));
            writeCard(QStringLiteral("default"), uid,
                      {QStringLiteral("FN:") + name, QStringLiteral("N:%1;%2;;;").arg(parts.value(1), parts.value(0))});
        }
    }

    static void spinUntil(const std::function<bool()> &condition, int timeoutMs = 10000)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (!condition() && !deadline.hasExpired())
            vendaro::test::spin(1);
    }
};

// Once `ready` holds before an event the application delivers, runs `then`
// right there, between two events: a thread that waits for the main thread
// at its next step is still where it was.
class BetweenEvents : public QObject
{
public:
    BetweenEvents(std::function<bool()> ready, std::function<void()> then)
        : m_ready(std::move(ready)),
          m_then(std::move(then))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool done() const { return m_done; }

protected:
    bool eventFilter(QObject *, QEvent *) override
    {
        if (!m_done && m_ready()) {
            m_done = true;
            m_then();
        }
        return false;
    }

private:
    std::function<bool()> m_ready;
    std::function<void()> m_then;
    bool m_done = false;
};

QString pngDataUri(QColor colour, int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("PHOTO:data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}

} // namespace

TEST_F(ContactListModelTest, RequestsCollapseIntoOneLoad)
{
    writeNames({QStringLiteral("Anna Weber")});
    start();
    const qsizetype loadsBefore = loadEnds.size();
    model->handleLoadLaunch();
    QTimer *pending = model->timerLoadLaunch();
    model->handleLoadLaunch();
    EXPECT_EQ(model->timerLoadLaunch(), pending);
    ASSERT_TRUE(waitForLoadEnd());
    vendaro::test::spin(3 * ContactListModel::loadTickMs);
    EXPECT_EQ(loadEnds.size(), loadsBefore + 1);
}

TEST_F(ContactListModelTest, ALoadStartsWithoutWaitingForATick)
{
    writeNames({QStringLiteral("Anna Weber")});
    assemble();
    // Asked for before the store has answered: due as soon as the address
    // books are read (the step below runs after the list's own).
    model->handleLoadLaunch();
    ASSERT_FALSE(toolBox->addressBookReady());
    bool dueWhenReady = false;
    toolBox->addAddressBookReadyStep([this, &dueWhenReady] {
        dueWhenReady = model->timerLoadLaunch() && model->timerLoadLaunch()->remainingTime() == 0;
    });
    spinUntil([this] { return toolBox->addressBookReady() && !loadEnds.isEmpty(); });
    EXPECT_TRUE(dueWhenReady);
    ASSERT_FALSE(loadEnds.isEmpty());

    // Asked for once everything is ready: the next turn of the loop starts it.
    spinUntil([this] { return cache->refresh().idle() && !toolBox->loadThreadExecuting(); });
    const qsizetype loadsBefore = loadEnds.size();
    model->handleLoadLaunch();
    QCoreApplication::processEvents();
    EXPECT_TRUE(toolBox->loadThreadExecuting() || loadEnds.size() > loadsBefore);
    spinUntil([this, loadsBefore] { return loadEnds.size() > loadsBefore; });
    EXPECT_GT(loadEnds.size(), loadsBefore);
}

// A refresh asked for together with a load lets the load go first and
// starts beside it, instead of holding the load back until it has ended.
TEST_F(ContactListModelTest, ARefreshAskedForWithALoadStartsBesideIt)
{
    writeNames({QStringLiteral("Anna Weber")});
    start();
    // A load of one contact can end within one turn of the loop, before the
    // refresh has started: the pair is asked again until that is caught.
    bool besideTheLoad = false;
    for (int attempt = 0; attempt < 200 && !besideTheLoad; ++attempt) {
        spinUntil([this] { return cache->refresh().idle() && !toolBox->loadThreadExecuting(); });
        const qsizetype loadsBefore = loadEnds.size();
        const QMetaObject::Connection seen =
            QObject::connect(model.get(), &ContactListModel::loadEnded, [this, &besideTheLoad] {
                besideTheLoad = besideTheLoad || cache->refresh().refreshThreadExecuting();
            });
        cache->refresh().handleRefreshContacts();
        model->handleLoadLaunch();
        spinUntil([this, loadsBefore] { return loadEnds.size() > loadsBefore; });
        QObject::disconnect(seen);
    }
    EXPECT_TRUE(besideTheLoad);
    spinUntil([this] { return cache->refresh().idle(); });
    EXPECT_TRUE(cache->refresh().idle());
}

TEST_F(ContactListModelTest, ALoadDuringARefreshIsLeftToTheRefresh)
{
    writeNames({QStringLiteral("Anna Weber")});
    start();
    // A refresh with nothing to do can start and end within one turn of the
    // event loop; its thread waits for the main thread at its first step,
    // so the load is asked for between two events once it has started.
    bool loadStarted = true;
    bool loadTimerLeft = true;
    qint64 leftToRefresh = 0;
    BetweenEvents whileRefreshing([this] { return cache->refresh().refreshThreadExecuting(); },
                                  [&] {
                                      model->handleLoadLaunch();
                                      model->loadLaunch();
                                      loadStarted = toolBox->loadThreadExecuting();
                                      loadTimerLeft = model->timerLoadLaunch() != nullptr;
                                      leftToRefresh = StoredFormats::getUserDefaultsInt(
                                          QStringLiteral("forceLoadLaunchInRefresh"));
                                  });
    cache->refresh().handleRefreshContacts();
    spinUntil([&whileRefreshing] { return whileRefreshing.done(); });
    ASSERT_TRUE(whileRefreshing.done());
    EXPECT_FALSE(loadStarted);
    EXPECT_FALSE(loadTimerLeft);
    EXPECT_EQ(leftToRefresh, 1);
    // The refresh reloads the list at its end.
    EXPECT_TRUE(waitForLoadEnd());
}

TEST_F(ContactListModelTest, ALoadCancelsASearchWhichThenPublishesNothing)
{
    writeNames({QStringLiteral("Anna Weber"), QStringLiteral("Bert Brun")});
    start();
    toolBox->setSearchInName(true);
    toolBox->setTextSearchField(QStringLiteral("anna"));
    // A search of two names can start and publish within one turn of the
    // event loop; start it again until it is caught running.
    int published = 0;
    for (int attempt = 0; attempt < 200 && !model->searchThreadExecuting(); ++attempt) {
        published = searchesPublished;
        model->handleSearch(0);
        spinUntil([this] { return model->searchThreadExecuting() || !model->searchPending(); });
    }
    ASSERT_TRUE(model->searchThreadExecuting());
    // The filter thread now waits for the main thread to publish.
    model->handleLoadLaunch();
    model->loadLaunch();
    EXPECT_FALSE(toolBox->loadThreadExecuting()) << "the load waits for the search to end";
    ASSERT_TRUE(waitForLoadEnd());
    EXPECT_EQ(searchesPublished, published);
    // The load filtered with the search text itself.
    EXPECT_EQ(shownNames(), QStringList{QStringLiteral("Anna Weber")});
}

TEST_F(ContactListModelTest, APendingSearchRequestIsDroppedByALoad)
{
    writeNames({QStringLiteral("Anna Weber")});
    start();
    model->handleSearch(0);
    ASSERT_NE(model->timerSearchLaunch(), nullptr);
    model->loadLaunch();
    EXPECT_EQ(model->timerSearchLaunch(), nullptr);
    EXPECT_FALSE(toolBox->loadThreadExecuting());
}

TEST_F(ContactListModelTest, AnEmptyListCompletesTheFirstStartWithoutEnablingTheSearchField)
{
    start();
    ASSERT_TRUE(loadNow());
    EXPECT_TRUE(model->firstStartupCompleted());
    EXPECT_TRUE(panel.searchField.isEmpty());
    EXPECT_EQ(model->tableArrays().size(), 0);
    EXPECT_EQ(model->allArrays().sectionCount(), 1);
}

TEST_F(ContactListModelTest, TypingNarrowsAndDeletingRestores)
{
    writeNames({QStringLiteral("Anna Weber"), QStringLiteral("Andrea Arm"), QStringLiteral("Bert Brun")});
    start();
    toolBox->setSearchInName(true);
    ASSERT_TRUE(searchNow(0, QStringLiteral("an")));
    EXPECT_EQ(shownNames(), (QStringList{QStringLiteral("Andrea Arm"), QStringLiteral("Anna Weber")}));
    ASSERT_TRUE(searchNow(1, QStringLiteral("ann")));
    EXPECT_EQ(shownNames(), QStringList{QStringLiteral("Anna Weber")});
    EXPECT_EQ(panel.countText, QStringLiteral("1 / 3 entries"));
    ASSERT_TRUE(searchNow(0, QString()));
    EXPECT_EQ(shownNames().size(), 3);
    EXPECT_EQ(panel.countText, QStringLiteral("3 entries"));
}

TEST_F(ContactListModelTest, AFullRunRequestedMeanwhileReplacesANarrowingOne)
{
    writeNames({QStringLiteral("Anna Weber"), QStringLiteral("Bert Brun")});
    start();
    toolBox->setSearchInName(true);
    ASSERT_TRUE(searchNow(0, QStringLiteral("anna")));
    toolBox->setTextSearchField(QStringLiteral("b"));
    const int before = searchesPublished;
    model->handleSearch(1);
    model->handleSearch(0);
    EXPECT_EQ(model->searchMode(), 0);
    spinUntil([&] { return searchesPublished > before; });
    // From the full list, so Bert is found again although he was not shown.
    EXPECT_EQ(shownNames(), (QStringList{QStringLiteral("Anna Weber"), QStringLiteral("Bert Brun")}));
    vendaro::test::spin(3 * ContactListModel::searchTickMs);
    EXPECT_EQ(searchesPublished, before + 1);
}

TEST_F(ContactListModelTest, PhotosAreFetchedOnceAndKeptWithTheRecord)
{
    writeCard(QStringLiteral("default"), QStringLiteral("pia"),
              {QStringLiteral("FN:Pia Photo"), QStringLiteral("N:Photo;Pia;;;"), pngDataUri(Qt::red, 400)});
    writeNames({QStringLiteral("Nora None")});
    start();
    exec(QStringLiteral("update tableCache2 set profilePhoto=1 where personId='nora-none'"));
    ASSERT_TRUE(loadNow());
    ASSERT_EQ(shownNames(), (QStringList{QStringLiteral("Nora None"), QStringLiteral("Pia Photo")}));

    IndexPath pia;
    ASSERT_TRUE(model->personOfShownRow(IndexPath::indexPathForRow(0, 1), &pia));
    const qint32 position = model->allArrays().positionAt(pia.section, pia.row);
    const QImage photo = model->photoForPersonObj(position, pia.section, QSize(42, 42));
    ASSERT_FALSE(photo.isNull());
    EXPECT_EQ(photo.size(), QSize(42, 42));
    EXPECT_EQ(photo.pixelColor(20, 20), QColor(Qt::red));
    // Kept: the card may go, the row still has its photo.
    ASSERT_TRUE(QFile::remove(cardPath(QStringLiteral("default"), QStringLiteral("pia"))));
    EXPECT_EQ(model->photoForPersonObj(position, pia.section, QSize(42, 42)), photo);

    // A contact flagged with a photo that has none is marked and not asked again.
    IndexPath nora;
    ASSERT_TRUE(model->personOfShownRow(IndexPath::indexPathForRow(0, 0), &nora));
    const qint32 noraPosition = model->allArrays().positionAt(nora.section, nora.row);
    EXPECT_TRUE(model->photoForPersonObj(noraPosition, nora.section, QSize(42, 42)).isNull());
    EXPECT_EQ(model->personObjectInd(noraPosition, nora.section)->profilePhoto(), 0);
}

TEST_F(ContactListModelTest, APhotoKeptAcrossReloadsGivesWayToTheCardsNewPhoto)
{
    const auto writePia = [this](QColor colour) {
        writeCard(QStringLiteral("default"), QStringLiteral("pia"),
                  {QStringLiteral("FN:Pia Photo"), QStringLiteral("N:Photo;Pia;;;"), pngDataUri(colour, 100)});
    };
    const auto shownPhoto = [this] {
        IndexPath pia;
        if (!model->personOfShownRow(IndexPath::indexPathForRow(0, 0), &pia))
            return QImage();
        return model->photoForPersonObj(model->allArrays().positionAt(pia.section, pia.row), pia.section,
                                        QSize(42, 42));
    };
    writePia(Qt::red);
    start();
    ASSERT_TRUE(loadNow());
    EXPECT_EQ(shownPhoto().pixelColor(20, 20), QColor(Qt::red));
    ASSERT_TRUE(loadNow());
    EXPECT_EQ(shownPhoto().pixelColor(20, 20), QColor(Qt::red));

    // Changed outside: the reload after the refresh shows the new photo.
    writePia(Qt::blue);
    ASSERT_GT(refreshNow().changed, 0);
    EXPECT_EQ(shownPhoto().pixelColor(20, 20), QColor(Qt::blue));
}

// The photos of a new list's first rows come decoded with the list, so that
// its first screen does not read and decode each on the main thread; rows
// further down decode theirs when they are shown.
TEST_F(ContactListModelTest, TheFirstRowsPhotosAreDecodedWithTheList)
{
    QStringList ids;
    for (int i = 0; i < 42; ++i) {
        const QString id = QStringLiteral("p%1").arg(i, 2, 10, QLatin1Char('0'));
        ids.append(id);
        writeCard(QStringLiteral("default"), id,
                  {QStringLiteral("FN:Pia %1").arg(id), QStringLiteral("N:%1;Pia;;;").arg(id), pngDataUri(Qt::red, 16)});
    }
    start();
    toolBox->setShowPhotoInList(true);
    ASSERT_TRUE(loadNow());
    ASSERT_EQ(shownNames().size(), 42);
    for (const QString &id : std::as_const(ids))
        EXPECT_EQ(model->holdsPhotoOf(id), id < QStringLiteral("p40")) << qPrintable(id);

    // The row asks at the size the load decoded for and gets that photo.
    const QSize size = ContactRowGeometry::photoPixels(toolBox->sizeValueList(), toolBox->roundPhotos(), toolBox->retina());
    const auto firstRecord = [this] {
        IndexPath first;
        if (!model->personOfShownRow(IndexPath::indexPathForRow(0, 0), &first))
            return std::pair<qint32, qsizetype>(-1, 0);
        return std::pair<qint32, qsizetype>(model->allArrays().positionAt(first.section, first.row), first.section);
    };
    const auto firstPhoto = [this, &size, &firstRecord] {
        const auto [position, section] = firstRecord();
        return position < 0 ? QImage() : model->photoForPersonObj(position, section, size);
    };
    // The records come with their photos: showing them asks the store for
    // nothing on the main thread.
    const auto recordPhoto = [this, &firstRecord] {
        const auto [position, section] = firstRecord();
        const PersonObj *person = position < 0 ? nullptr : model->personObjectInd(position, section);
        return person ? person->photo() : QImage();
    };
    ASSERT_FALSE(recordPhoto().isNull());
    const QImage photo = firstPhoto();
    EXPECT_EQ(photo.cacheKey(), recordPhoto().cacheKey());
    EXPECT_EQ(photo.size(), size);
    EXPECT_EQ(photo.pixelColor(size.width() / 2, size.height() / 2), QColor(Qt::red));

    // The next list keeps the photos it already had, again in its records; a
    // card changed since gets its new photo.
    ASSERT_TRUE(loadNow());
    EXPECT_EQ(recordPhoto().cacheKey(), photo.cacheKey());
    EXPECT_EQ(firstPhoto().cacheKey(), photo.cacheKey());
    writeCard(QStringLiteral("default"), ids.first(),
              {QStringLiteral("FN:Pia p00"), QStringLiteral("N:p00;Pia;;;"), pngDataUri(Qt::blue, 16)});
    ASSERT_GT(refreshNow().changed, 0);
    EXPECT_TRUE(model->holdsPhotoOf(ids.first()));
    EXPECT_EQ(firstPhoto().pixelColor(size.width() / 2, size.height() / 2), QColor(Qt::blue));
}

TEST_F(ContactListModelTest, AnOutsideEditOfACardShowsAfterTheRefresh)
{
    writeNames({QStringLiteral("Anna Weber")});
    start();
    ASSERT_EQ(shownNames(), QStringList{QStringLiteral("Anna Weber")});
    writeCard(QStringLiteral("default"), QStringLiteral("anna-weber"),
              {QStringLiteral("FN:Anna Wagner"), QStringLiteral("N:Wagner;Anna;;;")});
    const ContactRefresh::Outcome outcome = refreshNow();
    EXPECT_TRUE(outcome.listReloaded);
    EXPECT_EQ(shownNames(), QStringList{QStringLiteral("Anna Wagner")});
}

TEST_F(ContactListModelTest, ChangedNameSettingsTakePartInTheNextSearch)
{
    writeCard(QStringLiteral("default"), QStringLiteral("anna"),
              {QStringLiteral("FN:Anna Weber"), QStringLiteral("N:Weber;Anna;;;"), QStringLiteral("ORG:Acme")});
    writeNames({QStringLiteral("Bert Brun")});
    start();
    toolBox->setSearchInName(true);
    toolBox->setSearchExact(true);
    ASSERT_TRUE(searchNow(0, QStringLiteral("weber (acme)")));
    EXPECT_TRUE(shownNames().isEmpty());
    // The list now shows the company beside the name: the search finds what the row shows.
    toolBox->setCompanyInList(true);
    ASSERT_TRUE(searchNow(0, QStringLiteral("weber (acme)")));
    EXPECT_EQ(shownNames(), QStringList{QStringLiteral("Anna Weber")});
    toolBox->setCompanyInList(false);
    ASSERT_TRUE(searchNow(0, QStringLiteral("weber (acme)")));
    EXPECT_TRUE(shownNames().isEmpty());
}

// A load builds its records in the emptied list of the previous load, kept
// for a while only: the reloaded list is whole, and the memory goes back
// once no load followed.
TEST_F(ContactListModelTest, ALoadBuildsInThePreviousListWhichIsLetGoLater)
{
    writeNames({QStringLiteral("Anna Weber"), QStringLiteral("Ben Braun")});
    start();
    model->setSpareRecordsKeepMs(1000);
    model->handleLoadLaunch();
    ASSERT_TRUE(waitForLoadEnd());
    ASSERT_TRUE(vendaro::test::waitUntil([this] { return model->holdsSpareRecords(); }));

    writeNames({QStringLiteral("Cara Conrad")});
    EXPECT_TRUE(refreshNow().listReloaded);
    EXPECT_EQ(shownNames(),
              (QStringList{QStringLiteral("Anna Weber"), QStringLiteral("Ben Braun"), QStringLiteral("Cara Conrad")}));

    EXPECT_TRUE(vendaro::test::waitUntil([this] { return !model->holdsSpareRecords(); }));
    EXPECT_EQ(model->areaPersonArray().size(), 3);
}
