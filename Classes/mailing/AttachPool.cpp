/*
 * Keeps the pool as settings entries keyed by number, with the files themselves as copies in one
 * folder. The list under "attach-all" says which entries exist and in what order. A new entry
 * needs its number from nextNumber first, since copyPathFor, addEntry and setInfo build their path
 * or keys from it.
 */
#include "mailing/AttachPool.h"

#include "core/FileUtils.h"
#include "core/StoredFormats.h"
#include "foundation/AtomicFile.h"
#include "foundation/Defaults.h"
#include "mailing/MailingFormats.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString allKey = QStringLiteral("attach-all");
const QString counterKey = QStringLiteral("countImportAttach");
const QString originalKey = QStringLiteral("attach-original");
const QString infoKey = QStringLiteral("attach-info");
const QString infoSeparator = QStringLiteral("£§-");

QString keyFor(const QString &key, qint64 number)
{
    return key + QString::number(number);
}

} // namespace

QList<qint64> AttachPool::numbers()
{
    return MailingFormats::numbersFromString(Defaults::string(allKey));
}

QString AttachPool::fileName(qint64 number)
{
    return Defaults::string(keyFor(originalKey, number));
}

QStringList AttachPool::info(qint64 number)
{
    // An empty text splits into one empty field, so an entry without a description fails the count
    // as well. A field that contained the separator would do the same.
    const QStringList fields = Defaults::string(keyFor(infoKey, number)).split(infoSeparator);
    return fields.size() == 4 ? fields : QStringList();
}

QString AttachPool::copyPath(qint64 number)
{
    const QString name = fileName(number);
    const QString numbered = copyPathFor(number, name);
    // The numbered copy wins over the earlier layout. Its path is returned even when no file is
    // there, so callers must test for the file themselves.
    if (name.isEmpty() || QFileInfo::exists(numbered))
        return numbered;
    // A copy of the earlier layout, named after the file itself.
    const QString legacy = FileUtils::dataFilePath(folder + QLatin1Char('/') + name);
    return QFileInfo(legacy).isFile() ? legacy : numbered;
}

QString AttachPool::copyPathFor(qint64 number, const QString &fileName)
{
    if (number <= 0)
        return QString();
    // Only letters and digits of the extension: it names a file of ours.
    QString extension;
    // The ASCII test is needed because isLetterOrNumber also accepts letters of other scripts. For
    // number 7, "Offer.Tar-2" gives "file7.tar2", and a name without an extension gives "file7".
    for (const QChar c : QFileInfo(fileName).suffix().toLower()) {
        if (c.unicode() < 0x80 && c.isLetterOrNumber())
            extension.append(c);
    }
    QString name = QStringLiteral("file%1").arg(number);
    if (!extension.isEmpty())
        name += QLatin1Char('.') + extension.left(16);
    return FileUtils::dataFilePath(folder + QLatin1Char('/') + name);
}

qint64 AttachPool::nextNumber()
{
    FileUtils::createDirectory(folder);
    return StoredFormats::increaseCounter(counterKey);
}

std::optional<QString> AttachPool::copyFile(const QString &source, const QString &copy)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return in.errorString();
    AtomicFile out(copy);
    if (!out.open())
        return out.errorString();
    // The fixed buffer of 65536 bytes keeps memory use independent of the file size. It may start
    // uninitialized because only the n bytes just read are written out.
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (;;) {
        const qint64 n = in.read(buffer.data(), buffer.size());
        if (n < 0)
            return in.errorString();
        if (n == 0)
            break;
        if (!out.write(buffer.constData(), n))
            return out.errorString();
    }
    if (!out.commit())
        return out.errorString();
    return std::nullopt;
}

void AttachPool::addEntry(qint64 number, const QString &fileName)
{
    // The name is stored before the number joins the list, so a listed number already has its
    // name.
    Defaults::setString(keyFor(originalKey, number), fileName);
    QList<qint64> all = numbers();
    all.append(number);
    Defaults::setString(allKey, MailingFormats::numbersString(all));
    Defaults::synchronize();
}

void AttachPool::setInfo(qint64 number, const QStringList &info)
{
    // A list of another length is ignored, as info() would not return it anyway.
    if (info.size() == 4)
        Defaults::setString(keyFor(infoKey, number), info.join(infoSeparator));
}

void AttachPool::deleteEntry(qint64 number)
{
    // The path must be found before the name is removed below, because the extension and the
    // earlier layout both come from the name.
    const QString copy = copyPath(number);
    if (!copy.isEmpty())
        QFile::remove(copy);
    QList<qint64> all = numbers();
    all.removeAll(number);
    Defaults::setString(allKey, MailingFormats::numbersString(all));
    Defaults::remove(keyFor(originalKey, number));
    Defaults::synchronize();
}
