#pragma once

struct sqlite3;

// The disk takes the database's log at every commit, several milliseconds
// each, on the main thread that commits. A run of commits that writes rows
// made from the address books leaves that to the commit after it: a power
// loss may undo the commits in between, never damage the file, and the
// refresh that follows writes those rows again.
class RelaxedCommits
{
public:
    // Main thread. Commits from now on leave the log to a later one.
    void relax(sqlite3 *db);
    // Main thread, outside a transaction (inside one the connection keeps
    // its level, and a later restore tries again). Commits take the log
    // again; the commits relaxed before reach the disk with the next one
    // that takes it, with the next copy of the log into the file, or when
    // the log is taken to the disk on its own. True when the level was
    // lowered and is back.
    bool restore(sqlite3 *db);

private:
    // The connection's level before relax(); -1 when it was not lowered.
    int m_levelBefore = -1;
};
