#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

#include <optional>

// The pool of photos that all mailings share: for each entry a data file
// "import/file<N>.<ext>" and a thumbnail "import/file<N>s.<ext>" in the data
// folder, described in the settings ("import-all", "import-original<N>",
// "import-bytes<N>", "countImportFiles"). Main thread, except the pure
// image functions.
class PhotoPool
{
public:
    // Images larger than this are not decoded; a PDF page is rendered to at
    // most this many pixels.
    static constexpr qint64 maxPixels = 40'000'000;
    static constexpr qint64 maxFileBytes = 100'000'000;

    static QList<qint64> numbers();
    static QString fileName(qint64 number);
    // The lower-case extension of the entry's file name.
    static QString extension(qint64 number);
    static QString dataPath(qint64 number);
    static QString thumbnailPath(qint64 number);
    static QString dataPathFor(qint64 number, const QString &extension);
    static QString thumbnailPathFor(qint64 number, const QString &extension);

    // The next number (numbers are never used twice); makes sure the folder
    // of the files exists.
    static qint64 nextNumber();
    static void addEntry(qint64 number, const QString &fileName, qint64 bytes);
    // deletePhotoNumber: files, item (whole items only) and keys; mailings
    // that name the entry keep their lists.
    static void deleteEntry(qint64 number);

    // Reads an image within the limits; the error text on failure.
    struct Decoded
    {
        QImage image;
        QByteArray data;
        QString error;
    };
    static Decoded readImage(const QString &path);
    // The thumbnail (fitted into 94 x 74) encoded for the extension, PNG when
    // no writer knows it.
    static QByteArray thumbnailData(const QImage &image, const QString &extension);
    static QByteArray pngData(const QImage &image);
    // Writes the data atomically; the error text, or nothing.
    static std::optional<QString> writeFile(const QString &path, const QByteArray &data);
};
