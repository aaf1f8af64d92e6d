#include "foundation/Chores.h"

#include <QThreadPool>

namespace {

// A few threads: a chore may wait for the read of what it lets go of.
struct ChorePool : QThreadPool
{
    ChorePool()
    {
        setMaxThreadCount(4);
        setObjectName(QStringLiteral("chores"));
    }
};

QThreadPool &pool()
{
    // Destroyed at exit after waiting for the chores left, as the global
    // pool would: a settings save queued last still ends.
    static ChorePool chores;
    return chores;
}

} // namespace

void Chores::start(std::function<void()> chore)
{
    pool().start(std::move(chore));
}
