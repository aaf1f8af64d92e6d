#pragma once

// How hard a worker thread competes for the cores. Linux keeps the nice
// value and the scheduling policy per thread, and a new thread starts with
// those of the thread that made it: the helpers a bulk worker starts are
// bulk workers too, and a thread made by the main thread starts as it is.
class ThreadPriority
{
public:
    enum class Work {
        // The main thread, and work the user waits for in a few moments:
        // a refresh of the files that changed.
        Normal,
        // Work over every contact the user is not looking at yet (the first
        // caching of a new installation): it yields to the main thread when
        // both want a core, without starving beside other programs. Also
        // under the batch policy: a bulk thread the main thread wakes at the
        // end of a slice of writes does not take the core from it.
        Bulk,
    };

    // The calling thread from now on. A thread can raise its nice value but
    // not lower it again without privileges, so Normal only undoes what
    // this thread itself asked for when that is allowed; make Normal
    // threads from Normal threads.
    static void apply(Work work);

    // The calling thread's nice value and whether it runs under the batch
    // policy, as the kernel has them.
    static int niceValue();
    static bool batchPolicy();

    // The nice value Bulk adds. The kernel weighs a thread at nice 2 at
    // about two thirds of one at nice 0: the main thread keeps most of a
    // core it shares with one of our workers, and beside a busy machine's
    // other programs the caching keeps about three quarters of its share,
    // where nice 5 left it under half.
    static constexpr int bulkNiceIncrement = 2;
};
