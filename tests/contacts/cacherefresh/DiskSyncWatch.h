#pragma once

// Counts the syncs to the disk (fsync, fdatasync) that the thread which made
// it makes while it lives, wherever they come from: SQLite's included. The
// test program's own fsync and fdatasync count them and go on to the
// system's, so the calls themselves are seen, not what the code meant to do.
// One watch at a time.
class DiskSyncWatch
{
public:
    DiskSyncWatch();
    ~DiskSyncWatch();
    DiskSyncWatch(const DiskSyncWatch &) = delete;
    DiskSyncWatch &operator=(const DiskSyncWatch &) = delete;

    int syncs() const;
};
