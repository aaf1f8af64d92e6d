/*
 * Keeps one table from window to controller, filled by attachToWindow and read by controllerOf,
 * and supplies the hooks' defaults. An entry ends with either side: the controller's destructor
 * erases its entries, and the window's destroyed signal removes its key.
 */
#include "controls/SSWindowController.h"

#include <QHash>
#include <QWidget>

namespace {

// Windows are main-thread objects, and so is this table.
QHash<const QWidget *, SSWindowController *> &controllers()
{
    static QHash<const QWidget *, SSWindowController *> table;
    return table;
}

} // namespace

SSWindowController::~SSWindowController()
{
    auto &table = controllers();
    // One controller may be attached to several windows, so the whole table is walked. erase()
    // returns the next entry, so only the other branch advances.
    for (auto it = table.begin(); it != table.end();) {
        if (it.value() == this)
            it = table.erase(it);
        else
            ++it;
    }
}

std::optional<bool> SSWindowController::windowShouldClose(QObject *)
{
    return std::nullopt;
}

bool SSWindowController::resetWindowPos()
{
    return false;
}

void SSWindowController::mouseDown(QMouseEvent *) {}

void SSWindowController::mouseUp(QMouseEvent *) {}

void SSWindowController::mouseDragged(QMouseEvent *) {}

bool SSWindowController::handleEscape()
{
    return false;
}

SSWindowController *SSWindowController::controllerOf(const QWidget *window)
{
    return window ? controllers().value(window, nullptr) : nullptr;
}

void SSWindowController::attachToWindow(QWidget *window)
{
    if (!window)
        return;
    // Attaching over an existing entry replaces the controller; the connection made for that entry
    // still removes it.
    const bool known = controllers().contains(window);
    controllers().insert(window, this);
    if (!known) {
        QObject::connect(window, &QObject::destroyed, [window] { controllers().remove(window); });
    }
}
