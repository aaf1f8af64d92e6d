#include "ui/NamedImage.h"

#include "ui/UiAppearance.h"

#include <QFile>

namespace {

QString existingPath(const QString &stem)
{
    for (const char *extension : {".svg", ".png"}) {
        const QString path = QStringLiteral(":/images/") + stem + QLatin1String(extension);
        if (QFile::exists(path))
            return path;
    }
    return {};
}

} // namespace

QString NamedImage::resourcePath(const QString &name, bool dark)
{
    QString stem = name;
    if (stem.endsWith(QLatin1String(".svg")) || stem.endsWith(QLatin1String(".png")))
        stem.chop(4);
    if (stem.isEmpty() || stem.contains(QLatin1Char('/')))
        return {};
    if (dark) {
        const QString darkPath = existingPath(stem + QStringLiteral("-dark"));
        if (!darkPath.isEmpty())
            return darkPath;
    }
    return existingPath(stem);
}

QPixmap NamedImage::pixmap(const QString &name)
{
    const QString path = resourcePath(name, UiAppearance::instance()->isDark());
    return path.isEmpty() ? QPixmap() : QPixmap(path);
}

QIcon NamedImage::icon(const QString &name)
{
    const QString path = resourcePath(name, UiAppearance::instance()->isDark());
    return path.isEmpty() ? QIcon() : QIcon(path);
}
