/*
 * Wraps one non-blocking inotify descriptor. addFolder ties a folder to a watch number, readEvents
 * drains the queue into events carrying that number and the raw mask, and the static functions
 * test such a mask. If the descriptor could not be opened, addFolder returns -1 and readEvents an
 * empty list.
 */
#include "contactstore/FolderWatcher.h"

#include "foundation/FileNameCodec.h"

#include <cerrno>
#include <sys/inotify.h>
#include <unistd.h>

FolderWatcher::FolderWatcher()
    : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
}

FolderWatcher::~FolderWatcher()
{
    if (m_fd >= 0)
        close(m_fd);
}

int FolderWatcher::addFolder(const QString &path)
{
    if (m_fd < 0)
        return -1;
    // IN_CLOSE_WRITE reports a written file once its writer closes it, not at each write.
    // IN_ONLYDIR makes the call fail for anything but a folder.
    constexpr quint32 mask = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE | IN_CREATE | IN_ATTRIB
                             | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
    return inotify_add_watch(m_fd, FileNameCodec::encode(path).constData(), mask);
}

void FolderWatcher::removeWatch(int watch)
{
    // The kernel answers a removal with an IN_IGNORED event, which isFolderGone matches too.
    if (m_fd >= 0 && watch >= 0)
        inotify_rm_watch(m_fd, watch);
}

QList<FolderWatcher::Event> FolderWatcher::readEvents(bool *overflowed)
{
    QList<Event> events;
    *overflowed = false;
    if (m_fd < 0)
        return events;
    alignas(inotify_event) char buffer[16384];
    for (;;) {
        const ssize_t n = read(m_fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        // An empty queue ends the loop here, with n at -1 and errno EAGAIN.
        if (n <= 0)
            break;
        for (ssize_t pos = 0; pos < n;) {
            const auto *e = reinterpret_cast<const inotify_event *>(buffer + pos);
            if (e->mask & IN_Q_OVERFLOW)
                *overflowed = true;
            // An overflow record is also appended as an event, with watch -1 and no name.
            Event event;
            event.watch = e->wd;
            event.mask = e->mask;
            if (e->len > 0)
                event.name = FileNameCodec::decode(QByteArray(e->name));
            events.append(event);
            // Records vary in length: len counts the name with its zero padding, so it must be
            // part of the step.
            pos += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
        }
    }
    return events;
}

bool FolderWatcher::isOverflow(quint32 mask)
{
    return mask & IN_Q_OVERFLOW;
}

bool FolderWatcher::isFolderGone(quint32 mask)
{
    return mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED);
}

bool FolderWatcher::concernsFolder(quint32 mask)
{
    return mask & IN_ISDIR;
}

bool FolderWatcher::isMovedTo(quint32 mask)
{
    return mask & IN_MOVED_TO;
}

bool FolderWatcher::isMovedFrom(quint32 mask)
{
    return mask & IN_MOVED_FROM;
}

bool FolderWatcher::isCreated(quint32 mask)
{
    return mask & IN_CREATE;
}

bool FolderWatcher::isAttributeChange(quint32 mask)
{
    return mask & IN_ATTRIB;
}
