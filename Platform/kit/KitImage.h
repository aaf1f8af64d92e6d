#pragma once

#include <QImage>
#include <QString>

// Named images of the program's resources (":/images/"), cached. A name may
// carry an extension ("switchOff.png") or not ("checkmarkAccessory"); SVG is
// preferred over PNG. In the dark appearance a variant "<name>-dark" is used
// when it exists. SVGs are rendered at twice their size for sharp drawing on
// any screen; the image's device pixel ratio says so.
class KitImage
{
public:
    static QImage named(const QString &name);
    // Forget every cached image, so the next lookups draw them again (after
    // an appearance change).
    static void clearCache();
};
