#include "foundation/OwnerSavedSettings.h"

#include <QEvent>

OwnerSavedSettings::OwnerSavedSettings(const QString &fileName)
    : QSettings(fileName, QSettings::IniFormat)
{
}

bool OwnerSavedSettings::event(QEvent *event)
{
    // The save QSettings asks of itself after a change: the owner saves.
    if (event->type() == QEvent::UpdateRequest)
        return true;
    return QSettings::event(event);
}
