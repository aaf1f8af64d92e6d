/*
 * Keeps the in-memory index of cards in step with the folders on disk. begin checks the root and
 * runs sync: the first sync scans everything, later ones act on queued watch events or, where
 * watching is not possible, scan again once the last scan is old enough. Each route ends in a list
 * of jobs, which runJobs parses on other threads while the calling thread alone fills the index.
 * The store's own saves go through commitChanges, which updates the index directly and notes the
 * events those writes will cause, so that processEvents can tell them from other programs'
 * changes.
 */
#include "contactstore/ContactStorePrivate.h"

#include "contactstore/ContactStore.h"
#include "contactstore/FileTransaction.h"
#include "contactstore/FolderScanner.h"
#include "foundation/FileNameCodec.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QtDebug>
#include <thread>

namespace {

// Without a working watch, calls closer together than this share one scan: after a scan at 0 ms, a
// sync at 400 ms uses the index as it is and one at 1000 ms scans again.
constexpr auto kFallbackScanInterval = std::chrono::milliseconds(1000);
// An expected event that did not come is forgotten after this time, or it would swallow a later
// change another program makes to the same file.
constexpr auto kExpectationLifetime = std::chrono::seconds(10);

// Files that describe the container itself; an event on one makes the container's details be read
// again, not a card.
bool isMetadataName(const QString &name)
{
    return name == QLatin1String("displayname") || name == QLatin1String("color") || name == QLatin1String("type");
}

// Gives an empty string for an unreadable file as well as for a blank first line, so callers need
// only one fallback for both.
QString readFirstLine(const QString &path)
{
    QByteArray data;
    FileStamp stamp;
    if (!FolderScanner::readFile(path, &data, &stamp, nullptr))
        return {};
    QString text = QString::fromUtf8(data.left(4096));
    const qsizetype newline = text.indexOf(QLatin1Char('\n'));
    if (newline >= 0)
        text.truncate(newline);
    return text.trimmed();
}

} // namespace

ContactStorePrivate::ContactStorePrivate(ContactStore *owner, const QString &rootPath, bool createWhenMissing)
    : q(owner)
    , root(rootPath)
    , createRootWhenMissing(createWhenMissing)
    , watcher(std::make_unique<FolderWatcher>())
{
}

// Makes the root at most once in the life of the object; m_rootPrepared belongs to rootMutex, not
// to mutex.
void ContactStorePrivate::prepareRoot()
{
    // A root the user named is theirs: when it is missing, access is
    // missing, and nothing is made in its place.
    std::lock_guard lock(rootMutex);
    if (m_rootPrepared || !createRootWhenMissing)
        return;
    // Set before the attempt, so a failed one is not repeated and a root deleted later is not made
    // again.
    m_rootPrepared = true;
    if (FolderScanner::exists(root))
        return;
    const QString folder = root + QLatin1String("/default");
    if (!FolderScanner::makeFolders(folder))
        return;
    // A failed write is ignored here: without the file, readContainerInfo falls back to the folder
    // name as the container's name.
    FileTransaction transaction;
    transaction.write(folder + QLatin1String("/displayname"), QByteArrayLiteral("Contacts\n"));
    transaction.commit(nullptr);
}

// Needs no mutex because it reads only constant members, and prepareRoot takes rootMutex itself.
bool ContactStorePrivate::hasAccess()
{
    prepareRoot();
    return FolderScanner::isReadableWritableFolder(root);
}

// On false the index is left as it was. Access is checked before sync because a scan drops every
// container it does not find listed, and a root that cannot be read must not get that far.
bool ContactStorePrivate::begin(StoreError *error)
{
    if (!hasAccess()) {
        if (error) {
            error->code = StoreError::Code::AccessDenied;
            error->message = QCoreApplication::translate("ContactStore", "The contacts folder %1 cannot be read and written.")
                                 .arg(QDir::toNativeSeparators(root));
        }
        return false;
    }
    sync();
    return true;
}

// One container without a watch is enough to make this false for the whole store, since its
// changes would otherwise go unnoticed. Nothing clears m_watchFailed again, so polling then lasts
// as long as the store.
bool ContactStorePrivate::watching() const
{
    return watcher->isValid() && m_rootWatch >= 0 && !m_watchFailed;
}

void ContactStorePrivate::sync()
{
    if (!loaded) {
        // The queue is emptied before the scan, not after it: an event that arrives during the
        // scan stays queued and is handled by the next sync.
        discardEvents();
        fullScan();
        loaded = true;
        return;
    }
    if (watching()) {
        processEvents();
    } else if (std::chrono::steady_clock::now() - m_lastFullScan >= kFallbackScanInterval) {
        fullScan();
    }
    if (m_needsFullScan)
        fullScan();
}

void ContactStorePrivate::discardEvents()
{
    bool overflowed = false;
    watcher->readEvents(&overflowed);
}

// Every detail has a fallback: the folder name for a missing name, no color for a malformed one,
// Local for an unknown type. For example "#1a2b3c" is stored as "#1A2B3C", while "red" or "#12345"
// sets nothing.
StoreContainer ContactStorePrivate::readContainerInfo(const QString &id, const QString &path) const
{
    StoreContainer info;
    info.setIdentifier(id);
    const QString name = readFirstLine(path + QLatin1String("/displayname"));
    info.setName(name.isEmpty() ? id : name.left(200));
    static const QRegularExpression colorPattern(QStringLiteral("^#[0-9A-Fa-f]{6}([0-9A-Fa-f]{2})?$"));
    const QString color = readFirstLine(path + QLatin1String("/color"));
    if (colorPattern.match(color).hasMatch())
        info.setColor(color.toUpper());
    const QString type = readFirstLine(path + QLatin1String("/type")).toLower();
    if (type == QLatin1String("carddav"))
        info.setType(StoreContainer::Type::CardDav);
    else if (type == QLatin1String("exchange"))
        info.setType(StoreContainer::Type::Exchange);
    else
        info.setType(StoreContainer::Type::Local);
    info.setEditable(FolderScanner::isWritableFolder(path));
    return info;
}

// May be called again for a known container: the details are replaced, but a second watch is not
// added. Callers list the card files only afterwards, so a file that appears in between is found
// by the listing or by its event.
void ContactStorePrivate::refreshContainer(const QString &id)
{
    const QString path = root + QLatin1Char('/') + id;
    index.setContainer(id, readContainerInfo(id, path), path);
    if (watcher->isValid() && !m_containerWatch.contains(id)) {
        const int wd = watcher->addFolder(path);
        if (wd < 0) {
            // The container is in the index already, so its cards are still read; only the way of
            // finding later changes differs.
            m_watchFailed = true;
            qWarning("Contact store: cannot watch %s; changes are found by polling",
                     qPrintable(FileNameCodec::printable(path)));
            return;
        }
        m_containerWatch.insert(id, wd);
        m_watchToContainer.insert(wd, id);
    }
}

void ContactStorePrivate::dropContainer(const QString &id)
{
    const int wd = m_containerWatch.take(id);
    // take gives 0 when the container had no watch. Both maps must lose the entry together, and
    // events of this watch that are still queued then find no owner in processEvents.
    if (wd > 0) {
        m_watchToContainer.remove(wd);
        watcher->removeWatch(wd);
    }
    index.removeContainer(id);
}

// Compares one folder with the index. If the index holds cards a and b, and the folder holds a
// with a new stamp and a new file c, then a and c become jobs and b is removed at once. The jobs
// only take effect when the caller passes them to runJobs.
void ContactStorePrivate::scanContainer(const QString &id, QList<Job> &jobs)
{
    const StoreIndex::Container *c = index.container(id);
    if (!c)
        return;
    if (c->cards.isEmpty()) {
        jobs.append(unreadJobs(*c));
        return;
    }
    QList<FolderScanner::Entry> entries;
    FolderScanner::listCardFiles(c->path, &entries);
    QSet<QString> present;
    present.reserve(entries.size());
    for (const FolderScanner::Entry &e : std::as_const(entries)) {
        present.insert(e.name);
        const StoreIndex::CardPtr card = c->cards.value(e.name);
        if (!card || card->stamp != e.stamp)
            jobs.append({id, c->path, e.name});
    }
    // The names are collected first because removeCard must not change the hash while it is being
    // walked.
    QStringList gone;
    for (auto it = c->cards.constBegin(); it != c->cards.constEnd(); ++it) {
        if (!present.contains(it.key()))
            gone.append(it.key());
    }
    for (const QString &name : std::as_const(gone))
        index.removeCard(id, name);
}

// Lists the folders never read side by side, each on a thread of its own.
void ContactStorePrivate::listUnread(const QList<const StoreIndex::Container *> &unread, QList<Job> &jobs)
{
    // One slot per folder: no two threads write to the same list, and the jobs keep the order of
    // the folders whichever listing ends first.
    std::vector<QList<Job>> listed(static_cast<size_t>(unread.size()));
    {
        // Leaving this block joins the threads, so the lists are complete before they are merged
        // below. The calling thread lists the first folder itself, and a single folder therefore
        // starts no thread.
        std::vector<std::jthread> listing;
        for (qsizetype i = 1; i < unread.size(); ++i)
            listing.emplace_back([&, i] { listed[static_cast<size_t>(i)] = unreadJobs(*unread.at(i)); });
        if (!unread.isEmpty())
            listed[0] = unreadJobs(*unread.first());
    }
    qsizetype total = jobs.size();
    for (const QList<Job> &more : listed)
        total += more.size();
    jobs.reserve(total);
    for (QList<Job> &more : listed) {
        for (Job &job : more)
            jobs.append(std::move(job));
    }
}

// Every file of a folder whose cards were never read is read, and its read
// takes the stamp: the listing takes none where it can.
QList<ContactStorePrivate::Job> ContactStorePrivate::unreadJobs(const StoreIndex::Container &c)
{
    QList<FolderScanner::Entry> entries;
    FolderScanner::listCardFiles(c.path, &entries, FolderScanner::Stamps::SkipWhereKnownRegular);
    QList<Job> jobs;
    jobs.reserve(entries.size());
    for (const FolderScanner::Entry &e : std::as_const(entries))
        jobs.append({c.id, c.path, e.name});
    return jobs;
}

// scanNew is true when called for events, where only folders new to the index need their cards
// listed. fullScan passes false because it goes through every container itself afterwards.
void ContactStorePrivate::listContainers(QList<Job> &jobs, bool scanNew)
{
    const QStringList ids = FolderScanner::listSubfolders(root);
    const QSet<QString> present(ids.begin(), ids.end());
    for (const QString &id : index.containerIds()) {
        if (!present.contains(id))
            dropContainer(id);
    }
    for (const QString &id : ids) {
        // Has to be asked before refreshContainer, which puts the container into the index.
        const bool known = index.container(id) != nullptr;
        refreshContainer(id);
        if (!known && scanNew)
            scanContainer(id, jobs);
    }
}

void ContactStorePrivate::fullScan()
{
    m_needsFullScan = false;
    m_lastFullScan = std::chrono::steady_clock::now();
    // The root is watched before its subfolders are listed, so a folder made in between is not
    // missed. A watch lost with the root folder is set up again here too.
    if (watcher->isValid() && m_rootWatch < 0)
        m_rootWatch = watcher->addFolder(root);
    QList<Job> jobs;
    listContainers(jobs, false);
    const QStringList ids = index.containerIds();
    // The folders never read yet are listed side by side; the others are
    // compared with the index one by one.
    QList<const StoreIndex::Container *> unread;
    // A folder that was read and held no cards also counts as unread, which costs just another
    // listing. The list points into the index, so no container may be added or dropped until
    // listUnread has returned.
    for (const QString &id : ids) {
        const StoreIndex::Container *c = index.container(id);
        if (c && c->cards.isEmpty())
            unread.append(c);
        else
            scanContainer(id, jobs);
    }
    listUnread(unread, jobs);
    runJobs(jobs);
}

// Returns when every job has been parsed and put. Only the calling thread touches the index, in
// the order of the jobs.
void ContactStorePrivate::runJobs(const QList<Job> &jobs)
{
    if (jobs.isEmpty())
        return;
    const auto count = static_cast<size_t>(jobs.size());
    std::vector<StoreIndex::CardPtr> results(count);
    const auto parsedAt = std::make_unique<std::atomic<bool>[]>(count);
    // The other threads parse while this one puts each card into the index
    // as soon as it and the ones before it are parsed, so that filling the
    // index takes hardly longer than the parsing.
    std::thread parsing([&] {
        FolderScanner::parallelFor(jobs.size(), [&](qsizetype i) {
            const auto at = static_cast<size_t>(i);
            // When the store is going, the card stays null but its flag is still set below;
            // otherwise the loop that waits for each flag would hang.
            if (!stopping.load(std::memory_order_relaxed)) {
                const Job &job = jobs.at(i);
                results[at] = StoreIndex::parseCard(job.folder, job.fileName);
                ++parsed;
            }
            // The release pairs with the acquire in the wait below, which makes results[at]
            // visible to the thread that reads it.
            parsedAt[at].store(true, std::memory_order_release);
            parsedAt[at].notify_one();
        });
    });
    // Goes strictly by position: if job 2 is parsed before job 0, its card waits in results until
    // 0 and 1 have been put.
    for (size_t at = 0; at < count; ++at) {
        parsedAt[at].wait(false, std::memory_order_acquire);
        putParsed(jobs.at(static_cast<qsizetype>(at)), results[at]);
    }
    // The thread uses this function's local variables by reference, so it must have ended before
    // they go.
    parsing.join();
}

void ContactStorePrivate::putParsed(const Job &job, const StoreIndex::CardPtr &card)
{
    if (!card)
        return; // not read: the store is going
    if (!card->stamp.isValid()) {
        // Gone between listing and reading.
        index.removeCard(job.containerId, job.fileName);
        return;
    }
    if (!card->error().isEmpty())
        qWarning("Contact store: skipping %s: %s",
                 qPrintable(FileNameCodec::printable(job.folder + QLatin1Char('/') + job.fileName)),
                 qPrintable(card->error()));
    // A card with an error is put as well: its stamp is then known, and a later scan does not
    // parse the same bad file again until it changes.
    index.putCard(job.containerId, card);
}

// Each match uses up one expectation. Two saves of one file by rename leave two MovedTo entries,
// which absorb two events; a third counts as someone else's change. Other kinds of event are not
// expected at all.
bool ContactStorePrivate::consumeExpected(const QString &containerId, const QString &fileName, quint32 mask)
{
    Sign sign;
    if (FolderWatcher::isMovedTo(mask))
        sign = Sign::MovedTo;
    else if (FolderWatcher::isMovedFrom(mask))
        sign = Sign::MovedFrom;
    else if (FolderWatcher::isCreated(mask))
        sign = Sign::Created;
    else
        return false;
    for (qsizetype i = 0; i < m_expected.size(); ++i) {
        const Expected &e = m_expected.at(i);
        if (e.sign == sign && e.fileName == fileName && e.containerId == containerId) {
            m_expected.removeAt(i);
            return true;
        }
    }
    return false;
}

// Works in two passes: the events are first sorted into sets and lists, then acted on, so that
// many events about one card lead to one read.
void ContactStorePrivate::processEvents()
{
    bool overflowed = false;
    const QList<FolderWatcher::Event> events = watcher->readEvents(&overflowed);
    if (events.isEmpty() && !overflowed)
        return;
    const auto now = std::chrono::steady_clock::now();
    m_expected.removeIf([now](const Expected &e) { return now - e.at > kExpectationLifetime; });

    bool external = overflowed;
    bool containersChanged = false;
    QSet<QString> infoChanged;
    QList<QPair<QString, QString>> dirty;
    // After an overflow events are lost, and only a comparison of all stamps can tell what
    // changed. It counts as an external change because the lost events cannot be attributed.
    m_needsFullScan = m_needsFullScan || overflowed;
    for (const FolderWatcher::Event &ev : events) {
        if (FolderWatcher::isOverflow(ev.mask))
            continue;
        if (ev.watch == m_rootWatch) {
            // An event without a name concerns the watched folder itself. If the root is gone,
            // resetting the watch to -1 makes fullScan try to watch it anew.
            if (ev.name.isEmpty()) {
                if (FolderWatcher::isFolderGone(ev.mask))
                    m_rootWatch = -1;
                m_needsFullScan = true;
                external = true;
            } else if (!FolderScanner::isHiddenName(ev.name) && FolderWatcher::concernsFolder(ev.mask)) {
                containersChanged = true;
                if (FolderWatcher::isAttributeChange(ev.mask))
                    infoChanged.insert(ev.name);
                external = true;
            }
            continue;
        }
        const auto owner = m_watchToContainer.constFind(ev.watch);
        if (owner == m_watchToContainer.constEnd())
            continue;
        const QString containerId = *owner;
        if (ev.name.isEmpty()) {
            if (FolderWatcher::isFolderGone(ev.mask)) {
                m_watchToContainer.remove(ev.watch);
                m_containerWatch.remove(containerId);
                containersChanged = true;
            } else {
                // An event on the folder itself may mean that its permissions changed, and with
                // them whether the container is editable.
                infoChanged.insert(containerId);
            }
            external = true;
            continue;
        }
        if (FolderScanner::isHiddenName(ev.name))
            continue;
        if (isMetadataName(ev.name)) {
            infoChanged.insert(containerId);
            external = true;
            continue;
        }
        // Modes and link counts change when the store keeps a backup of a
        // file it replaces; they say nothing about the content.
        if (!FolderScanner::isCardFileName(ev.name) || FolderWatcher::isAttributeChange(ev.mask))
            continue;
        // The store's own writes stop here: commitChanges has already put them into the index, and
        // they must not be reported as external.
        if (consumeExpected(containerId, ev.name, ev.mask))
            continue;
        dirty.append({containerId, ev.name});
        external = true;
    }

    if (m_needsFullScan) {
        fullScan();
    } else {
        QList<Job> jobs;
        // Folders come first: details and cards of a container that is dropped here find no
        // container below and are skipped.
        if (containersChanged)
            listContainers(jobs, true);
        for (const QString &id : std::as_const(infoChanged)) {
            if (index.container(id))
                refreshContainer(id);
        }
        QSet<QPair<QString, QString>> seen;
        for (const auto &[containerId, fileName] : std::as_const(dirty)) {
            if (seen.contains({containerId, fileName}))
                continue;
            seen.insert({containerId, fileName});
            const StoreIndex::Container *c = index.container(containerId);
            if (!c)
                continue;
            // What is on disk now decides, not the kind of event: a card moved away and back
            // within one batch is simply read again. One that vanishes after this check is caught
            // by putParsed.
            if (!FolderScanner::stampOf(c->path + QLatin1Char('/') + fileName))
                index.removeCard(containerId, fileName);
            else
                jobs.append({containerId, c->path, fileName});
        }
        runJobs(jobs);
    }
    if (external)
        q->scheduleNotification(false);
}

// Call this after the transaction has committed, since the placements and stamps are taken from
// it.
void ContactStorePrivate::commitChanges(const QList<StoreWriter::Change> &changes, const FileTransaction &transaction)
{
    const auto now = std::chrono::steady_clock::now();
    const bool expectEvents = watching();
    for (const StoreWriter::Change &change : changes) {
        // Without a watch no events come to match, and the expectations would only pile up.
        if (expectEvents) {
            const auto expect = [&](Sign sign) { m_expected.append({change.containerId, change.fileName, sign, now}); };
            // The events depend on how the file was put in place. An exchange moves the new file
            // to the card's name and the old one away from it, hence two signs. Events under the
            // hidden temporary and backup names need none, because processEvents skips hidden
            // names.
            switch (transaction.placement(change.path())) {
            case FileTransaction::Placement::Renamed: expect(Sign::MovedTo); break;
            case FileTransaction::Placement::Exchanged:
                expect(Sign::MovedTo);
                expect(Sign::MovedFrom);
                break;
            case FileTransaction::Placement::Linked: expect(Sign::Created); break;
            case FileTransaction::Placement::Removed: expect(Sign::MovedFrom); break;
            case FileTransaction::Placement::None: break;
            }
        }
        if (change.removed) {
            index.removeCard(change.containerId, change.fileName);
            continue;
        }
        // The stamp of what was written, not of whatever is there by now:
        // a version another program put in place since is read at its event.
        const std::optional<FileStamp> stamp = transaction.writtenStamp(change.path());
        const FileStamp s = stamp.value_or(FileStamp());
        // Parses the bytes that were just written instead of reading the file back.
        index.putCard(change.containerId, StoreIndex::parseCard(change.folder, change.fileName, &change.bytes, &s));
    }
}
