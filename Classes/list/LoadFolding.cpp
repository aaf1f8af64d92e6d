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
    return int(std::max(1u, std::thread::hardware_concurrency() - 1));
}

void LoadFolding::recordsComplete(const PersonObj *records, qsizetype from, qsizetype to)
{
    {
        const std::lock_guard lock(m_mutex);
        m_queue.push_back(Run{records, from, to});
    }
    // Threads are started as work arrives: a small list needs one at most.
    if (m_workers.size() < std::size_t(workerCount()))
        m_workers.emplace_back([this] { work(); });
    m_changed.notify_all();
}

void LoadFolding::wait()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_queue.empty() && m_running == 0; });
}

void LoadFolding::work()
{
    // A collator of this thread's own: one is not meant for several threads.
    const QCollator collator = SectionKeys::collatorLike(m_collator);
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        if (m_queue.empty())
            return;
        const Run run = m_queue.front();
        m_queue.pop_front();
        ++m_running;
        lock.unlock();
        Done done = fold(run, collator);
        lock.lock();
        m_done.push_back(std::move(done));
        --m_running;
        m_changed.notify_all();
    }
}

LoadFolding::Done LoadFolding::fold(const Run &run, const QCollator &collator) const
{
    Done done;
    done.from = run.from;
    done.fields.reserve(run.to - run.from);
    done.keys.reserve(std::size_t(run.to - run.from));
    for (qsizetype i = run.from; i < run.to; ++i) {
        if (cancelled())
            return done;
        const PersonObj &person = run.records[i];
        done.fields.append(SearchFields::of(person, m_names));
        done.keys.push_back(collator.sortKey(m_sortByLastName ? person.sortLastName() : person.sortFirstName()));
    }
    return done;
}

bool LoadFolding::take(qsizetype count, QList<SearchFields> &fields, std::vector<QCollatorSortKey> &keys)
{
    wait();
    std::sort(m_done.begin(), m_done.end(), [](const Done &a, const Done &b) { return a.from < b.from; });
    fields.clear();
    keys.clear();
    fields.reserve(count);
    keys.reserve(std::size_t(count));
    for (Done &done : m_done) {
        if (done.from != fields.size() || done.fields.size() != qsizetype(done.keys.size()))
            return false;
        fields.append(std::move(done.fields));
        std::move(done.keys.begin(), done.keys.end(), std::back_inserter(keys));
    }
    m_done.clear();
    return fields.size() == count;
}
