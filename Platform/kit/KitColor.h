#pragma once

#include <QColor>
#include <QImage>
#include <QList>

#include <array>

class QPainter;
class QBrush;

// The colour value of the touch-style views. A colour holds one or more
// representations, each a plain colour (components 0 to 1, sRGB) or a
// pattern image, with the scale it is meant for; drawing picks the one that
// suits the scale of the target. A default-constructed colour is "no colour":
// views given it draw no background.
class KitColor
{
public:
    struct Representation
    {
        std::array<double, 4> rgba{0, 0, 0, 1};
        QImage pattern;
        double scale = 1;

        bool isPattern() const { return !pattern.isNull(); }
        bool isOpaque() const;
        QBrush brush() const;
    };

    KitColor() = default;
    // A plain colour from a Qt colour (converted to sRGB); an invalid Qt
    // colour gives no colour.
    KitColor(const QColor &color); // NOLINT: implicit on purpose, views take Qt colours too
    explicit KitColor(QList<Representation> representations);

    static KitColor fromComponents(double red, double green, double blue, double alpha);

    bool isNull() const { return m_reps.isEmpty(); }
    const QList<Representation> &representations() const { return m_reps; }

    // The plain colour of the representation for scale 1 (invalid when null;
    // for a pattern, the pattern's average is not computed: black).
    QColor toQColor() const;
    // Components of the representation for scale 1: red, green, blue, alpha.
    std::array<double, 4> components() const;
    double alpha() const { return components()[3]; }

    // The last representation whose scale is not above the proposed one,
    // stopping at the first that is above; when even the first is above it,
    // the last of all.
    const Representation &bestRepresentationForProposedScale(double scale) const;
    bool isOpaque() const;

    // Brush for a painter, chosen by the painter's device pixel ratio.
    QBrush brushForPainter(const QPainter &painter) const;
    void fillRect(QPainter &painter, const QRectF &rect) const;

    // Same representations, component by component.
    bool sameAs(const KitColor &other) const;

private:
    QList<Representation> m_reps;
};
