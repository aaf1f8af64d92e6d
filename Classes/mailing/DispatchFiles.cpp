#include "mailing/DispatchFiles.h"

#include "core/FileUtils.h"
#include "core/GlobalLoc.h"
#include "core/StoredFormats.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

namespace {

// Pool entries are limited in size already; this only keeps a damaged file
// from taking the memory of the program.
constexpr int decodeLimitMegabytes = 256;

std::optional<MailMessage::Attachment> poolEntry(const QString &folder, const QString &setting, qint64 number,
                                                 QStringList &warnings)
{
    const QString original = StoredFormats::getUserDefaultsString(QStringLiteral("%1%2").arg(setting).arg(number));
    const QString suffix = QFileInfo(original).suffix().toLower();
    const QString path =
        FileUtils::dataFilePath(QStringLiteral("%1/file%2%3").arg(folder).arg(number).arg(suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix));
    if (original.isEmpty() || !QFileInfo(path).isFile()) {
        warnings << QStringLiteral("%1: %2 (%3)")
                        .arg(GlobalLoc::localized(QStringLiteral("mailing-file-missing")),
                             original.isEmpty() ? QString::number(number) : original, folder);
        return std::nullopt;
    }
    return MailMessage::Attachment{path, original};
}

} // namespace

QList<qint64> DispatchFiles::poolNumbers(const QString &entries)
{
    QList<qint64> out;
    for (const QString &item : entries.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (item.size() <= 2)
            continue;
        bool ok = false;
        const qint64 number = item.mid(1, item.size() - 2).toLongLong(&ok);
        if (ok)
            out << number;
    }
    return out;
}

DispatchFiles DispatchFiles::collect(const QString &attach, const QString &photos)
{
    DispatchFiles files;
    for (const qint64 number : poolNumbers(photos)) {
        if (auto entry = poolEntry(QStringLiteral("import"), QStringLiteral("import-original"), number, files.warnings))
            files.photos << *entry;
    }
    for (const qint64 number : poolNumbers(attach)) {
        if (auto entry = poolEntry(QStringLiteral("attach"), QStringLiteral("attach-original"), number, files.warnings))
            files.attachments << *entry;
    }
    return files;
}

void DispatchFiles::scalePhotosInto(const QString &folder, qint64 sizePhoto)
{
    QDir().mkpath(folder);
    QList<MailMessage::Attachment> scaled;
    for (qsizetype i = 0; i < photos.size(); ++i) {
        const MailMessage::Attachment &photo = photos.at(i);
        QImageReader::setAllocationLimit(decodeLimitMegabytes);
        QImageReader reader(photo.path);
        QImage image = reader.read();
        if (image.isNull()) {
            warnings << QStringLiteral("%1: %2").arg(GlobalLoc::localized(QStringLiteral("mailing-file-missing")), photo.fileName);
            continue;
        }
        if (sizePhoto > 0 && sizePhoto < 100) {
            const auto scaledSide = [sizePhoto](int side) { return std::max(1, int(std::lround(side * double(sizePhoto) / 100.0))); };
            image = image.scaled(scaledSide(image.width()), scaledSide(image.height()), Qt::KeepAspectRatio,
                                 Qt::SmoothTransformation);
        }
        // The name the mail program shows is the original one.
        const QString base = QFileInfo(photo.fileName).completeBaseName();
        const QString path = QDir(folder).filePath(
            QStringLiteral("%1-%2.png").arg(i + 1).arg(base.isEmpty() ? QStringLiteral("photo") : base));
        if (!image.save(path, "PNG")) {
            warnings << QStringLiteral("%1: %2").arg(GlobalLoc::localized(QStringLiteral("mailing-file-missing")), photo.fileName);
            continue;
        }
        scaled << MailMessage::Attachment{path, QFileInfo(path).fileName()};
    }
    photos = scaled;
}
