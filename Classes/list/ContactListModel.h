#pragma once

#include "contacts/NameDisplaySettings.h"
#include "contacts/PersonObj.h"
#include "contacts/RefreshListHost.h"
#include "controls/IndexPath.h"
#include "list/LetteredIndex.h"
#include "list/ListFilter.h"
#include "list/SearchFields.h"
#include "list/ShownList.h"

#include <QCache>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class ContactListPanel;
class ContactRefresh;
class QThread;
class QTimer;
class ToolBox;

// The data of the contact list: the records loaded from the contact cache,
// the full lettered list, the list being shown and the counters behind the
// count text; the load and the filter runs that produce them.
//
// A load reads the cache table on a thread of its own through the shared
// connection, builds the records, their folded search texts, the sorted
// lettered list and the first filter run there, and hands the result to the
// main thread in one step; a filter run narrows the lists on a thread of its
// own the same way. The main thread keeps showing the previous list until
// then and never waits for a worker; workers wait for the main thread.
// Requests collapse: loads every 0.2 s, filter runs every 0.1 s, until they
// can start.
class ContactListModel : public QObject, public RefreshListHost
{
    Q_OBJECT
public:
    explicit ContactListModel(ToolBox &toolBox, QObject *parent = nullptr);
    ~ContactListModel() override;

    // Not owned; none until set.
    void setPanel(ContactListPanel *panel) { m_panel = panel; }
    ContactListPanel *panel() const { return m_panel; }
    // The refresh the load hands itself to while it runs. Not owned.
    void setRefresh(ContactRefresh *refresh);
    ContactRefresh *refresh() const;

    // Loading ------------------------------------------------------------

    // Requests a load: a repeating 0.2 s attempt, unless one is pending.
    void handleLoadLaunch() override;
    // One attempt to start the load thread. Called directly (not by the
    // timer), a failed attempt is not retried.
    void loadLaunch();
    QTimer *timerLoadLaunch() const { return m_timerLoadLaunch; }
    bool firstStartupCompleted() const { return m_firstStartupCompleted; }
    // How long the emptied record list of a load is kept for the next load
    // to build in; after that its memory goes back. Reloads come in bursts
    // (a refresh, a changed setting), a list left alone needs none.
    static constexpr int spareRecordsKeepMs = 20000;
    void setSpareRecordsKeepMs(int milliseconds) { m_spareRecordsKeepMs.store(milliseconds); }
    bool holdsSpareRecords() const;
    // A load is still running on its thread: it may be tidying up after its
    // list was shown.
    bool loadRunning() const { return m_loadRunning.load(); }

    // Filtering ----------------------------------------------------------

    // 0 a run from the full list, 1 narrowing the shown list; requests
    // within 0.1 s collapse into one run, a full run winning.
    void handleSearch(qint64 mode);
    void applyFilter() { handleSearch(0); }
    QTimer *timerSearchLaunch() const { return m_timerSearchLaunch; }
    qint64 searchMode() const { return m_searchMode; }
    bool searchThreadExecuting() const { return m_searchThreadExecuting.load(); }
    QString searchString() const { return m_searchString; }
    // While the search field is in use (read by the placeholder row).
    bool isSearching() const { return !m_searchString.isEmpty(); }
    const ListFilter::Counters &counters() const { return m_counters; }
    // The next run is the first of a mailing review.
    void setFirstSearchMailing(bool first) { m_firstSearchMailing = first; }
    bool firstSearchMailing() const { return m_firstSearchMailing; }
    // Container of the group being assigned; decides which contact type a
    // run leaves out.
    void setSourceOfAssign(const QString &sourceOfAssign) { m_sourceOfAssign = sourceOfAssign; }
    QString sourceOfAssign() const { return m_sourceOfAssign; }

    // The lists -------------------------------------------------------------

    // The export and print windows take no contacts from the list while it
    // is blocked: arrays being built, the first start not done, a load or a
    // filter run busy.
    bool isBlocked() const;

    bool buildingArrays() const { return m_buildingArrays; }
    bool buildingTableArrays() const { return m_buildingTableArrays; }
    const QList<PersonObj> &areaPersonArray() const { return m_persons; }
    const QList<PersonObj> &areaNfPersonArray() const { return m_notFoundPersons; }
    const LetteredIndex &allArrays() const { return m_full; }
    const ShownList &tableArrays() const { return m_shown; }
    // The record at a position of a full-list section; none outside.
    const PersonObj *personObjectInd(qint32 position, qsizetype sectionInAll) const;
    PersonObj *mutablePersonObjectInd(qint32 position, qsizetype sectionInAll);
    qint64 rowInAllForSection(qsizetype shownSection, qsizetype shownRow) const;
    // The record of a shown row, with its full-list place; none when the
    // row maps to nothing.
    const PersonObj *personOfShownRow(const IndexPath &shownPath, IndexPath *allPath = nullptr) const;
    // Section keys of the shown list, for the index strip and headers.
    QStringList shownSectionKeys() const;

    // One record at a time: appended to the records and put at its sorted
    // place in the full list; the caller runs a filter afterwards.
    void addPersonToArrays(PersonObj person);
    // Removes one row of the full list.
    void removeFromAllArraySection(qsizetype section, qsizetype row);
    // The placeholder records of a mailing review's not-found recipients,
    // in their order: they become the rows of section 0 (none empties it).
    // The shown list drops its section 0 until the next filter run.
    void setNotFoundPersons(const QList<PersonObj> &placeholders);
    // Changes with every replacement or edit of the full list or records.
    quint64 listGeneration() const { return m_listGeneration; }
    // Removes the row of a person, trying the hinted shown row first. False
    // (nothing removed) while the lists are being rebuilt or when the
    // person is not listed.
    bool removeFromAllArrayPerson(const QString &personId, const IndexPath &hint = IndexPath());

    // The row photo of a record: fetched from the store once, decoded no
    // larger than needed and scaled to the photo size, then kept with the
    // record. A null image when the record has none (it is then never
    // fetched again). The photos shown lately are also kept apart from the
    // records, with the contact's revision, so that a reload after a
    // refresh takes them from there unless their contact changed.
    QImage photoForPersonObj(qint32 position, qsizetype sectionInAll, const QSize &photoSize);
    // Whether a decoded photo of the person is kept for its row.
    bool holdsPhotoOf(const QString &personId) const;

    // The name rules of the shared object in force now.
    NameDisplaySettings nameDisplaySettings() const;

    // RefreshListHost.
    bool searchPending() const override;
    void cancelSearch() override;
    bool listIsEmpty() const override;
    bool loadRequested() const override { return m_timerLoadLaunch != nullptr; }
    bool cancelLoad() override;
    void startActivityInd(bool refreshWrites) override;
    void stopActivityInd() override;
    void hideImageRefresh() override;
    void refreshFailed(const QString &message) override;
    void handleBarButtons() override;

    static constexpr int loadTickMs = 200;
    static constexpr int searchTickMs = 100;

Q_SIGNALS:
    // A load began rebuilding the lists (main thread, the load waiting).
    void loadBuilding();
    // A load ended: published, or not (cancelled, or nothing to read).
    void loadEnded(bool published);
    // A filter run published its result.
    void searchPublished();

private:
    struct LoadRun;
    struct LoadResult;
    struct ShownPhoto;

    // Load steps.
    void startLoadThread();
    void loadDataThread(const std::shared_ptr<std::atomic<bool>> &cancel);
    bool prepareLoad(LoadRun &run);
    static QList<qint32> firstPhotographed(const LoadResult &result);
    void decodeFirstPhotos(LoadResult &result, const QSize &photoSize, const QHash<QString, ShownPhoto> &kept) const;
    void publishLoad(LoadResult &result);
    QList<PersonObj> takeSpareRecords();
    void keepSpareRecords(QList<PersonObj> records);
    void dropSpareRecords(quint64 generation);
    void progressStopArea(bool completed);

    // Filter steps.
    void searchLaunch();
    ListFilter::Input filterInput(bool fromFull) const;
    ListFilter::Settings filterSettings() const;
    void startSearchThread(ListFilter::Input input);
    bool publishFilter(const ListFilter::Result &result, quint64 generation,
                       const std::optional<QList<SearchFields>> &refolded, const NameDisplaySettings &names);
    static bool sameNames(const NameDisplaySettings &a, const NameDisplaySettings &b);
    void dropReviewGroupFilter();
    void showFilterState();

    // Tells the panel when the blocking state differs from the one last
    // told, after the flags behind it changed.
    void reportBlocking();

    void onMain(const std::function<void()> &fn);
    void later(std::function<void()> fn);
    bool stopping() const { return m_stopping.load(); }

    ToolBox &m_toolBox;
    ContactListPanel *m_panel = nullptr;
    QPointer<ContactRefresh> m_refresh;

    // The lists; main thread. Workers get copies, which Qt's implicit
    // sharing makes cheap and keeps apart from later changes here.
    QList<PersonObj> m_persons;
    QList<PersonObj> m_notFoundPersons;
    QList<SearchFields> m_fields;
    QList<SearchFields> m_notFoundFields;
    // The previous load's record list, emptied on the load thread, whose
    // memory the next load builds its records in. Load threads only.
    QList<PersonObj> m_spareRecords;
    // Counts the lists kept, so that a late drop leaves a newer one alone.
    quint64 m_spareGeneration = 0;
    mutable std::mutex m_spareRecordsMutex;
    std::atomic<int> m_spareRecordsKeepMs{spareRecordsKeepMs};
    // The name rules the search texts were folded with; a filter run folds
    // them again when the rules changed since (display order, company).
    NameDisplaySettings m_foldedWith;
    LetteredIndex m_full;
    ShownList m_shown;
    ListFilter::Counters m_counters;
    // Changes with every replacement or edit of the full list, so that a
    // filter run over an older one publishes nothing.
    quint64 m_listGeneration = 0;

    bool m_buildingArrays = false;
    bool m_buildingTableArrays = false;
    bool m_firstStartupCompleted = false;
    // Blocked until the first load ended.
    bool m_reportedBlocked = true;
    bool m_firstSearchMailing = false;
    QString m_sourceOfAssign;
    QString m_searchString;
    qint64 m_searchMode = 0;

    struct ShownPhoto
    {
        quint64 revision = 0;
        QSize size;
        QImage image;
    };
    // A few screens of rows; main thread.
    static constexpr int shownPhotoLimit = 300;
    QCache<QString, ShownPhoto> m_shownPhotos{shownPhotoLimit};
    QImage keptPhoto(const QString &personId, quint64 revision, const QSize &size) const;

    QTimer *m_timerLoadLaunch = nullptr;
    QTimer *m_timerSearchLaunch = nullptr;
    // Lives on the load thread; loads are queued to it.
    QObject *m_loadContext = nullptr;
    // The one thread every load runs on, kept for the model's life.
    QPointer<QThread> m_threadLoadData;
    std::atomic<bool> m_loadRunning{false};
    QPointer<QThread> m_threadSearch;
    std::shared_ptr<std::atomic<bool>> m_loadCancel;
    std::shared_ptr<std::atomic<bool>> m_searchCancel;
    std::atomic<bool> m_searchThreadExecuting{false};
    std::atomic<bool> m_stopping{false};
};
