/*
 * Collects the trusted root certificates as separate PEM texts. sourceFiles() picks the files,
 * rootCertificatesPem() reads them in that order, and pemBlocks() cuts each one into its
 * certificates.
 */
#include "mail/engine/CertificateTrust.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Debian's bundle of the system's trusted roots (ca-certificates).
const char *const systemBundle = "/etc/ssl/certs/ca-certificates.crt";

} // namespace

QStringList CertificateTrust::sourceFiles()
{
    QStringList files;
    const QString certFile = qEnvironmentVariable("SSL_CERT_FILE");
    const QString certDir = qEnvironmentVariable("SSL_CERT_DIR");
    if (!certFile.isEmpty())
        files.append(certFile);
    if (!certDir.isEmpty()) {
        // OpenSSL allows several folders separated by ":".
        for (const QString &folder : certDir.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
            // Sorted by name for a stable reading order; a folder that does not exist adds
            // nothing.
            const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Readable, QDir::Name);
            for (const QFileInfo &entry : entries)
                files.append(entry.absoluteFilePath());
        }
    }
    // The variables are tested and not the list, so a named folder without files does not bring
    // the system bundle back.
    if (certFile.isEmpty() && certDir.isEmpty())
        files.append(QString::fromLatin1(systemBundle));
    return files;
}

QList<QByteArray> CertificateTrust::pemBlocks(const QByteArray &text)
{
    static const QByteArray begin = "-----BEGIN CERTIFICATE-----";
    static const QByteArray end = "-----END CERTIFICATE-----";
    QList<QByteArray> blocks;
    qsizetype from = 0;
    while (true) {
        const qsizetype start = text.indexOf(begin, from);
        if (start < 0)
            break;
        // A block without its end marker ends the scan, and the blocks found before it are kept.
        const qsizetype stop = text.indexOf(end, start);
        if (stop < 0)
            break;
        // With start 10, stop 100 and an end marker of 25 characters, 115 characters are taken,
        // both markers included.
        blocks.append(text.mid(start, stop + end.size() - start) + '\n');
        from = stop + end.size();
    }
    return blocks;
}

QList<QByteArray> CertificateTrust::rootCertificatesPem()
{
    QList<QByteArray> roots;
    for (const QString &path : sourceFiles()) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // Trust files are small; anything huge is not one.
        if (file.size() > 16 * 1024 * 1024)
            continue;
        roots.append(pemBlocks(file.readAll()));
    }
    return roots;
}
