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
#include <optional>
#include <thread>
#include <vector>

// Makes the list's records, folds their search texts and computes their
// collation keys while the load is still reading: each run of rows the read
// hands over is worked on by the other cores, so that the reading thread
// only steps and copies rows and after the last row only the sort of ready
// keys is left.
class LoadFolding : public ListLoad::Follower
{
public:
    LoadFolding(const NameDisplaySettings &names, const QCollator &collator, bool sortByLastName,
                const std::atomic<bool> *cancel = nullptr);
    ~LoadFolding() override;
    LoadFolding(const LoadFolding &) = delete;
    LoadFolding &operator=(const LoadFolding &) = delete;

    void rowsRead(const std::function<void()> &fill, const PersonObj *records, qsizetype room, qsizetype from,
                  qsizetype to) override;
    void wait() override;

    // What is made of each record, in record order.
    struct Made
    {
        QList<SearchFields> fields;
        std::vector<std::optional<QCollatorSortKey>> keys;
        // The section letter of its sort name.
        std::vector<char32_t> letters;
    };
    // After the read: what was made of the `count` records. False unless
    // every one of them was handed over and worked on, and the load was not
    // cancelled.
    bool take(qsizetype count, Made &made);

    // Threads the work is spread over: the cores beside the reading one.
    static int workerCount();

private:
    struct Run
    {
        std::function<void()> fill;
        const PersonObj *records = nullptr;
        qsizetype room = 0;
        qsizetype from = 0;
        qsizetype to = 0;
    };

    void work();
    void makeRoom(qsizetype room);
    bool fold(const Run &run, const QCollator &collator);
    bool cancelled() const { return m_cancel && m_cancel->load(std::memory_order_relaxed); }

    const NameDisplaySettings m_names;
    const QCollator m_collator;
    const bool m_sortByLastName;
    const std::atomic<bool> *m_cancel;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Run> m_queue;
    int m_running = 0;
    bool m_makingRoom = false;
    bool m_stopping = false;
    qsizetype m_folded = 0;
    std::vector<std::thread> m_workers;

    // Sized once for every record the read has room for, by a worker while
    // the read goes on; each run then writes its own elements only.
    Made m_made;
    SearchFields *m_fields = nullptr;
    qsizetype m_room = 0;
};
