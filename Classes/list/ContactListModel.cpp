#include "list/ContactListModel.h"

#include "contacts/ContactRefresh.h"
#include "contacts/ContactServices.h"
#include "contacts/ContactStoreAccess.h"
#include "contacts/ContainerSupport.h"
#include "contacts/ContainersAndGroups.h"
#include "contacts/EmptySourceCounts.h"
#include "contacts/VdGroups.h"
#include "contacts/WorkerDrain.h"
#include "contactstore/ContactStore.h"
#include "contactstore/StoreContact.h"
#include "core/AppLog.h"
#include "core/StoredFormats.h"
#include "core/TextUtils.h"
#include "core/ToolBox.h"
#include "foundation/Defaults.h"
#include "foundation/MainThread.h"
#include "list/ContactListPanel.h"
#include "list/ContactRowGeometry.h"
#include "list/ListLoad.h"
#include "list/LoadFolding.h"
#include "mailing/MailingCat.h"
#include "list/SectionKeys.h"
#include "person/BirthdayBox.h"
#include "ui/ImageScaling.h"

#include <QBuffer>
#include <QImageReader>
#include <QThread>
#include <QPointer>
#include <QTimer>

#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace {

const QString hiddenSourcesKey = QStringLiteral("settingsHiddenSources");
const QString forceLoadLaunchInRefreshKey = QStringLiteral("forceLoadLaunchInRefresh");

// Photos are decoded no larger than this many pixels a side, however large
// the stored image; the row shows at most a few dozen.
constexpr int photoDecodeLimit = 256;
// The first rows of a new list whose photos the load decodes: more than a
// screen shows. At most this many threads share them.
constexpr qsizetype photoRowsAhead = 40;
constexpr qsizetype photoThreads = 4;

bool cancelled(const std::shared_ptr<std::atomic<bool>> &flag)
{
    return flag->load(std::memory_order_relaxed);
}

QImage decodedPhoto(const QByteArray &data, const QSize &photoSize)
{
    QBuffer buffer;
    buffer.setData(data);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    QSize size = reader.size();
    if (size.isValid() && (size.width() > photoDecodeLimit || size.height() > photoDecodeLimit)) {
        size.scale(photoDecodeLimit, photoDecodeLimit, Qt::KeepAspectRatio);
        reader.setScaledSize(size);
    }
    const QImage image = reader.read();
    if (image.isNull() || photoSize.isEmpty())
        return image;
    return ImageScaling::smoothScaled(image, photoSize, Qt::KeepAspectRatioByExpanding);
}

// A contact's photo read from its card and decoded, with the revision it
// was read at; a null image when it has none.
struct ReadPhoto
{
    quint64 revision = 0;
    QImage image;
};

ReadPhoto readPhoto(const ContactStoreAccess &access, const QString &personId, const QSize &photoSize)
{
    const std::optional<StoreContact> contact =
        access.allocContactWithIdentifier(personId, ContactKey::ThumbnailImageData | ContactKey::ImageData, false);
    if (!contact)
        return {};
    const QByteArray &data =
        contact->thumbnailImageData().isEmpty() ? contact->imageData() : contact->thumbnailImageData();
    return {contact->revision(), data.isEmpty() ? QImage() : decodedPhoto(data, photoSize)};
}

} // namespace

// What a load takes from the main thread before it reads.
struct ContactListModel::LoadRun
{
    const ContactStore *store = nullptr;
    bool hasStore = false;
    // The address book the program writes new contacts to, for when the
    // store's default one is hidden.
    QString usedContainerId;
    // The pixels of the list's photos; empty when it shows none.
    QSize photoSize;
    // The photos kept at that size, by contact.
    QHash<QString, ShownPhoto> keptPhotos;
    ListLoad::Settings settings;
    NameDisplaySettings names;
    QCollator collator = SectionKeys::listCollator();
};

// What a load hands to the main thread in one step.
struct ContactListModel::LoadResult
{
    QList<PersonObj> persons;
    QList<SearchFields> fields;
    NameDisplaySettings names;
    LetteredIndex full;
    ListFilter::Result filter;
    // The photos of the first rows shown, decoded on the load thread or
    // kept from an earlier list once their revision was found unchanged.
    struct Photo
    {
        qint32 position = -1;
        QString personId;
        quint64 revision = 0;
        QImage image;
        bool kept = false;
    };
    QList<Photo> photos;
    QSize photoSize;
};

ContactListModel::ContactListModel(ToolBox &toolBox, QObject *parent)
    : QObject(parent),
      m_toolBox(toolBox),
      m_loadCancel(std::make_shared<std::atomic<bool>>(false)),
      m_searchCancel(std::make_shared<std::atomic<bool>>(false))
{
    // A load asked for before the address books were read starts as soon as
    // they are, not at the next tick of its timer.
    m_toolBox.addAddressBookReadyStep([self = QPointer<ContactListModel>(this)] {
        if (self && self->m_timerLoadLaunch)
            self->m_timerLoadLaunch->start(0);
    });
}

ContactListModel::~ContactListModel()
{
    m_stopping.store(true);
    m_loadCancel->store(true);
    m_searchCancel->store(true);
    delete m_timerLoadLaunch;
    delete m_timerSearchLaunch;
    const bool loaded = !m_threadLoadData.isNull();
    if (loaded)
        m_threadLoadData->quit();
    WorkerDrain::finish(m_threadLoadData, this);
    WorkerDrain::finish(m_threadSearch, this);
    delete m_loadContext;
    delete m_threadLoadData.data();
    // A load the destructor cut short leaves no busy flag behind.
    if (loaded)
        m_toolBox.setLoadThreadExecuting(false);
}

void ContactListModel::setRefresh(ContactRefresh *refresh)
{
    m_refresh = refresh;
}

ContactRefresh *ContactListModel::refresh() const
{
    return m_refresh;
}

void ContactListModel::onMain(const std::function<void()> &fn)
{
    runOnMainAndWait(fn);
}

// Queued to the model itself, so a step still queued when the model goes is
// dropped with it instead of running on a deleted model.
void ContactListModel::later(std::function<void()> fn)
{
    QMetaObject::invokeMethod(this, std::move(fn), Qt::QueuedConnection);
}

NameDisplaySettings ContactListModel::nameDisplaySettings() const
{
    NameDisplaySettings settings;
    settings.displayOrdering = m_toolBox.displayOrdering();
    settings.defaultDisplayOrdering = m_toolBox.defaultDisplayOrdering();
    settings.companyInList = m_toolBox.companyInList();
    settings.sortByLastName = m_toolBox.sortByLastName();
    if (const BirthdayBox *birthdays = m_toolBox.birthdayBox())
        settings.deathAsCross = birthdays->deathAsCross();
    return settings;
}

// Loading ----------------------------------------------------------------------------------

void ContactListModel::handleLoadLaunch()
{
    if (m_timerLoadLaunch || stopping())
        return;
    m_timerLoadLaunch = new QTimer(this);
    connect(m_timerLoadLaunch, &QTimer::timeout, this, &ContactListModel::loadLaunch);
    // The first attempt comes after the current event, so requests made
    // together are still one load, but without waiting a whole tick; a load
    // that has to wait then retries every tick.
    m_timerLoadLaunch->start(0);
}

void ContactListModel::loadLaunch()
{
    if (m_timerLoadLaunch && m_timerLoadLaunch->interval() != loadTickMs)
        m_timerLoadLaunch->setInterval(loadTickMs);
    if (stopping() || !m_toolBox.addressBookReady())
        return;
    if (m_toolBox.loadThreadExecuting()) {
        m_loadCancel->store(true);
        return;
    }
    if (searchPending()) {
        cancelSearch();
        return;
    }
    const auto dropTimer = [this] {
        delete m_timerLoadLaunch;
        m_timerLoadLaunch = nullptr;
    };
    if (m_refresh && m_refresh->refreshThreadExecuting()) {
        // The refresh reloads the list when it ends.
        dropTimer();
        StoredFormats::writeUserDefaultsIntValue(forceLoadLaunchInRefreshKey, 1);
        return;
    }
    m_toolBox.setLoadThreadExecuting(true);
    reportBlocking();
    startActivityInd(false);
    dropTimer();
    startLoadThread();
    if (m_refresh)
        m_refresh->listLoadStarted();
}

bool ContactListModel::isBlocked() const
{
    return m_buildingArrays || m_buildingTableArrays || !m_firstStartupCompleted || m_toolBox.loadThreadExecuting()
           || m_searchThreadExecuting.load();
}

void ContactListModel::reportBlocking()
{
    const bool blocked = isBlocked();
    if (blocked == m_reportedBlocked)
        return;
    m_reportedBlocked = blocked;
    if (m_panel)
        m_panel->handleBlocking();
}

// Every load runs on the same thread, kept for the model's life: a load
// makes tens of megabytes of texts and gives the previous load's back, and
// on a thread of its own each load would take fresh memory from the system
// page by page instead of reusing what its predecessor freed.
void ContactListModel::startLoadThread()
{
    m_loadCancel = std::make_shared<std::atomic<bool>>(false);
    const std::shared_ptr<std::atomic<bool>> cancel = m_loadCancel;
    if (!m_threadLoadData) {
        m_threadLoadData = new QThread;
        m_threadLoadData->setObjectName(QStringLiteral("list load"));
        m_loadContext = new QObject;
        m_loadContext->moveToThread(m_threadLoadData);
        m_threadLoadData->start(QThread::HighPriority);
    }
    m_loadRunning.store(true);
    AppLog::probeEvent("loadStarted", 0);
    QMetaObject::invokeMethod(
        m_loadContext,
        [this, cancel] {
            loadDataThread(cancel);
            m_loadRunning.store(false);
        },
        Qt::QueuedConnection);
}

bool ContactListModel::prepareLoad(LoadRun &run)
{
    ContactServices &services = m_toolBox.contactServices();
    // The own groups are read afresh: the load counts their members.
    services.vdGroups().readAllGroups(4);
    run.settings.vdGroups = services.vdGroups().memberCounts();
    services.emptySourceCounts().clear();
    m_buildingArrays = true;
    run.store = services.cnContactStore();
    run.hasStore = run.store != nullptr;
    run.settings.hiddenSources = ListLoad::hiddenIdentifiers(StoredFormats::getUserDefaultsString(hiddenSourcesKey));
    run.usedContainerId = services.containerSupport().usedContainerId();
    run.settings.sortByLastName = m_toolBox.sortByLastName();
    run.names = nameDisplaySettings();
    // The review's first section is another list; its rows decode their own.
    if (m_toolBox.showPhotoInList() && !m_toolBox.mailingMode()) {
        run.photoSize = ContactRowGeometry::photoPixels(m_toolBox.sizeValueList(), m_toolBox.roundPhotos(),
                                                        m_toolBox.retina());
        for (const QString &personId : m_shownPhotos.keys()) {
            const ShownPhoto *kept = m_shownPhotos.object(personId);
            if (kept && kept->size == run.photoSize)
                run.keptPhotos.insert(personId, *kept);
        }
    }
    Q_EMIT loadBuilding();
    return !stopping();
}

void ContactListModel::loadDataThread(const std::shared_ptr<std::atomic<bool>> &cancel)
{
    const auto stop = [this, cancel] {
        if (stopping())
            return;
        later([this] { progressStopArea(false); });
    };
    if (cancelled(cancel) || stopping()) {
        stop();
        return;
    }
    LoadRun run;
    onMain([this, &run] { prepareLoad(run); });
    // Asked here, not on the main thread: the store answers once a refresh
    // or a sync tool's batch lets go of it.
    if (run.store)
        run.settings.preferredContainer = ListLoad::preferredContainer(
            run.store->defaultContainerIdentifier(), run.settings.hiddenSources, run.usedContainerId);

    LoadResult result;
    // Declared here so that they go only after the list was shown: letting
    // go of tens of thousands of keys and entries takes a few milliseconds.
    std::optional<LoadFolding> folding;
    ListLoad::Result read;
    LoadFolding::Made made;
    if (run.hasStore) {
        // The search texts and collation keys are made on the other cores
        // while the rows are still being read.
        folding.emplace(run.names, run.collator, run.settings.sortByLastName, cancel.get());
        read = ListLoad::read(m_toolBox.database(), run.settings, m_toolBox.contactServices(), &m_toolBox,
                              cancel.get(), takeSpareRecords(), &*folding);
        if (read.cancelled || cancelled(cancel) || stopping() || !folding->take(read.persons.size(), made)) {
            stop();
            return;
        }
        onMain([this, &read] { m_toolBox.contactServices().vdGroups().takeMemberCounts(read.vdGroupMembers); });
        result.persons = std::move(read.persons);
        result.fields = std::move(made.fields);
        result.names = run.names;
        const QList<qint32> order = SectionKeys::sortedPositions(read.entries, made.keys, cancel.get());
        const std::vector<char32_t> &letters = made.letters;
        result.full = LetteredIndex::build(
            order, [&letters](qint32 position) { return letters[std::size_t(position)]; }, cancel.get());
    }
    if (cancelled(cancel) || stopping()) {
        stop();
        return;
    }

    // The first filter run of the new list, here on the load thread.
    ListFilter::Input input;
    for (int attempt = 0; attempt < 2; ++attempt) {
        onMain([this, &input, &result] {
            // A search text typed meanwhile counts; an empty field keeps it.
            const QString typed = m_toolBox.textSearchField();
            if (!typed.isEmpty())
                m_searchString = typed;
            input = filterInput(true);
            input.persons = result.persons;
            // The new records are linked to no recipient yet.
            input.categories.clear();
            input.fields = result.fields;
            input.full = result.full;
        });
        result.filter = ListFilter::run(input, cancel.get());
        if (result.filter.outcome != ListFilter::Outcome::DropReviewGroupFilter)
            break;
        onMain([this] { dropReviewGroupFilter(); });
    }
    // The input shares the new records; let go of them before the main
    // thread owns them, so its first change of a record copies nothing.
    input = ListFilter::Input();
    if (result.filter.outcome != ListFilter::Outcome::Done || cancelled(cancel) || stopping()) {
        stop();
        return;
    }
    decodeFirstPhotos(result, run.photoSize, run.keptPhotos);
    onMain([this, &result] { publishLoad(result); });
    later([this, cancel] { progressStopArea(!cancelled(cancel)); });
    if (!m_toolBox.refreshOriginalDone())
        later([this] {
            if (m_refresh)
                m_refresh->handleRefreshContacts();
        });
    // The previous records, handed back by the publishing.
    keepSpareRecords(std::move(result.persons));
}

QList<PersonObj> ContactListModel::takeSpareRecords()
{
    const std::lock_guard<std::mutex> lock(m_spareRecordsMutex);
    return std::exchange(m_spareRecords, QList<PersonObj>());
}

// A list still shared (a filter run holding the records) is let go instead:
// emptying it would allocate a fresh one.
void ContactListModel::keepSpareRecords(QList<PersonObj> records)
{
    if (!records.isDetached() || stopping())
        return;
    records.clear();
    quint64 generation = 0;
    {
        const std::lock_guard<std::mutex> lock(m_spareRecordsMutex);
        m_spareRecords = std::move(records);
        generation = ++m_spareGeneration;
    }
    later([this, generation] {
        QTimer::singleShot(m_spareRecordsKeepMs.load(), this, [this, generation] { dropSpareRecords(generation); });
    });
}

// Main thread. The records are gone already; only the list's memory is
// given back.
void ContactListModel::dropSpareRecords(quint64 generation)
{
    QList<PersonObj> dropped;
    const std::lock_guard<std::mutex> lock(m_spareRecordsMutex);
    if (generation == m_spareGeneration)
        dropped.swap(m_spareRecords);
}

bool ContactListModel::holdsSpareRecords() const
{
    const std::lock_guard<std::mutex> lock(m_spareRecordsMutex);
    return m_spareRecords.capacity() > 0;
}

// The positions of the contacts with a photo among the first rows of a new
// list, in order.
QList<qint32> ContactListModel::firstPhotographed(const LoadResult &result)
{
    QList<qint32> found;
    qsizetype rows = 0;
    for (const ShownSection &section : result.filter.shown) {
        for (const qint32 row : section.rows) {
            if (rows++ == photoRowsAhead)
                return found;
            const qint32 position = result.full.positionAt(section.section, row);
            if (position < 0 || position >= result.persons.size())
                continue;
            const PersonObj &person = result.persons.at(position);
            if (person.profilePhoto() > 0 && person.photo().isNull())
                found.append(position);
        }
    }
    return found;
}

// The first screen of a new list would read and decode the photo of each of
// its rows on the main thread, the window waiting a millisecond or two for
// each: they are decoded here, side by side, and handed over in the records.
// A kept photo is checked against the store here too: on the main thread
// that look would wait for the store while a refresh or a sync tool's batch
// holds it.
void ContactListModel::decodeFirstPhotos(LoadResult &result, const QSize &photoSize,
                                         const QHash<QString, ShownPhoto> &kept) const
{
    if (photoSize.isEmpty())
        return;
    for (const qint32 position : firstPhotographed(result))
        result.photos.append({position, result.persons.at(position).personId(), 0, QImage(), false});
    const ContactStoreAccess &access = m_toolBox.contactServices().storeAccess();
    const auto decode = [&result, &access, &photoSize, &kept](qsizetype first, qsizetype step) {
        for (qsizetype i = first; i < result.photos.size(); i += step) {
            LoadResult::Photo &photo = result.photos[i];
            // A photo kept from an earlier list is not read again; the
            // revision alone reads no file.
            const auto keptPhoto = kept.constFind(photo.personId);
            if (keptPhoto != kept.constEnd()) {
                const std::optional<StoreContact> plain =
                    access.allocContactWithIdentifier(photo.personId, ContactKeys(), false);
                if (plain && plain->revision() == keptPhoto->revision) {
                    photo.revision = keptPhoto->revision;
                    photo.image = keptPhoto->image;
                    photo.kept = true;
                    continue;
                }
            }
            ReadPhoto read = readPhoto(access, photo.personId, photoSize);
            photo.revision = read.revision;
            photo.image = std::move(read.image);
        }
    };
    // A few threads of their own: ParallelLoop keeps fewer than hundreds of
    // items on one thread, and each photo here takes a millisecond or two.
    const qsizetype threads = std::min(photoThreads, result.photos.size());
    std::vector<std::thread> helpers;
    for (qsizetype t = 1; t < threads; ++t)
        helpers.emplace_back(decode, t, threads);
    decode(0, std::max<qsizetype>(threads, 1));
    for (std::thread &helper : helpers)
        helper.join();
    for (const LoadResult::Photo &photo : result.photos) {
        if (!photo.image.isNull())
            result.persons[photo.position].setPhoto(photo.image);
    }
    result.photoSize = photoSize;
}

void ContactListModel::publishLoad(LoadResult &result)
{
    for (LoadResult::Photo &photo : result.photos) {
        if (!photo.image.isNull() && !photo.kept)
            m_shownPhotos.insert(photo.personId, new ShownPhoto{photo.revision, result.photoSize, std::move(photo.image)});
    }
    // The previous lists go back in the result, so that the load thread,
    // not the main thread, frees their tens of thousands of records.
    std::swap(m_persons, result.persons);
    std::swap(m_fields, result.fields);
    std::swap(m_full, result.full);
    m_foldedWith = result.names;
    ++m_listGeneration;
    m_buildingArrays = false;
    m_buildingTableArrays = true;
    std::swap(m_shown, result.filter.shown);
    m_counters = result.filter.counters;
    m_buildingTableArrays = false;
    m_firstSearchMailing = false;
    showFilterState();
    if (m_panel) {
        m_panel->sectionIndexTitlesForTableView();
        m_panel->loadTableViewOnMain();
    }
}

void ContactListModel::progressStopArea(bool completed)
{
    m_toolBox.setLoadThreadExecuting(false);
    m_buildingArrays = false;
    // The end of a load can come while this model drains its threads in its
    // destructor: the list that owns it is being destroyed and hears nothing.
    if (m_stopping.load())
        return;
    if (completed) {
        if (!m_persons.isEmpty() && m_panel)
            m_panel->searchFieldEnable(QStringLiteral("1"));
        m_firstStartupCompleted = true;
        if (m_panel)
            m_panel->handleToolBarButtonStatus();
    }
    reportBlocking();
    stopActivityInd();
    if (m_refresh)
        m_refresh->listLoadEnded();
    // A load asked for meanwhile called this one off: it starts now, not
    // at its timer's next tick.
    if (m_timerLoadLaunch)
        m_timerLoadLaunch->start(0);
    Q_EMIT loadEnded(completed);
}

// Filtering ------------------------------------------------------------------------------------

void ContactListModel::handleSearch(qint64 mode)
{
    if (stopping())
        return;
    if (m_timerSearchLaunch) {
        m_searchMode = std::min(m_searchMode, mode);
        return;
    }
    m_searchMode = mode;
    m_timerSearchLaunch = new QTimer(this);
    connect(m_timerSearchLaunch, &QTimer::timeout, this, &ContactListModel::searchLaunch);
    m_timerSearchLaunch->start(searchTickMs);
}

bool ContactListModel::searchPending() const
{
    return m_searchThreadExecuting.load() || m_timerSearchLaunch;
}

void ContactListModel::cancelSearch()
{
    m_searchCancel->store(true);
    delete m_timerSearchLaunch;
    m_timerSearchLaunch = nullptr;
}

void ContactListModel::searchLaunch()
{
    if (stopping() || m_searchThreadExecuting.load() || m_toolBox.loadThreadExecuting() || m_buildingArrays
        || m_buildingTableArrays)
        return;
    delete m_timerSearchLaunch;
    m_timerSearchLaunch = nullptr;
    // The toolbar keeps the shared text equal to the search field.
    m_searchString = m_toolBox.textSearchField();
    startSearchThread(filterInput(m_searchMode == 0));
}

ListFilter::Settings ContactListModel::filterSettings() const
{
    const bool review = m_toolBox.mailingMode();
    const auto text = [review](const QString &key) {
        return StoredFormats::getUserDefaultsString(review ? key + QStringLiteral("-ML") : key);
    };
    ListFilter::Settings settings;
    settings.hiddenGroups = text(QStringLiteral("areaHiddenGroups"));
    settings.combinedGroups =
        StoredFormats::splitEntries(text(QStringLiteral("areaCombinedGroups")), StoredFormats::listSeparator);
    settings.inverted = StoredFormats::getUserDefaultsInt(review ? QStringLiteral("areaGroupsInverted-ML")
                                                                 : QStringLiteral("areaGroupsInverted"))
                        == 1;
    if (review)
        settings.hiddenMailing = StoredFormats::getUserDefaultsString(QStringLiteral("areaHiddenMailing"));
    settings.hiddenSources = StoredFormats::getUserDefaultsString(hiddenSourcesKey);
    settings.searchExact = m_toolBox.searchExact();
    settings.options.names = m_toolBox.searchInName();
    settings.options.phones = m_toolBox.searchInTel();
    settings.options.departments = m_toolBox.searchInDepart();
    settings.options.postal = m_toolBox.searchInPostal();
    settings.options.notes = m_toolBox.searchInNotes();
    settings.assignMode = m_toolBox.assignMode();
    settings.mailingMode = review;
    settings.sourceOfAssign = m_sourceOfAssign;
    settings.firstSearchMailing = m_firstSearchMailing;
    return settings;
}

ListFilter::Input ContactListModel::filterInput(bool fromFull) const
{
    ListFilter::Input input;
    input.full = m_full;
    input.fromFull = fromFull;
    if (!fromFull) {
        input.start = m_shown;
        input.counters = m_counters;
    }
    input.persons = m_persons;
    input.notFoundPersons = m_notFoundPersons;
    input.fields = m_fields;
    input.notFoundFields = m_notFoundFields;
    input.model = m_toolBox.contactServices().containers().model();
    input.searchString = m_searchString;
    input.settings = filterSettings();
    input.mailingCategory = &MailingCat::mailingCategory;
    if (input.settings.mailingMode) {
        // The review changes recipients on this thread while the run reads
        // them: the run gets their categories as they are now.
        input.categories.reserve(m_persons.size());
        for (const PersonObj &person : m_persons)
            input.categories.append(MailingCat::mailingCategory(&person));
        for (const PersonObj &person : m_notFoundPersons)
            input.notFoundCategories.append(MailingCat::mailingCategory(&person));
    }
    return input;
}

bool ContactListModel::sameNames(const NameDisplaySettings &a, const NameDisplaySettings &b)
{
    return a.displayOrdering == b.displayOrdering && a.defaultDisplayOrdering == b.defaultDisplayOrdering
           && a.companyInList == b.companyInList && a.deathAsCross == b.deathAsCross;
}

void ContactListModel::startSearchThread(ListFilter::Input input)
{
    m_searchThreadExecuting.store(true);
    reportBlocking();
    m_searchCancel = std::make_shared<std::atomic<bool>>(false);
    const std::shared_ptr<std::atomic<bool>> cancel = m_searchCancel;
    const quint64 generation = m_listGeneration;
    const NameDisplaySettings names = nameDisplaySettings();
    const bool refold = !sameNames(names, m_foldedWith);
    QThread *thread = QThread::create([this, cancel, generation, names, refold, input = std::move(input)]() mutable {
        // Names read differently now (display order, company): their texts
        // are folded again here, not on the main thread.
        std::optional<QList<SearchFields>> refolded;
        if (refold) {
            refolded = SearchFields::ofAll(input.persons, names, cancel.get());
            input.fields = *refolded;
        }
        const ListFilter::Result result = ListFilter::run(input, cancel.get());
        // Let go of the records before publishing (see loadDataThread).
        input = ListFilter::Input();
        if (stopping())
            return;
        onMain([this, &result, &refolded, &names, cancel, generation] {
            const bool dropFilter = result.outcome == ListFilter::Outcome::DropReviewGroupFilter;
            if (!cancelled(cancel))
                publishFilter(result, generation, refolded, names);
            m_searchThreadExecuting.store(false);
            // After the flag: the windows ask for the list as it is now.
            reportBlocking();
            if (dropFilter && !cancelled(cancel))
                dropReviewGroupFilter();
        });
    });
    thread->setObjectName(QStringLiteral("list filter"));
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    m_threadSearch = thread;
    thread->start();
}

bool ContactListModel::publishFilter(const ListFilter::Result &result, quint64 generation,
                                     const std::optional<QList<SearchFields>> &refolded, const NameDisplaySettings &names)
{
    // A run that was stopped, or that filtered a list replaced meanwhile,
    // publishes nothing; the run that replaced it publishes its own.
    if (result.outcome != ListFilter::Outcome::Done || generation != m_listGeneration)
        return false;
    if (refolded) {
        m_fields = *refolded;
        m_foldedWith = names;
    }
    m_buildingTableArrays = true;
    m_shown = result.shown;
    m_counters = result.counters;
    m_buildingTableArrays = false;
    m_firstSearchMailing = false;
    showFilterState();
    if (m_panel) {
        m_panel->loadTableViewOnMain();
        m_panel->sectionIndexTitlesForTableView();
    }
    Q_EMIT searchPublished();
    return true;
}

void ContactListModel::dropReviewGroupFilter()
{
    m_firstSearchMailing = false;
    StoredFormats::writeUserDefaultsStringValue(QStringLiteral("areaHiddenGroups-ML"), QString());
    StoredFormats::writeUserDefaultsStringValue(QStringLiteral("areaCombinedGroups-ML"), QString());
    StoredFormats::writeUserDefaultsIntValue(QStringLiteral("areaGroupsInverted-ML"), 0);
    StoredFormats::writeUserDefaultsIntValue(QStringLiteral("areaCombinedGroups-MLOn"), 0);
    handleSearch(0);
}

void ContactListModel::showFilterState()
{
    if (!m_panel)
        return;
    m_panel->buttonGroupOn(m_counters.groupFilteringExists ? QStringLiteral("1") : QStringLiteral("0"));
    m_panel->buttonFilterOn(m_counters.mailingFilteringExists ? QStringLiteral("1") : QStringLiteral("0"));
    m_panel->setCountText(TextUtils::text(QString(), m_counters.shown(), m_counters.ofValid()));
    // The rows the bottom bar counts are on screen from this step on.
    AppLog::probeEvent("listShown", m_counters.shown());
}

// The lists -------------------------------------------------------------------------------------

const PersonObj *ContactListModel::personObjectInd(qint32 position, qsizetype sectionInAll) const
{
    return ListFilter::record(m_persons, m_notFoundPersons, m_toolBox.mailingMode(), sectionInAll, position);
}

PersonObj *ContactListModel::mutablePersonObjectInd(qint32 position, qsizetype sectionInAll)
{
    if (!personObjectInd(position, sectionInAll))
        return nullptr;
    QList<PersonObj> &list = m_toolBox.mailingMode() && sectionInAll == 0 ? m_notFoundPersons : m_persons;
    return &list[position];
}

qint64 ContactListModel::rowInAllForSection(qsizetype shownSection, qsizetype shownRow) const
{
    return m_full.rowInAllForSection(m_shown, shownSection, shownRow);
}

const PersonObj *ContactListModel::personOfShownRow(const IndexPath &shownPath, IndexPath *allPath) const
{
    const qint64 row = rowInAllForSection(shownPath.section, shownPath.row);
    if (row < 0)
        return nullptr;
    const qint32 section = m_shown.at(shownPath.section).section;
    if (allPath)
        *allPath = IndexPath::indexPathForRow(row, section);
    return personObjectInd(m_full.positionAt(section, row), section);
}

QStringList ContactListModel::shownSectionKeys() const
{
    QStringList keys;
    keys.reserve(m_shown.size());
    for (const ShownSection &section : m_shown)
        keys.append(m_full.keyOf(section.section));
    return keys;
}

void ContactListModel::addPersonToArrays(PersonObj person)
{
    const qint32 position = qint32(m_persons.size());
    person.setIndPerson(position);
    const NameDisplaySettings names = nameDisplaySettings();
    const QString sortName = person.sortName(names);
    m_fields.append(SearchFields::of(person, m_foldedWith));
    m_persons.append(std::move(person));
    const LetteredIndex::Place place = m_full.insert(
        position, sortName, [this, &names](qint32 p) { return m_persons.at(p).sortName(names); },
        SectionKeys::listCollator());
    // The shown rows keep designating their records until a filter runs.
    LetteredIndex::followInsertion(m_shown, place);
    ++m_listGeneration;
}

void ContactListModel::removeFromAllArraySection(qsizetype section, qsizetype row)
{
    if (section < 0 || section >= m_full.sectionCount() || row < 0 || row >= m_full.rowCount(section))
        return;
    const bool sectionRemoved = m_full.removeRow(section, row);
    LetteredIndex::followRemoval(m_shown, section, row, sectionRemoved);
    ++m_listGeneration;
}

void ContactListModel::setNotFoundPersons(const QList<PersonObj> &placeholders)
{
    m_notFoundPersons = placeholders;
    m_notFoundFields.clear();
    QList<qint32> positions;
    for (qsizetype i = 0; i < m_notFoundPersons.size(); ++i) {
        m_notFoundFields.append(SearchFields::of(m_notFoundPersons.at(i), m_foldedWith));
        positions.append(qint32(i));
    }
    m_full.setNotFoundPositions(positions);
    // Shown rows of the old section 0 would designate other records now.
    m_shown.removeIf([](const ShownSection &shown) { return shown.section == 0; });
    ++m_listGeneration;
}

bool ContactListModel::removeFromAllArrayPerson(const QString &personId, const IndexPath &hint)
{
    if (m_buildingArrays || m_buildingTableArrays)
        return false;
    IndexPath allPath;
    if (!hint.isNull()) {
        const PersonObj *person = personOfShownRow(hint, &allPath);
        if (person && person->personId() == personId) {
            removeFromAllArraySection(allPath.section, allPath.row);
            return true;
        }
    }
    for (qsizetype s = 0; s < m_full.sectionCount(); ++s) {
        for (qsizetype r = 0; r < m_full.rowCount(s); ++r) {
            const PersonObj *person = personObjectInd(m_full.positionAt(s, r), s);
            if (person && person->personId() == personId) {
                removeFromAllArraySection(s, r);
                return true;
            }
        }
    }
    return false;
}

QImage ContactListModel::photoForPersonObj(qint32 position, qsizetype sectionInAll, const QSize &photoSize)
{
    const PersonObj *current = personObjectInd(position, sectionInAll);
    if (!current || current->profilePhoto() <= 0)
        return QImage();
    if (!current->photo().isNull())
        return current->photo();
    const ContactStoreAccess &access = m_toolBox.contactServices().storeAccess();
    const QString personId = current->personId();
    // The revision alone reads no file.
    const std::optional<StoreContact> plain = access.allocContactWithIdentifier(personId, ContactKeys(), false);
    QImage photo = plain ? keptPhoto(personId, plain->revision(), photoSize) : QImage();
    if (photo.isNull()) {
        const ReadPhoto read = readPhoto(access, personId, photoSize);
        photo = read.image;
        if (!photo.isNull())
            m_shownPhotos.insert(personId, new ShownPhoto{read.revision, photoSize, photo});
    }
    PersonObj *person = mutablePersonObjectInd(position, sectionInAll);
    if (photo.isNull())
        person->setProfilePhoto(0);
    else
        person->setPhoto(photo);
    return photo;
}

bool ContactListModel::holdsPhotoOf(const QString &personId) const
{
    return m_shownPhotos.contains(personId);
}

QImage ContactListModel::keptPhoto(const QString &personId, quint64 revision, const QSize &size) const
{
    const ShownPhoto *kept = m_shownPhotos.object(personId);
    return kept && kept->revision == revision && kept->size == size ? kept->image : QImage();
}

// RefreshListHost -------------------------------------------------------------------------------

bool ContactListModel::listIsEmpty() const
{
    return m_persons.isEmpty();
}

bool ContactListModel::cancelLoad()
{
    // The first load is let run: the window would stay empty meanwhile.
    if (!m_toolBox.loadThreadExecuting() || !m_firstStartupCompleted)
        return false;
    m_loadCancel->store(true);
    return true;
}

void ContactListModel::startActivityInd(bool refreshWrites)
{
    if (m_panel)
        m_panel->startActivityInd(refreshWrites);
}

void ContactListModel::stopActivityInd()
{
    if (m_panel)
        m_panel->stopActivityInd();
}

void ContactListModel::hideImageRefresh()
{
    if (m_panel)
        m_panel->hideImageRefresh();
}

void ContactListModel::refreshFailed(const QString &message)
{
    if (m_panel)
        m_panel->refreshFailed(message);
}

void ContactListModel::handleBarButtons()
{
    if (m_panel)
        m_panel->handleBarButtons();
}
