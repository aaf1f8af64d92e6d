#include "foundation/BackgroundSavedSettings.h"
#include "foundation/Chores.h"

#include <QEvent>

BackgroundSavedSettings::BackgroundSavedSettings(const QString &fileName, std::function<void()> save)
    : QSettings(fileName, QSettings::IniFormat), m_save(std::move(save))
{
}

bool BackgroundSavedSettings::event(QEvent *event)
{
    // The request QSettings posts to itself after a change; the changes stay
    // pending until the save, so no second request comes before it.
    if (event->type() != QEvent::UpdateRequest)
        return QSettings::event(event);
    Chores::start(m_save);
    return true;
}
