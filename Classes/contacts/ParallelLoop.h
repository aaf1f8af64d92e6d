#pragma once

#include <cstddef>
#include <functional>

// Spreads independent work on the items 0..count-1 over the cores, in
// contiguous ranges, and returns when all of it is done. Small counts run on
// the calling thread. Meant for worker threads: it blocks its caller.
class ParallelLoop
{
public:
    using RangeWork = std::function<void(std::size_t from, std::size_t to)>;
    static void run(std::size_t count, const RangeWork &work);

    // Below this many items per thread another thread costs more than it saves.
    static constexpr std::size_t minimumPerThread = 512;
};
