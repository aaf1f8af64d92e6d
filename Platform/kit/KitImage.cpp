/*
 * Turns a name into an image from the program's resources and remembers the result for the whole
 * process. The appearance is part of the cache key, so light and dark results for one name don't
 * mix.
 */
#include "kit/KitImage.h"

#include "kit/KitAppearance.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>

namespace {
QHash<QString, QImage> &cache()
{
    static QHash<QString, QImage> images;
    return images;
}

QImage load(const QString &path)
{
    QImageReader reader(path);
    if (path.endsWith(QLatin1String(".svg"))) {
        const QSize size = reader.size();
        if (size.isValid())
            reader.setScaledSize(size * 2);
        QImage image = reader.read();
        // A 20x20 SVG is read as 40x40 pixels, and the ratio of 2 makes it count as 20x20 points
        // again.
        image.setDevicePixelRatio(2);
        return image;
    }
    return reader.read();
}

QImage lookup(const QString &stem)
{
    for (const char *ext : {".svg", ".png"}) {
        const QString path = QStringLiteral(":/images/") + stem + QLatin1String(ext);
        if (QFile::exists(path))
            return load(path);
    }
    return QImage();
}
} // namespace

QImage KitImage::named(const QString &name)
{
    if (name.isEmpty())
        return QImage();
    const bool dark = KitAppearance::isDark();
    const QString key = (dark ? QStringLiteral("d:") : QStringLiteral("l:")) + name;
    auto it = cache().constFind(key);
    if (it != cache().constEnd())
        return *it;

    QString stem = name;
    const QString suffix = QFileInfo(name).suffix().toLower();
    // Only these two suffixes are cut, so "switchOff.png" becomes "switchOff" while another dotted
    // name stays whole.
    if (suffix == QLatin1String("png") || suffix == QLatin1String("svg"))
        stem.chop(suffix.size() + 1);
    QImage image;
    if (dark)
        image = lookup(stem + QStringLiteral("-dark"));
    if (image.isNull())
        image = lookup(stem);
    // A null image is stored too, so a missing name is searched for once per appearance until the
    // cache is cleared.
    cache().insert(key, image);
    return image;
}

void KitImage::clearCache()
{
    cache().clear();
}
