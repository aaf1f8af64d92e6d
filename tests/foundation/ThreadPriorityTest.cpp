#include <gtest/gtest.h>

#include "foundation/ThreadPriority.h"

#include <functional>
#include <thread>

namespace {

struct Seen
{
    int nice = 0;
    bool batch = false;
};

Seen seenHere()
{
    return {ThreadPriority::niceValue(), ThreadPriority::batchPolicy()};
}

// Runs the work on a new thread of the calling thread's making and waits.
void onNewThread(const std::function<void()> &work)
{
    std::thread thread(work);
    thread.join();
}

} // namespace

// Bulk work weighs less than the thread that started it, and the helpers it
// starts weigh as little; a thread of its own stays as it was.
TEST(ThreadPriorityTest, BulkLowersTheThreadAndTheThreadsItStartsOnly)
{
    const Seen before = seenHere();
    Seen bulk;
    Seen helper;
    Seen normalAgain;
    onNewThread([&] {
        ThreadPriority::apply(ThreadPriority::Work::Bulk);
        bulk = seenHere();
        onNewThread([&] { helper = seenHere(); });
        ThreadPriority::apply(ThreadPriority::Work::Normal);
        normalAgain = seenHere();
    });
    EXPECT_EQ(bulk.nice, before.nice + ThreadPriority::bulkNiceIncrement);
    EXPECT_TRUE(bulk.batch);
    EXPECT_EQ(helper.nice, bulk.nice);
    EXPECT_TRUE(helper.batch);
    EXPECT_FALSE(normalAgain.batch);
    EXPECT_EQ(seenHere().nice, before.nice) << "the starting thread keeps its own";
    EXPECT_FALSE(seenHere().batch);
    if (normalAgain.nice != before.nice)
        GTEST_SKIP() << "lowering a nice value again needs privileges here";
}
