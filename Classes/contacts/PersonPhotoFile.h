#pragma once

#include <QByteArray>
#include <QString>

// The photo the person card keeps for a person that is not yet in the
// contact store: the file "photos/<personId>q.dat" of the data folder, a
// keyed archive whose key "6783" holds the JPEG data.
class PersonPhotoFile
{
public:
    static inline const QString photoKey = QStringLiteral("6783");

    static QString filePath(const QString &personId);
    // Empty when there is no file or it holds no photo.
    static QByteArray jpegData(const QString &personId);
    // Replaces the file atomically; false when it could not be written.
    static bool writeJpegData(const QString &personId, const QByteArray &jpeg);

    // The bytes stored under a key of an archive; empty when the key is
    // missing, holds no bytes, or the archive is damaged.
    static QByteArray bytesForKey(const QByteArray &archive, const QString &key);
};
