#include "mailing/DispatchFiles.h"

#include "foundation/PrivateFiles.h"

#include "core/GlobalLoc.h"
#include "mailing/AttachPool.h"
#include "mailing/MailingFormats.h"
#include "mailing/PhotoPool.h"
#include "mailing/PoolWindowController.h"
#include "ui/ImageScaling.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

namespace {

// Pool entries are limited in size already; this only keeps a damaged file
// from taking the memory of the program.
constexpr int decodeLimitMegabytes = 256;

// How a pool names and keeps its entries.
struct PoolAccess
{
    QString name;
    QList<qint64> (*numbers)();
    QString (*fileName)(qint64);
    QString (*path)(qint64);
};

// The pool's entries named by a mailing's list, as files to send.
QList<MailMessage::Attachment> poolEntries(const QString &entries, const PoolAccess &pool, QStringList &warnings)
{
    QList<MailMessage::Attachment> files;
    const QList<qint64> inPool = pool.numbers();
    for (const qint64 number : MailingFormats::numbersFromString(entries)) {
        const QString name = pool.fileName(number);
        const QString path = inPool.contains(number) ? pool.path(number) : QString();
        if (name.isEmpty() || path.isEmpty() || !QFileInfo(path).isFile()) {
            warnings << QStringLiteral("%1: %2 (%3)")
                            .arg(GlobalLoc::localized(QStringLiteral("mailing-file-missing")),
                                 name.isEmpty() ? QString::number(number) : name, pool.name);
            continue;
        }
        files << MailMessage::Attachment{path, name};
    }
    return files;
}

} // namespace

bool DispatchFiles::importRunning()
{
    return PoolWindowController::anyImportRunning();
}

DispatchFiles DispatchFiles::collect(const QString &attach, const QString &photos)
{
    DispatchFiles files;
    files.photos = poolEntries(photos, {QStringLiteral("import"), &PhotoPool::numbers, &PhotoPool::fileName, &PhotoPool::dataPath},
                               files.warnings);
    files.attachments = poolEntries(
        attach, {AttachPool::folder, &AttachPool::numbers, &AttachPool::fileName, &AttachPool::copyPath}, files.warnings);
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
            image = ImageScaling::smoothScaled(image, QSize(scaledSide(image.width()), scaledSide(image.height())),
                                               Qt::KeepAspectRatio);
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

void DispatchFiles::copyAttachmentsInto(const QString &folder)
{
    for (qsizetype i = 0; i < attachments.size(); ++i) {
        MailMessage::Attachment &file = attachments[i];
        // Only a plain name is used as a file name.
        const QString name = QFileInfo(file.fileName).fileName();
        if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
            continue;
        const QString place = QDir(folder).filePath(QString::number(i + 1));
        const QString path = QDir(place).filePath(name);
        // The copies stay the user's alone, like the pool they come from; a
        // copy that fails leaves the pool's own file to be handed over.
        if (!PrivateFiles::makeFolder(place) || !QFile::copy(file.path, path) || !PrivateFiles::makeFilePrivate(path))
            continue;
        file.path = path;
    }
}
