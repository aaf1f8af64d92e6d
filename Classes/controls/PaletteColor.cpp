/*
 * Builds colour values from components, Qt colours or images, paints with them, and serves the
 * named colours from a static table that fills on demand. Each named getter goes through named(),
 * which picks the light or dark slot, has make() compute the colour on first use, and hands out a
 * copy. The appearance itself lives in KitAppearance, so it is asked at each call and the table
 * never has to be cleared when it changes.
 */
#include "controls/PaletteColor.h"

#include "kit/KitAppearance.h"

#include <QBrush>
#include <QColorSpace>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>

#include <optional>

namespace {

// One cache slot per named colour and appearance; the colours marked
// "follows dark" differ between the two.
enum Slot {
    // New colours go before SlotCount, which has to stay last because it sizes both rows of
    // g_slots.
    Black, DarkGray, LightGray, White, Gray, Red, Green, Blue, Yellow, Clear,
    SystemRed, SystemBlue, SystemGray, SystemGray2, SystemGray3, SystemGray4, SystemGray5,
    SystemGray5Light, SystemGray6, SystemPink, LightText, SlotCount
};

// The first index is 0 for light and 1 for dark. An empty optional means the colour has not been
// made yet.
std::optional<PaletteColor> g_slots[2][SlotCount];

// Has to agree with make(): a slot whose value there depends on dark but which is missing here
// would keep its light variant in a dark appearance.
bool followsDark(int slot)
{
    switch (slot) {
    case SystemRed:
    case SystemBlue:
    case SystemGray:
    case SystemGray2:
    case SystemGray3:
    case SystemGray4:
    case SystemGray5:
    case SystemGray6:
    case SystemPink:
        return true;
    default:
        return false;
    }
}

// Takes channels from 0 to 255 and gives an opaque colour: 142 becomes 142 / 255, about 0.557.
PaletteColor rgb255(int r, int g, int b)
{
    return PaletteColor::colorWithRed(PaletteColor::floatColor(r), PaletteColor::floatColor(g),
                                      PaletteColor::floatColor(b), 1);
}

// The desktop's named and system colours. Linux has no system palette of
// these, so they are fixed values in a light and a dark variant.
PaletteColor make(int slot, bool dark)
{
    switch (slot) {
    case Black:
        return PaletteColor::colorWithWhite(0, 1);
    case DarkGray:
        return PaletteColor::colorWithWhite(1.0 / 3.0, 1);
    case LightGray:
        return PaletteColor::colorWithWhite(2.0 / 3.0, 1);
    case White:
        return PaletteColor::colorWithWhite(1, 1);
    case Gray:
        return rgb255(142, 142, 147);
    case Red:
        // The same value as the light SystemRed, but kept in a dark appearance too; Blue relates
        // to SystemBlue in the same way.
        return rgb255(255, 59, 48);
    case Green:
        return PaletteColor::colorWithRed(0, 1, 0, 1);
    case Blue:
        return rgb255(0, 122, 255);
    case Yellow:
        return PaletteColor::colorWithRed(1, 1, 0, 1);
    case Clear:
        return PaletteColor::colorWithWhite(0, 0);
    case SystemRed:
        return dark ? rgb255(255, 69, 58) : rgb255(255, 59, 48);
    case SystemBlue:
        return dark ? rgb255(10, 132, 255) : rgb255(0, 122, 255);
    case SystemGray:
        // One value for both appearances, so the light and dark slots of this colour hold equal
        // copies.
        return PaletteColor::colorWithRed(0.55686, 0.55686, 0.57647, 1);
    case SystemGray2:
        return dark ? PaletteColor::colorWithRed(0.3882, 0.3882, 0.4, 1) : rgb255(174, 174, 178);
    case SystemGray3:
        return dark ? rgb255(72, 72, 74) : rgb255(199, 199, 204);
    case SystemGray4:
        return dark ? PaletteColor::colorWithRed(0.2275, 0.2275, 0.2353, 1) : rgb255(209, 209, 214);
    case SystemGray5:
        return dark ? PaletteColor::colorWithRed(0.1725, 0.1725, 0.1804, 1) : rgb255(229, 229, 234);
    case SystemGray5Light:
        return rgb255(229, 229, 234);
    case SystemGray6:
        return dark ? PaletteColor::colorWithRed(0.1098, 0.1098, 0.11764, 1) : rgb255(242, 242, 247);
    case SystemPink:
        return dark ? rgb255(255, 55, 95) : rgb255(255, 45, 85);
    case LightText:
        return PaletteColor::colorWithWhite(1, 0.6);
    }
    // Reached only for a number without a case of its own, such as SlotCount; the result is a
    // default-constructed colour.
    return PaletteColor();
}

// While KitAppearance::isDark() is true, SystemRed is read from g_slots[1] and gives 255, 69, 58;
// Black does not follow the appearance and still comes from g_slots[0]. The result is returned by
// value, so a caller's colour is independent of the table.
PaletteColor named(int slot)
{
    // Colours that do not follow the appearance share the light slot.
    const bool dark = followsDark(slot) && KitAppearance::isDark();
    std::optional<PaletteColor> &cached = g_slots[dark ? 1 : 0][slot];
    if (!cached)
        cached = make(slot, dark);
    return *cached;
}
} // namespace

PaletteColor PaletteColor::colorWithRed(double red, double green, double blue, double alpha)
{
    return PaletteColor(KitColor::fromComponents(red, green, blue, alpha));
}

PaletteColor PaletteColor::colorWithWhite(double white, double alpha)
{
    return PaletteColor(KitColor::fromComponents(white, white, white, alpha));
}

PaletteColor PaletteColor::colorWithHue(double hue, double saturation, double brightness, double alpha)
{
    // QColor::fromHsvF() answers values out of range with an invalid colour, so each one is
    // clamped first. A hue of 1.2 therefore becomes 1 and does not wrap round the colour circle to
    // 0.2.
    const QColor hsv = QColor::fromHsvF(float(std::clamp(hue, 0.0, 1.0)), float(std::clamp(saturation, 0.0, 1.0)),
                                        float(std::clamp(brightness, 0.0, 1.0)), float(std::clamp(alpha, 0.0, 1.0)));
    return colorWithNSColor(hsv);
}

PaletteColor PaletteColor::colorWithNSColor(const QColor &color)
{
    return PaletteColor(KitColor(color));
}

PaletteColor PaletteColor::colorWithCGColor(const QColor &color)
{
    return PaletteColor(KitColor(color));
}

// Goes through the list version, so a null image is dropped there and leaves no representation.
PaletteColor PaletteColor::colorWithPatternImage(const QImage &image)
{
    return colorWithPatternImage(QList<QImage>{image});
}

PaletteColor PaletteColor::colorWithPatternImage(const QList<QImage> &images)
{
    QList<Representation> reps;
    for (const QImage &image : images) {
        // Null images are skipped, so there can be fewer representations than images, or none at
        // all.
        if (image.isNull())
            continue;
        Representation rep;
        rep.pattern = image;
        // An image 40 pixels wide with a device pixel ratio of 2 gets scale 2, which in Qt's terms
        // makes it 20 units wide.
        rep.scale = image.devicePixelRatio();
        reps.append(rep);
    }
    return PaletteColor(KitColor(reps));
}

void PaletteColor::darkMode(bool dark)
{
    // Switches the appearance for everything that asks KitAppearance, not only for this class.
    // Cached colours stay valid, because each appearance has its own row of slots.
    KitAppearance::setDark(dark);
}

bool PaletteColor::isDarkMode()
{
    return KitAppearance::isDark();
}

PaletteColor PaletteColor::blackColor() { return named(Black); }
PaletteColor PaletteColor::darkGrayColor() { return named(DarkGray); }
PaletteColor PaletteColor::lightGrayColor() { return named(LightGray); }
PaletteColor PaletteColor::whiteColor() { return named(White); }
PaletteColor PaletteColor::grayColor() { return named(Gray); }
PaletteColor PaletteColor::redColor() { return named(Red); }
PaletteColor PaletteColor::greenColor() { return named(Green); }
PaletteColor PaletteColor::blueColor() { return named(Blue); }
PaletteColor PaletteColor::yellowColor() { return named(Yellow); }
PaletteColor PaletteColor::clearColor() { return named(Clear); }
PaletteColor PaletteColor::systemRedColor() { return named(SystemRed); }
PaletteColor PaletteColor::systemBlueColor() { return named(SystemBlue); }
PaletteColor PaletteColor::systemGrayColor() { return named(SystemGray); }
PaletteColor PaletteColor::systemGray2Color() { return named(SystemGray2); }
PaletteColor PaletteColor::systemGray3Color() { return named(SystemGray3); }
PaletteColor PaletteColor::systemGray4Color() { return named(SystemGray4); }
PaletteColor PaletteColor::systemGray5Color() { return named(SystemGray5); }
PaletteColor PaletteColor::systemGray5ColorLight() { return named(SystemGray5Light); }
PaletteColor PaletteColor::systemGray6Color() { return named(SystemGray6); }
PaletteColor PaletteColor::systemPinkColor() { return named(SystemPink); }
PaletteColor PaletteColor::lightTextColor() { return named(LightText); }

// Replaces the alpha and does not multiply it: lightTextColor(), made with alpha 0.6, gives alpha
// 0.5 when asked for 0.5. A null colour stays null.
PaletteColor PaletteColor::colorWithAlphaComponent(double alpha) const
{
    if (isNull())
        return PaletteColor();
    const auto c = components();
    return colorWithRed(c[0], c[1], c[2], alpha);
}

void PaletteColor::set(QPainter &painter) const
{
    setFill(painter);
    setStroke(painter);
}

void PaletteColor::setFill(QPainter &painter) const
{
    // A null colour leaves the painter's brush as it was, so the previous fill stays in force.
    if (!isNull())
        painter.setBrush(brushForPainter(painter));
}

void PaletteColor::setStroke(QPainter &painter) const
{
    if (isNull())
        return;
    // Starts from the painter's current pen and swaps only its brush, so width, dash style, caps
    // and joins survive. Building a new pen from the colour would reset them.
    QPen pen = painter.pen();
    pen.setBrush(brushForPainter(painter));
    painter.setPen(pen);
}

QString PaletteColor::description() const
{
    QStringList parts;
    // %g prints up to six significant digits, so a component of 2/3 appears as 0.666667.
    for (double v : components())
        parts.append(QString::asprintf("%g", v));
    // The name is that of sRGB itself and is not asked of the colour. The address in the text
    // belongs to this object, so two equal colours still give different descriptions.
    const QString space = QColorSpace(QColorSpace::SRgb).description();
    return QStringLiteral("<PaletteColor: %1; colorSpace = %2; components = {%3}>")
        .arg(QString::asprintf("%p", static_cast<const void *>(this)), space,
             parts.join(QStringLiteral(", ")));
}

// A null colour equals nothing, not even another null one, so test for null with isNull().
// Components are compared here without a tolerance.
bool PaletteColor::isEqual(const PaletteColor &other) const
{
    if (isNull() || other.isNull())
        return false;
    return components() == other.components();
}
