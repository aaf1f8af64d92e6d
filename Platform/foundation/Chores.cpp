#include "foundation/Chores.h"

#include <QThreadPool>

namespace {

QThreadPool &pool()
{
    // A few threads: a chore may wait for the read of what it lets go of.
    // Destroyed at exit after waiting for the chores left, as the global
    // pool would: a settings save queued last still ends.
    static QThreadPool chores;
    static const bool sized = [] {
        chores.setMaxThreadCount(4);
        chores.setObjectName(QStringLiteral("chores"));
        return true;
    }();
    (void)sized;
    return chores;
}

} // namespace

void Chores::start(std::function<void()> chore)
{
    pool().start(std::move(chore));
}
