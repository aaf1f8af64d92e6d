#pragma once

#include <QList>
#include <QString>

// A thin owner of one inotify instance. Events are read without blocking by
// whichever thread asks, so a fetch sees every change made before it began,
// and the descriptor can also wake the main thread's event loop.
class FolderWatcher
{
public:
    struct Event
    {
        int watch = -1;
        quint32 mask = 0;
        QString name;
    };

    FolderWatcher();
    ~FolderWatcher();
    FolderWatcher(const FolderWatcher &) = delete;
    FolderWatcher &operator=(const FolderWatcher &) = delete;

    bool isValid() const { return m_fd >= 0; }
    int descriptor() const { return m_fd; }

    // -1 when the folder cannot be watched (missing, or the watch limit).
    int addFolder(const QString &path);
    void removeWatch(int watch);

    // Every queued event; overflowed is set when the kernel dropped some.
    QList<Event> readEvents(bool *overflowed);

    static bool isOverflow(quint32 mask);
    static bool isFolderGone(quint32 mask);
    static bool concernsFolder(quint32 mask);
    static bool isMovedTo(quint32 mask);
    static bool isMovedFrom(quint32 mask);
    static bool isCreated(quint32 mask);
    static bool isAttributeChange(quint32 mask);

private:
    int m_fd = -1;
};
