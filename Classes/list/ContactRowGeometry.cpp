/*
 * Works out the fonts, sizes and frames of a contact row, a section header and the index strip by
 * plain arithmetic on the zoom step and the panel width. Sizes build on each other: photoSize
 * leads to textX, and the caller passes that result on to the name, comment and group name frames,
 * which take their width from nameWidth. Nothing is stored between calls, so they may come in any
 * order. A step out of range is clamped to the nearest end, either by clampedStep or by the length
 * of a table in byStep.
 */
#include "list/ContactRowGeometry.h"

#include <QtMath>

#include <algorithm>
#include <array>

namespace {

// The value for step s from a table of steps 1, 2, ...; the last entry
// holds for every step beyond it.
template <std::size_t N>
double byStep(qint64 s, const std::array<double, N> &values)
{
    // The table's length sets the upper limit, so a short table simply stops growing: with three
    // entries, step 7 is clamped to 3 and reads index 2.
    const std::size_t index = std::size_t(std::clamp<qint64>(s, 1, qint64(N)) - 1);
    return values[index];
}

} // namespace

qint64 ContactRowGeometry::clampedStep(qint64 s)
{
    return std::clamp<qint64>(s, 1, 9);
}

double ContactRowGeometry::rowHeight(qint64 s, bool contactAccess)
{
    if (!contactAccess)
        return 100;
    // One point more than contentHeight at each step, 26 against 25 at step 1 and 58 against 57 at
    // step 9.
    return s >= 9 ? 58 : 22 + 4 * double(clampedStep(s));
}

double ContactRowGeometry::headerHeight(qint64 s)
{
    return byStep(s, std::array<double, 4>{16, 18, 20, 22});
}

double ContactRowGeometry::contentHeight(qint64 s)
{
    return 4 * double(clampedStep(s)) + 21;
}

double ContactRowGeometry::nameFontSize(qint64 s)
{
    s = clampedStep(s);
    // Whole-number division adds an extra point from step 5 on: step 4 gives 16, step 5 gives 18.
    return double(s / 5 + 12 + s);
}

double ContactRowGeometry::commentFontSize(qint64 s)
{
    return double(clampedStep(s) + 9);
}

double ContactRowGeometry::groupNamesFontSize(qint64 s)
{
    return double((clampedStep(s) + 1) / 2 + 8);
}

double ContactRowGeometry::refusalFontSize(qint64 s)
{
    return clampedStep(s) >= 7 ? 11 : 10;
}

double ContactRowGeometry::headerFontSize(qint64 s)
{
    return byStep(s, std::array<double, 4>{15, 16, 17, 18});
}

double ContactRowGeometry::indexFontSize(qint64 s)
{
    return double(clampedStep(s) / 2 + 10);
}

double ContactRowGeometry::photoSize(qint64 s, bool rounded, bool highDensity)
{
    // A rounded photo is three points smaller, which leaves room for the ring around it. At step 5
    // the side is 41 square and 38 rounded, each a point more on a high-density screen.
    return 4 * double(clampedStep(s)) + (rounded ? 18 : 21) + (highDensity ? 1 : 0);
}

QSize ContactRowGeometry::photoPixels(qint64 s, bool rounded, bool highDensity)
{
    const int side = int(photoSize(s, rounded, highDensity) * (highDensity ? 2 : 1));
    return QSize(side, side);
}

double ContactRowGeometry::textX(qint64 s, bool rounded, bool photos, bool highDensity)
{
    if (!photos)
        return 10;
    // The 3 added for rounded photos makes up for their smaller side, so texts start at the same x
    // in both styles: at step 5 on a high-density screen 1 + 3 + 39 + 6 and 1 + 0 + 42 + 6 both
    // give 49.
    return double(clampedStep(s) / 3) + (rounded ? 3 : 0) + photoSize(s, rounded, highDensity) + 6;
}

double ContactRowGeometry::nameWidth(double W, double textX)
{
    return W - 16 - textX;
}

QRectF ContactRowGeometry::photoFrame(qint64 s, bool rounded, bool highDensity)
{
    const double p = photoSize(s, rounded, highDensity);
    return rounded ? QRectF(1, 1, p, p) : QRectF(0, 0, p, p);
}

double ContactRowGeometry::photoCornerRadius(qint64 s, bool rounded)
{
    // Half the content height, not half the photo's side: 20.5 at step 5, where half the side is
    // 19.
    return rounded ? (4 * double(clampedStep(s)) + 21) / 2 : 0;
}

QRectF ContactRowGeometry::ringFrame(qint64 s, bool rounded, bool highDensity)
{
    const double p = photoSize(s, rounded, highDensity);
    // Both variants keep the ring centred on the rounded photo at (1, 1), reaching 0.5 or 0.6
    // points beyond it on each side.
    return highDensity ? QRectF(0.5, 0.5, p + 1, p + 1) : QRectF(0.4, 0.4, p + 1.2, p + 1.2);
}

QRectF ContactRowGeometry::nameFrame(qint64 s, double W, double textX, bool hasComment)
{
    s = clampedStep(s);
    const double font = nameFontSize(s);
    if (!hasComment)
        return QRectF(textX, 0, nameWidth(W, textX), contentHeight(s));
    // Two points higher than the name alone would sit and the comment a
    // point lower, so that the name's descenders keep clear of the comment.
    return QRectF(textX, -5, nameWidth(W, textX), qFloor(5.5 * double(s / 2)) + 8 + font);
}

QRectF ContactRowGeometry::commentFrame(qint64 s, double W, double textX, bool hasComment)
{
    s = clampedStep(s);
    const double font = nameFontSize(s);
    // This frame overlaps the name's: at step 5 the comment starts at 1 + 18 = 19, while the name
    // frame runs from -5 to 32.
    const double y = hasComment ? double(s / 4) + font : font;
    return QRectF(textX, y, nameWidth(W, textX), double(s) + 13 + qFloor(4.5 * double(s / 2)));
}

QRectF ContactRowGeometry::mailingStateFrame(qint64 s, double W)
{
    // The offset and the side grow together, so the right edge stays 5 points inside W. Change
    // both tables or neither.
    const double x = W - byStep(s, std::array<double, 3>{15, 16, 17});
    const double side = byStep(s, std::array<double, 3>{10, 11, 12});
    const double y = byStep(s, std::array<double, 6>{-1, 0, 0, 2, 4, 5});
    return QRectF(x, y, side, side);
}

namespace {

double sourceX(qint64 s, double W)
{
    // Pairs with sourceSide: each entry is 4 more than the side for the same step, which holds the
    // right edge at W - 4.
    return W - byStep(s, std::array<double, 5>{12, 13, 14, 15, 16});
}

double sourceSide(qint64 s)
{
    return byStep(s, std::array<double, 5>{8, 9, 10, 11, 12});
}

} // namespace

QRectF ContactRowGeometry::colorBarFrame(qint64 s, double W, bool mailingReview)
{
    // In a review the bar moves down to make room for the mailing state mark. At step 3 that mark
    // covers 0 to 12 and the bar starts at 12 instead of 1.
    const double y = mailingReview ? byStep(s, std::array<double, 6>{8, 10, 12, 14, 14, 16})
                                   : (clampedStep(s) < 5 ? 1 : 2);
    return QRectF(sourceX(s, W), y, sourceSide(s), sourceSide(s));
}

QRectF ContactRowGeometry::sourceIconFrame(qint64 s, double W, bool mailingReview, bool colorShown,
                                           bool contactTypeIcon)
{
    // Only one of the two flags counts in each mode: colorShown in a review, contactTypeIcon
    // outside it, where it lifts the icon by a point up to step 4.
    double y = 0;
    if (mailingReview)
        y = colorShown ? byStep(s, std::array<double, 6>{16, 18, 21, 24, 26, 29})
                       : byStep(s, std::array<double, 6>{12, 14, 17, 20, 22, 24});
    else
        y = contactTypeIcon ? byStep(s, std::array<double, 6>{10, 11, 12, 13, 16, 17})
                            : byStep(s, std::array<double, 6>{11, 12, 13, 14, 16, 17});
    return QRectF(sourceX(s, W), y, sourceSide(s), sourceSide(s));
}

QRectF ContactRowGeometry::contactTypeIconFrame(qint64 s, double W, bool sourceIcon)
{
    const double x = W - byStep(s, std::array<double, 3>{13, 14, 16});
    // Width and height keep a ratio of 1.3 at each size.
    const double width = byStep(s, std::array<double, 3>{10.4, 11.7, 13});
    const double height = byStep(s, std::array<double, 3>{8, 9, 10});
    const double y = sourceIcon ? byStep(s, std::array<double, 6>{17, 20, 23, 25, 29, 31})
                                : byStep(s, std::array<double, 6>{15, 17, 21, 23, 27, 29});
    return QRectF(x, y, width, height);
}

QRectF ContactRowGeometry::groupNamesFrame(qint64 s, double W, double textX, const GroupNamesContext &context)
{
    s = clampedStep(s);
    const double height = double((s + 1) / 2) + 12;
    const double nameW = nameWidth(W, textX);
    // The widths taken off match the x offsets in switchFrame, so the label ends within a point of
    // the switch: at step 1 at W - 49, with the switch at W - 50.
    if (context.switchMode)
        return QRectF(textX, 0, nameW - byStep(s, std::array<double, 4>{33, 42, 50, 53}), height);
    // The label starts 70 points into the name's line, and its right end depends on what stands
    // there: W - 4 when free, W - 14 beside a source icon, W - 16 or W - 18 beside the color bar,
    // which takes precedence over the icon.
    double width = 0;
    if (context.colorShown)
        width = nameW - (s < 4 ? 70 : 72);
    else if ((context.manually == 0 || context.hasPhoneMail || !context.mailingReview) && !context.sourceIcon)
        width = nameW - 58;
    else
        width = nameW - 68;
    return QRectF(textX + 70, 0, width, height);
}

QRectF ContactRowGeometry::refusalFrame(qint64 s, double W)
{
    return QRectF(W - 97, 0, 100, contentHeight(s));
}

QRectF ContactRowGeometry::switchButtonFrame(qint64 s, double W)
{
    return QRectF(W - 69, 0, 70, contentHeight(s));
}

QSizeF ContactRowGeometry::switchSize(qint64 s)
{
    return QSizeF(byStep(s, std::array<double, 4>{38, 45, 52, 55}), byStep(s, std::array<double, 4>{22, 26, 30, 32}));
}

QRectF ContactRowGeometry::switchFrame(qint64 s, double W)
{
    const QSizeF size = switchSize(s);
    const double x = W - byStep(s, std::array<double, 4>{50, 59, 67, 70});
    // Centred in the content height and rounded up to a whole point: at step 5, (41 - 32) / 2 =
    // 4.5 becomes 5.
    return QRectF(x, qCeil((contentHeight(s) - size.height()) / 2), size.width(), size.height());
}

QRectF ContactRowGeometry::headerLabelFrame(qint64 s)
{
    // Top plus height equals headerHeight for the same step (16, 18, 20, 22), so the two have to
    // change together.
    switch (std::clamp<qint64>(s, 1, 4)) {
    case 1:
        return QRectF(7, 2, 310, 14);
    case 2:
        return QRectF(8, 3, 310, 15);
    case 3:
        return QRectF(9, 2, 310, 18);
    default:
        return QRectF(10, 2, 310, 20);
    }
}

QRectF ContactRowGeometry::indexLabelFrame(qint64 i, qint64 s)
{
    const double height = double(clampedStep(s)) + 24;
    return QRectF(0, double(i) * height, 32, height);
}
