#pragma once

#include "KitViewController.h"

#include <QPointer>
#include <QString>

#include <atomic>

class CacheWriter;
class InstallationRun;
class StoreContainer;
class ToolBox;

// Performs the first caching of an installation run: empties the contact
// cache table and fills it again from every contact of every container, on
// a thread of its own, counting each contact on the run's progress panel.
// A toolkit view controller whose view is never loaded.
class CacheViewController : public KitViewController
{
    Q_OBJECT
public:
    explicit CacheViewController(QObject *parent = nullptr);
    ~CacheViewController() override;

    ToolBox *toolBox() const { return m_toolBox; }
    void setToolBox(ToolBox *toolBox) { m_toolBox = toolBox; }
    CacheWriter *cacheWriter() const { return m_cacheWriter; }
    void setCacheWriter(CacheWriter *writer) { m_cacheWriter = writer; }
    // Hears every progress step, the failures and the end.
    InstallationRun *delegate() const { return m_delegate; }
    void setDelegate(InstallationRun *delegate) { m_delegate = delegate; }
    // True until a fetch or a write fails.
    bool retSuccessful() const { return m_retSuccessful.load(); }
    void setRetSuccessful(bool successful) { m_retSuccessful.store(successful); }

    // Main thread: prepares the caching and starts its thread.
    void processing();

    // Rows handed to the main thread at once: one transaction and one
    // hand-over per batch instead of per contact.
    static constexpr qsizetype batchSize = 500;

private:
    void cacheOriginalThread();
    bool cacheContainer(const StoreContainer &container);
    void fail(const QString &text);
    // Runs fn with the delegate on the main thread and waits; skipped once
    // the delegate is gone.
    void withDelegate(void (InstallationRun::*step)());

    ToolBox *m_toolBox = nullptr;
    CacheWriter *m_cacheWriter = nullptr;
    QPointer<InstallationRun> m_delegate;
    std::atomic<bool> m_retSuccessful{true};
};
