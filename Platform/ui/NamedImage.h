#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// Images of the program's resources (":/images/") for desktop widgets, looked
// up by name: "name" or "name.svg"/"name.png"; an SVG is preferred over a
// PNG. While the dark appearance is in force (UiAppearance) the variant
// "name-dark" is taken where there is one.
class NamedImage
{
public:
    // A null pixmap for an unknown name.
    static QPixmap pixmap(const QString &name);
    // An icon with a dark variant draws the variant of the appearance in
    // force whenever it is drawn.
    static QIcon icon(const QString &name);
    // The resource path the name resolves to in the light or dark appearance;
    // empty for an unknown name.
    static QString resourcePath(const QString &name, bool dark);
};
