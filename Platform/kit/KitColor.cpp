/*
 * Answers for a colour from its list of representations. Reading components uses the one for scale
 * 1, painting the one for the device's pixel ratio, while the opacity check looks at them all. An
 * empty list is the null colour, which the methods here sort out before they pick a
 * representation.
 */
#include "kit/KitColor.h"

#include <QBrush>
#include <QPaintDevice>
#include <QPainter>

bool KitColor::Representation::isOpaque() const
{
    if (isPattern())
        return !pattern.hasAlphaChannel();
    return rgba[3] >= 1.0;
}

QBrush KitColor::Representation::brush() const
{
    if (isPattern())
        return QBrush(pattern);
    return QBrush(QColor::fromRgbF(float(rgba[0]), float(rgba[1]), float(rgba[2]), float(rgba[3])));
}

KitColor::KitColor(const QColor &color)
{
    if (!color.isValid())
        return;
    const QColor rgb = color.toRgb();
    Representation rep;
    rep.rgba = {rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF()};
    m_reps.append(rep);
}

KitColor::KitColor(QList<Representation> representations)
    : m_reps(std::move(representations))
{
}

KitColor KitColor::fromComponents(double red, double green, double blue, double alpha)
{
    Representation rep;
    rep.rgba = {red, green, blue, alpha};
    return KitColor(QList<Representation>{rep});
}

// The reference points into this colour's own list, so it must not outlive the colour.
const KitColor::Representation &KitColor::bestRepresentationForProposedScale(double scale) const
{
    // Release builds usually drop this check, so callers must test isNull() first: an empty list
    // has no last entry to return.
    Q_ASSERT(!m_reps.isEmpty());
    const Representation *best = nullptr;
    // With scales 1, 2 and 3, a proposed 2.5 gives 2, and 0.5 gives 3 because none fits. The list
    // should be in rising order: a fitting entry behind one that is too large is not reached.
    for (const Representation &rep : m_reps) {
        if (rep.scale > scale)
            break;
        best = &rep;
    }
    return best ? *best : m_reps.last();
}

QColor KitColor::toQColor() const
{
    if (isNull())
        return QColor();
    const auto c = components();
    return QColor::fromRgbF(float(c[0]), float(c[1]), float(c[2]), float(c[3]));
}

std::array<double, 4> KitColor::components() const
{
    if (isNull())
        return {0, 0, 0, 0};
    const Representation &rep = bestRepresentationForProposedScale(1);
    // A pattern reports alpha 1 even when its image has transparent parts; isOpaque() is the one
    // that looks at the image.
    if (rep.isPattern())
        return {0, 0, 0, 1};
    return rep.rgba;
}

bool KitColor::isOpaque() const
{
    if (isNull())
        return false;
    // The scale of the target is not known here, so one translucent representation is enough for
    // false.
    for (const Representation &rep : m_reps) {
        if (!rep.isOpaque())
            return false;
    }
    return true;
}

QBrush KitColor::brushForPainter(const QPainter &painter) const
{
    if (isNull())
        return QBrush();
    const double scale = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    return bestRepresentationForProposedScale(scale).brush();
}

void KitColor::fillRect(QPainter &painter, const QRectF &rect) const
{
    if (!isNull())
        painter.fillRect(rect, brushForPainter(painter));
}

bool KitColor::sameAs(const KitColor &other) const
{
    if (m_reps.size() != other.m_reps.size())
        return false;
    for (qsizetype i = 0; i < m_reps.size(); ++i) {
        const Representation &a = m_reps[i];
        const Representation &b = other.m_reps[i];
        // Numbers are compared exactly and in list order: the same representations in another
        // order count as different.
        if (a.scale != b.scale || a.rgba != b.rgba || a.pattern != b.pattern)
            return false;
    }
    return true;
}
