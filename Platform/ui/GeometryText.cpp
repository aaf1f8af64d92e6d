/*
 * Writes numbers into braces and reads them back by picking the numbers out of the text, with
 * braces and commas ignored. The three readers rely on numbers returning exactly the count asked
 * for, since they index the list unchecked.
 */
#include "ui/GeometryText.h"

#include <QRegularExpression>

QString GeometryText::number(double value)
{
    // Shortest round-trip form, and never "-0".
    if (value == 0)
        return QStringLiteral("0");
    // Trailing zeros are dropped, and large values get an exponent (1e15 gives "1e+15"), which
    // numbers accepts.
    return QString::number(value, 'g', 15);
}

QList<double> GeometryText::numbers(const QString &text, int count)
{
    static const QRegularExpression numberPattern(
        QStringLiteral("[-+]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][-+]?\\d+)?"));
    QList<double> values;
    auto it = numberPattern.globalMatch(text);
    while (it.hasNext() && values.size() < count)
        values.append(it.next().captured().toDouble());
    // Reading "{10, 20}" as a rect gives 10, 20, 0, 0: a position with no size.
    while (values.size() < count)
        values.append(0);
    return values;
}

QString GeometryText::stringFromPoint(const QPointF &point)
{
    return QStringLiteral("{%1, %2}").arg(number(point.x()), number(point.y()));
}

QString GeometryText::stringFromSize(const QSizeF &size)
{
    return QStringLiteral("{%1, %2}").arg(number(size.width()), number(size.height()));
}

QString GeometryText::stringFromRect(const QRectF &rect)
{
    return QStringLiteral("{%1, %2}").arg(stringFromPoint(rect.topLeft()), stringFromSize(rect.size()));
}

QPointF GeometryText::pointFromString(const QString &text)
{
    const QList<double> v = numbers(text, 2);
    return QPointF(v[0], v[1]);
}

QSizeF GeometryText::sizeFromString(const QString &text)
{
    const QList<double> v = numbers(text, 2);
    return QSizeF(v[0], v[1]);
}

QRectF GeometryText::rectFromString(const QString &text)
{
    const QList<double> v = numbers(text, 4);
    return QRectF(v[0], v[1], v[2], v[3]);
}
