#include "foundation/ThreadPriority.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>

#include <cerrno>

namespace {

// Linux applies PRIO_PROCESS with 0 to the calling thread alone.
int currentNice()
{
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, 0);
    return errno == 0 ? nice : 0;
}

thread_local int ownIncrement = 0;

} // namespace

void ThreadPriority::apply(Work work)
{
    // The policy first: the nice value, changed last, tells an onlooker
    // that both are in place.
    sched_param param{};
    pthread_setschedparam(pthread_self(), work == Work::Bulk ? SCHED_BATCH : SCHED_OTHER, &param);
    const int wanted = work == Work::Bulk ? bulkNiceIncrement : 0;
    if (wanted != ownIncrement && setpriority(PRIO_PROCESS, 0, currentNice() - ownIncrement + wanted) == 0)
        ownIncrement = wanted;
}

int ThreadPriority::niceValue()
{
    return currentNice();
}

bool ThreadPriority::batchPolicy()
{
    int policy = SCHED_OTHER;
    sched_param param{};
    return pthread_getschedparam(pthread_self(), &policy, &param) == 0 && policy == SCHED_BATCH;
}
