#pragma once

#include <QSettings>

#include <functional>

// Settings whose save after a change runs on a thread of the pool.
// QSettings saves a change a moment later on the thread that made the
// object, mostly the main thread, where writing the file and waiting for the
// disk to take it held the window for 5-50 ms while other programs wrote to
// the disk. The save given takes whatever lock the other uses of the object
// take.
class BackgroundSavedSettings : public QSettings
{
public:
    BackgroundSavedSettings(const QString &fileName, std::function<void()> save);

protected:
    bool event(QEvent *event) override;

private:
    std::function<void()> m_save;
};
