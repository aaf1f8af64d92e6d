#pragma once

#include "contacts/NameDisplaySettings.h"
#include "list/ListLoad.h"
#include "list/SearchFields.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QList>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

// Folds the search texts and computes the collation keys of the list's
// records while the load is still reading: each run of complete records the
// read hands over is worked on by the other cores, so that after the last
// row only the sort of ready keys is left.
class LoadFolding : public ListLoad::Follower
{
public:
    LoadFolding(const NameDisplaySettings &names, const QCollator &collator, bool sortByLastName,
                const std::atomic<bool> *cancel = nullptr);
    ~LoadFolding() override;
    LoadFolding(const LoadFolding &) = delete;
    LoadFolding &operator=(const LoadFolding &) = delete;

    void recordsComplete(const PersonObj *records, qsizetype from, qsizetype to) override;
    void wait() override;

    // After the read: the folded texts and the collation key of each of the
    // `count` records, in record order. False when a run is missing (the
    // read was cancelled, or handed over fewer records).
    bool take(qsizetype count, QList<SearchFields> &fields, std::vector<QCollatorSortKey> &keys);

    // Threads the work is spread over: the cores beside the reading one.
    static int workerCount();

private:
    struct Run
    {
        const PersonObj *records = nullptr;
        qsizetype from = 0;
        qsizetype to = 0;
    };
    struct Done
    {
        qsizetype from = 0;
        QList<SearchFields> fields;
        std::vector<QCollatorSortKey> keys;
    };

    void work();
    Done fold(const Run &run, const QCollator &collator) const;
    bool cancelled() const { return m_cancel && m_cancel->load(std::memory_order_relaxed); }

    const NameDisplaySettings m_names;
    const QCollator m_collator;
    const bool m_sortByLastName;
    const std::atomic<bool> *m_cancel;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Run> m_queue;
    int m_running = 0;
    bool m_stopping = false;
    std::vector<Done> m_done;
    std::vector<std::thread> m_workers;
};
