#pragma once

#include <QSettings>

// Settings that write their file only when their owner calls sync().
// QSettings saves a change a moment later on the thread that made the
// object, mostly the main thread, where writing the file and waiting for the
// disk to take it held the window for 5-50 ms while other programs wrote to
// the disk; the owner saves on a thread of its own instead.
class OwnerSavedSettings : public QSettings
{
public:
    explicit OwnerSavedSettings(const QString &fileName);

protected:
    bool event(QEvent *event) override;
};
