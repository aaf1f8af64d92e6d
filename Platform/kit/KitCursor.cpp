/*
 * Swaps the pointer for a blank override cursor and puts it back at the first mouse move seen by
 * an application-wide event filter. One shared flag pairs each override with one restore, so
 * repeated hide calls don't stack up.
 */
#include "kit/KitCursor.h"

#include <QApplication>
#include <QEvent>
#include <QObject>

namespace {
class Restorer : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseMove)
            restore();
        return QObject::eventFilter(watched, event);
    }
    void restore()
    {
        if (!active)
            return;
        active = false;
        qApp->removeEventFilter(this);
        QApplication::restoreOverrideCursor();
    }
    bool active = false;
};

Restorer &restorer()
{
    static Restorer *r = new Restorer;
    return *r;
}
} // namespace

void KitCursor::hideUntilMouseMoves()
{
    Restorer &r = restorer();
    // Override cursors form a stack in Qt.
    if (r.active || !qApp)
        return;
    r.active = true;
    QApplication::setOverrideCursor(Qt::BlankCursor);
    qApp->installEventFilter(&r);
}

bool KitCursor::isHidden()
{
    return restorer().active;
}
