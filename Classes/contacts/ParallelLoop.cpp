/*
 * Splits the items into near-equal ranges, starts a thread for each but the first and works that
 * one on the calling thread.
 */
#include "contacts/ParallelLoop.h"

#include <algorithm>
#include <thread>
#include <vector>

void ParallelLoop::run(std::size_t count, const RangeWork &work)
{
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    // Rounds up: 1025 items give (1025 + 511) / 512 = 3 threads.
    const std::size_t threads = std::min(cores, (count + minimumPerThread - 1) / minimumPerThread);
    if (threads <= 1) {
        work(0, count);
        return;
    }
    // 1025 items on 3 threads make ranges of 342, 342 and 341.
    const std::size_t chunk = (count + threads - 1) / threads;
    std::vector<std::thread> helpers;
    helpers.reserve(threads - 1);
    for (std::size_t t = 1; t < threads; ++t)
        helpers.emplace_back(work, std::min(count, t * chunk), std::min(count, (t + 1) * chunk));
    work(0, std::min(count, chunk));
    for (std::thread &helper : helpers)
        helper.join();
}
