#include "contacts/WorkerDrain.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>

namespace {

// An object whose worker runs until the main thread serves one more timer:
// its destructor must serve events while the worker ends.
class Draining : public QObject
{
public:
    Draining(QObject *parent, int *destroyed)
        : QObject(parent), m_destroyed(destroyed)
    {
        m_thread = QThread::create([this] {
            while (!m_release.load())
                QThread::yieldCurrentThread();
        });
        m_thread->start();
    }
    ~Draining() override
    {
        QTimer::singleShot(0, qApp, [release = &m_release] { release->store(true); });
        WorkerDrain::finish(m_thread, this);
        delete m_thread.data();
        ++*m_destroyed;
    }

private:
    std::atomic<bool> m_release{false};
    QPointer<QThread> m_thread;
    int *m_destroyed;
};

// The owner let go of with deleteLater() inside an event loop (so the delete
// is due once that loop has returned) and then destroyed with its parent
// before the delete came: the drain's event loop must not delete it again.
TEST(WorkerDrain, ObjectLetGoOfLaterIsDestroyedOnceWithItsParent)
{
    int destroyed = 0;
    auto *parent = new QObject;
    auto *owner = new Draining(parent, &destroyed);
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [owner, &loop] {
        owner->deleteLater();
        loop.quit();
    });
    loop.exec();
    delete parent;
    EXPECT_EQ(destroyed, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(destroyed, 1);
}

} // namespace
