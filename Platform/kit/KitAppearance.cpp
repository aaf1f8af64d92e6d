/*
 * Keeps the appearance in variables of the process and announces a change through the signal of
 * one shared object.
 */
#include "kit/KitAppearance.h"

#include <QGuiApplication>
#include <QPalette>

#include <optional>

namespace {
bool g_dark = false;
// Empty until setSystemIsDark() is called; from then on the palette is not asked.
std::optional<bool> g_systemDark;
} // namespace

KitAppearance *KitAppearance::instance()
{
    static KitAppearance *appearance = new KitAppearance;
    return appearance;
}

bool KitAppearance::isDark()
{
    return g_dark;
}

void KitAppearance::setDark(bool dark)
{
    if (g_dark == dark)
        return;
    // Stored before the signal, so a slot that calls isDark() gets the new value.
    g_dark = dark;
    Q_EMIT instance()->darkChanged(dark);
}

bool KitAppearance::systemIsDark()
{
    if (g_systemDark)
        return *g_systemDark;
    if (!qGuiApp)
        return false;
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

void KitAppearance::setSystemIsDark(bool dark)
{
    g_systemDark = dark;
}
