#pragma once

#include <QObject>

// The light or dark appearance that touch-style views are drawn in. One
// process-wide state: the shared services object decides it and sets it here;
// views and colour caches read it. Main thread only.
class KitAppearance : public QObject
{
    Q_OBJECT
public:
    static KitAppearance *instance();

    static bool isDark();
    // Emits darkChanged only when the value changes.
    static void setDark(bool dark);

    // What the desktop itself prefers, for the few views that follow the
    // system directly. Until a platform layer sets it, it is read from the
    // lightness of the application palette.
    static bool systemIsDark();
    static void setSystemIsDark(bool dark);

Q_SIGNALS:
    void darkChanged(bool dark);

private:
    KitAppearance() = default;
};
