#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

// The stored text forms of points, sizes and frames: "{x, y}", "{w, h}" and
// "{{x, y}, {w, h}}", numbers written in the shortest form ("220", "12.5").
// Reading is lenient, as stored texts may come from older versions: the
// numbers are taken in order and missing ones read 0; a text without numbers
// gives zero values.
class GeometryText
{
public:
    static QString stringFromPoint(const QPointF &point);
    static QString stringFromSize(const QSizeF &size);
    static QString stringFromRect(const QRectF &rect);

    static QPointF pointFromString(const QString &text);
    static QSizeF sizeFromString(const QString &text);
    static QRectF rectFromString(const QString &text);

private:
    static QString number(double value);
    static QList<double> numbers(const QString &text, int count);
};
