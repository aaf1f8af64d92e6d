/*
 * Resolves an image name to a resource path and makes a pixmap or an icon from it. A pixmap is
 * fixed to the appearance at the time of the call. An icon has both paths resolved at once; where
 * they differ, an engine holds both icons and asks UiAppearance at each call which one to use.
 */
#include "ui/NamedImage.h"

#include "ui/UiAppearance.h"

#include <QFile>
#include <QIconEngine>

namespace {

QString existingPath(const QString &stem)
{
    // The order is the preference: a PNG is only looked at when there is no SVG of that stem.
    for (const char *extension : {".svg", ".png"}) {
        const QString path = QStringLiteral(":/images/") + stem + QLatin1String(extension);
        if (QFile::exists(path))
            return path;
    }
    return {};
}

// An image with a dark variant is chosen when it is drawn, so buttons and
// toolbars made in one appearance show the other one's image after a switch
// without being made again.
class AppearanceIconEngine : public QIconEngine
{
public:
    AppearanceIconEngine(const QString &lightPath, const QString &darkPath)
        : m_light(lightPath)
        , m_dark(darkPath)
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        current().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return current().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return current().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return current().pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return current().availableSizes(mode, state);
    }
    bool isNull() override { return current().isNull(); }
    QString key() const override { return QStringLiteral("vendaro.appearance"); }
    // The copy holds both icons, so a cloned icon still follows the appearance.
    QIconEngine *clone() const override { return new AppearanceIconEngine(*this); }

private:
    const QIcon &current() const { return UiAppearance::instance()->isDark() ? m_dark : m_light; }

    QIcon m_light;
    QIcon m_dark;
};

} // namespace

QString NamedImage::resourcePath(const QString &name, bool dark)
{
    QString stem = name;
    // Both endings are four characters long. The ending does not bind the lookup: "gear.png"
    // becomes "gear" and still yields gear.svg if that exists.
    if (stem.endsWith(QLatin1String(".svg")) || stem.endsWith(QLatin1String(".png")))
        stem.chop(4);
    // A slash is refused, so a name cannot lead into a folder below ":/images/".
    if (stem.isEmpty() || stem.contains(QLatin1Char('/')))
        return {};
    if (dark) {
        // For "gear" this tries gear-dark.svg, then gear-dark.png, and only then the plain name; a
        // dark PNG therefore wins over a light SVG.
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
    const QString light = resourcePath(name, false);
    const QString dark = resourcePath(name, true);
    // Equal paths mean there is no dark variant, or no image at all, so nothing has to be chosen
    // at drawing time.
    if (light == dark)
        return light.isEmpty() ? QIcon() : QIcon(light);
    return QIcon(new AppearanceIconEngine(light, dark));
}
