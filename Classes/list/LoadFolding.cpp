#include "list/LoadFolding.h"

#include "contacts/PersonObj.h"
#include "list/SectionKeys.h"

#include <algorithm>

LoadFolding::LoadFolding(const NameDisplaySettings &names, const QCollator &collator, bool sortByLastName,
                         const std::atomic<bool> *cancel)
    : m_names(names)
    , m_collator(SectionKeys::collatorLike(collator))
    , m_sortByLastName(sortByLastName)
    , m_cancel(cancel)
{
}

LoadFolding::~LoadFolding()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    for (std::thread &worker : m_workers)
        worker.join();
}

int LoadFolding::workerCount()
{
    static const int count = int(std::max(2u, std::thread::hardware_concurrency()) - 1);
    return count;
}

void LoadFolding::rowsRead(const std::function<void()> &fill, const PersonObj *records, qsizetype room,
                           qsizetype from, qsizetype to)
{
    {
        const std::lock_guard lock(m_mutex);
        m_queue.push_back(Run{fill, records, room, from, to});
    }
    // Threads are started as work arrives: a small list needs one at most.
    if (m_workers.size() < std::size_t(workerCount()))
        m_workers.emplace_back([this] { work(); });
    // One run wants one worker. Nobody else can be waiting for a change
    // here: wait() is called by the thread that hands the runs over.
    m_changed.notify_one();
}

void LoadFolding::wait()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_queue.empty() && m_running == 0 && !m_makingRoom; });
}

void LoadFolding::work()
{
    // A collator of this thread's own: one is not meant for several threads.
    const QCollator collator = SectionKeys::collatorLike(m_collator);
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stopping || (!m_queue.empty() && !m_makingRoom); });
        if (m_queue.empty())
            return;
        const Run run = m_queue.front();
        if (run.room > m_room) {
            // Making room moves what was made so far: only while nobody writes.
            if (m_running > 0) {
                m_changed.wait(lock, [this] { return m_running == 0; });
                continue;
            }
            m_makingRoom = true;
            lock.unlock();
            makeRoom(run.room);
            lock.lock();
            m_room = run.room;
            m_makingRoom = false;
            m_changed.notify_all();
            continue;
        }
        m_queue.pop_front();
        ++m_running;
        lock.unlock();
        const bool complete = fold(run, collator);
        lock.lock();
        if (complete)
            m_folded += run.to - run.from;
        --m_running;
        m_changed.notify_all();
    }
}

void LoadFolding::makeRoom(qsizetype room)
{
    // Reserved first: resizing alone rounds up to a power of two in bytes.
    m_made.fields.reserve(room);
    m_made.fields.resize(room);
    m_made.keys.resize(std::size_t(room));
    m_made.letters.resize(std::size_t(room));
    m_fields = m_made.fields.data();
}

bool LoadFolding::fold(const Run &run, const QCollator &collator)
{
    if (cancelled())
        return false;
    run.fill();
    SearchFields::ofRange(run.records + run.from, run.to - run.from, m_names, m_fields + run.from);
    for (qsizetype i = run.from; i < run.to; ++i) {
        if (cancelled())
            return false;
        const PersonObj &person = run.records[i];
        const QString &sortName = m_sortByLastName ? person.sortLastName() : person.sortFirstName();
        m_made.keys[std::size_t(i)].emplace(collator.sortKey(sortName));
        m_made.letters[std::size_t(i)] = SectionKeys::keyOfSortName(sortName);
    }
    return true;
}

bool LoadFolding::take(qsizetype count, Made &made)
{
    wait();
    if (cancelled() || m_folded != count || count > m_room)
        return false;
    made = std::move(m_made);
    m_made = Made();
    m_fields = nullptr;
    m_room = 0;
    m_folded = 0;
    made.fields.resize(count);
    made.keys.resize(std::size_t(count));
    made.letters.resize(std::size_t(count));
    return true;
}
