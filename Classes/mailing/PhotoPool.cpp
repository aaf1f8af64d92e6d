/*
 * Keeps the shared photo entries in two places that must agree: files in the data folder and keys
 * in the settings. The number from nextNumber names both, so it has to be taken first; once the
 * files are written under dataPathFor and thumbnailPathFor and addEntry has stored the file name,
 * the path functions that take only a number lead to the same files. The image functions turn a
 * file into a decoded picture or encoded bytes without touching the settings.
 */
#include "mailing/PhotoPool.h"

#include "core/FileUtils.h"
#include "core/StoredFormats.h"
#include "foundation/AtomicFile.h"
#include "foundation/Defaults.h"
#include "mailing/MailingFormats.h"
#include "ui/ImageScaling.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

namespace {

const QString allKey = QStringLiteral("import-all");
const QString counterKey = QStringLiteral("countImportFiles");
const QString folder = QStringLiteral("import");

QString key(const char *prefix, qint64 number)
{
    return QString::fromLatin1(prefix) + QString::number(number);
}

} // namespace

QList<qint64> PhotoPool::numbers()
{
    return MailingFormats::numbersFromString(Defaults::string(allKey));
}

QString PhotoPool::fileName(qint64 number)
{
    return Defaults::string(key("import-original", number));
}

QString PhotoPool::extension(qint64 number)
{
    return QFileInfo(fileName(number)).suffix().toLower();
}

QString PhotoPool::dataPathFor(qint64 number, const QString &extension)
{
    return FileUtils::dataFilePath(folder + QStringLiteral("/file%1.%2").arg(number).arg(extension));
}

QString PhotoPool::thumbnailPathFor(qint64 number, const QString &extension)
{
    return FileUtils::dataFilePath(folder + QStringLiteral("/file%1s.%2").arg(number).arg(extension));
}

QString PhotoPool::dataPath(qint64 number)
{
    return dataPathFor(number, extension(number));
}

QString PhotoPool::thumbnailPath(qint64 number)
{
    return thumbnailPathFor(number, extension(number));
}

qint64 PhotoPool::nextNumber()
{
    FileUtils::createDirectory(folder);
    return StoredFormats::increaseCounter(counterKey);
}

void PhotoPool::addEntry(qint64 number, const QString &fileName, qint64 bytes)
{
    Defaults::setString(key("import-original", number), fileName);
    Defaults::setInteger(key("import-bytes", number), bytes);
    QList<qint64> all = numbers();
    all.append(number);
    Defaults::setString(allKey, MailingFormats::numbersString(all));
    Defaults::synchronize();
}

void PhotoPool::deleteEntry(qint64 number)
{
    // The files go before the keys: their paths take the extension from import-original, which can
    // no longer be read once that key is removed.
    QFile::remove(dataPath(number));
    QFile::remove(thumbnailPath(number));
    QList<qint64> all = numbers();
    all.removeAll(number);
    Defaults::setString(allKey, MailingFormats::numbersString(all));
    Defaults::remove(key("import-original", number));
    Defaults::remove(key("import-bytes", number));
    Defaults::synchronize();
}

// On failure error is set, while data may already hold the file's bytes, so callers have to go by
// error and not by data.
PhotoPool::Decoded PhotoPool::readImage(const QString &path)
{
    Decoded decoded;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        decoded.error = file.errorString();
        return decoded;
    }
    if (file.size() > maxFileBytes) {
        decoded.error = QStringLiteral("file too large");
        return decoded;
    }
    decoded.data = file.readAll();
    QBuffer buffer(&decoded.data);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    // The product is taken in 64 bits, as 50000 x 50000 does not fit an int. 8000 x 5000 is
    // exactly the limit and still decoded; a format that reports no size beforehand skips this
    // test.
    if (size.isValid() && qint64(size.width()) * size.height() > maxPixels) {
        decoded.error = QStringLiteral("image too large");
        return decoded;
    }
    decoded.image = reader.read();
    if (decoded.image.isNull())
        decoded.error = reader.errorString();
    return decoded;
}

QByteArray PhotoPool::thumbnailData(const QImage &image, const QString &extension)
{
    const QImage thumbnail = ImageScaling::smoothScaled(image, QSize(94, 74), Qt::KeepAspectRatio);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    // Writer format names are lower case, so the extension has to be as well to match.
    const QByteArray format = extension.toLatin1();
    QImageWriter writer(&buffer, QImageWriter::supportedImageFormats().contains(format) ? format : QByteArray("png"));
    writer.write(thumbnail);
    return data;
}

QByteArray PhotoPool::pngData(const QImage &image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

std::optional<QString> PhotoPool::writeFile(const QString &path, const QByteArray &data)
{
    QString error;
    if (!AtomicFile::writeFile(path, data, &error))
        return error;
    return std::nullopt;
}
