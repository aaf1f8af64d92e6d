#pragma once

#include "kit/KitColor.h"

#include <QImage>
#include <QList>
#include <QString>

class QPainter;

// The program's colour value for touch-style views: immutable, convertible
// from and to Qt colours, with cached named colours. A family of greys and a
// pink follow the toolkit's appearance (KitAppearance, which darkMode() sets):
// each is made in the variant in force when asked for; colours already
// handed out never change.
//
// Qt colours take the place of both the window system's colours and the
// drawing system's colours here; all components end up in sRGB.
class PaletteColor : public KitColor
{
public:
    PaletteColor() = default;
    explicit PaletteColor(const KitColor &color)
        : KitColor(color)
    {
    }

    static PaletteColor colorWithRed(double red, double green, double blue, double alpha);
    static PaletteColor colorWithWhite(double white, double alpha);
    static PaletteColor colorWithHue(double hue, double saturation, double brightness, double alpha);
    // A null (invalid) colour gives a null palette colour.
    static PaletteColor colorWithNSColor(const QColor &color);
    static PaletteColor colorWithCGColor(const QColor &color);
    // One pattern representation per image, each at its image's scale.
    static PaletteColor colorWithPatternImage(const QImage &image);
    static PaletteColor colorWithPatternImage(const QList<QImage> &representations);

    static double floatColor(qint64 n) { return double(n) / 255.0; }
    static void darkMode(bool dark);
    static bool isDarkMode();

    static PaletteColor blackColor();
    static PaletteColor darkGrayColor();
    static PaletteColor lightGrayColor();
    static PaletteColor whiteColor();
    static PaletteColor grayColor();
    static PaletteColor redColor();
    static PaletteColor greenColor();
    static PaletteColor blueColor();
    static PaletteColor yellowColor();
    static PaletteColor clearColor();
    static PaletteColor systemRedColor();
    static PaletteColor systemBlueColor();
    static PaletteColor systemGrayColor();
    static PaletteColor systemGray2Color();
    static PaletteColor systemGray3Color();
    static PaletteColor systemGray4Color();
    static PaletteColor systemGray5Color();
    static PaletteColor systemGray5ColorLight();
    static PaletteColor systemGray6Color();
    static PaletteColor systemPinkColor();
    static PaletteColor lightTextColor();

    QColor CGColor() const { return toQColor(); }
    QColor NSColor() const { return toQColor(); }
    PaletteColor colorWithAlphaComponent(double alpha) const;
    // Makes the colour the painter's fill (brush) and stroke (pen) colour.
    void set(QPainter &painter) const;
    void setFill(QPainter &painter) const;
    void setStroke(QPainter &painter) const;
    QString description() const;

    // YES for another palette colour with the same colour; a Qt colour is
    // never equal to a palette colour.
    bool isEqual(const PaletteColor &other) const;
    bool isEqual(const QColor &) const { return false; }
};
